/*
 * Turns a clip's curves into writes on a scene object. BindingsFor looks up where the curves land
 * below a root and keeps the result in the clip's cache, sorted so that channels of one transform
 * lie side by side. SampleAnimation wraps the time, evaluates the curves there and hands the
 * values to WriteBindings, which relies on that sorting. Bindings point into the clip's curves and
 * into live components, so AddCurve drops them and their life token is checked before a write.
 */
#include "engine/animation/animation_clip.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/type.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"

ENGINE_ENUM(Engine::WrapMode, Default, Once, Loop, PingPong, HoldLast);
ENGINE_TYPE(Engine::ClipCurve, Engine::NoBase, FIELDS(path, component, property, curve));
ENGINE_TYPE(Engine::ClipEvent, Engine::NoBase, FIELDS(time, function, argument, number, useNumber));
ENGINE_TYPE(Engine::AnimationClip, Engine::Object, FIELDS(length, wrapMode, curves, events));

namespace Engine {

// Holds one entry per root. life is the root's token, by which entries of destroyed roots are
// recognised; last is the index of the entry used most recently, tried before any search.
struct AnimationClip::Cache {
    struct Entry {
        uint64_t root = 0;
        std::shared_ptr<LifeToken> life;
        std::vector<ClipBinding> bindings;
    };
    std::vector<Entry> entries;
    size_t last = 0;
};

namespace {

/// Resolves "localPosition.x" and the like; false when it is not a transform channel.
bool TransformChannel(std::string_view property, ClipBinding::Channel& channel, uint8_t& axis) {
    const size_t dot = property.rfind('.');
    // Exactly one character must follow the last dot: in "localPosition.x" the dot is at 13 and
    // the size is 15.
    if (dot == std::string_view::npos || dot + 2 != property.size()) {
        return false;
    }
    const std::string_view name = property.substr(0, dot);
    const char a = property.back();
    if (a < 'x' || a > 'z') {
        return false;
    }
    axis = uint8_t(a - 'x');
    if (name == "localPosition" || name == "position") {
        channel = ClipBinding::Channel::Position;
    } else if (name == "localEulerAngles" || name == "localEulerAnglesRaw" || name == "rotation") {
        // "rotation" is taken as Euler angles too, not as a part of a quaternion.
        channel = ClipBinding::Channel::Euler;
    } else if (name == "localScale" || name == "scale") {
        channel = ClipBinding::Channel::Scale;
    } else {
        return false;
    }
    return true;
}

/// The address of a number inside `object` of `type` by a dotted path of fields.
bool FieldAddress(void* object, const TypeInfo* type, std::string_view path, void*& address, const TypeInfo*& leaf) {
    // Goes one field deeper per name, moving address and type together: "offset.x" first steps to
    // offset, then to x inside it.
    while (true) {
        const size_t dot = path.find('.');
        const std::string_view name = path.substr(0, dot);
        const FieldInfo* field = type->FindField(name);
        if (!field) {
            return false;
        }
        object = field->Address(object);
        type = &field->Type();
        if (dot == std::string_view::npos) {
            break;
        }
        path = path.substr(dot + 1);
    }
    const TypeKind kind = type->Kind();
    // Read and WriteBindings handle just these three kinds, so a path ending at anything else is
    // refused here.
    if (kind != TypeKind::Real && kind != TypeKind::Integer && kind != TypeKind::Bool) {
        return false;
    }
    address = object;
    leaf = type;
    return true;
}

// The first component that fits wins. A registered name also matches types derived from it;
// otherwise the short name has to be equal.
Component* FindComponent(SceneObject& object, std::string_view typeName) {
    const TypeInfo* wanted = TypeRegistry::Find(typeName);
    for (size_t i = 0; i < object.ComponentCount(); ++i) {
        Component& c = object.ComponentAt(i);
        const TypeInfo* type = TypeRegistry::Find(std::type_index(typeid(c)));
        if (!type) {
            continue;
        }
        if ((wanted && type->IsA(*wanted)) || type->ShortName() == typeName) {
            return &c;
        }
    }
    return nullptr;
}

}  // namespace

float ClipBinding::Read() const {
    if (!Live()) {
        return 0;
    }
    switch (channel) {
        case Channel::Position:
            return transform->LocalPosition()[axis];
        case Channel::Euler:
            return transform->LocalEulerAngles()[axis];
        case Channel::Scale:
            return transform->LocalScale()[axis];
        case Channel::Field:
            if (type->Kind() == TypeKind::Real) {
                return float(type->GetReal(address));
            }
            if (type->Kind() == TypeKind::Bool) {
                // A bool reads as 1 or 0 so that it can be blended; WriteBindings turns it back at
                // one half, so 0.6 is written as true.
                return *static_cast<const bool*>(address) ? 1.0f : 0.0f;
            }
            return float(type->GetInteger(address));
    }
    return 0;
}

void WriteBindings(const ClipBinding* const* bindings, const float* values, size_t count, const float* weights) {
    // Channels of one transform are gathered and written once: Euler angles read back from a rotation may come
    // out as another triple, so they are never set one axis at a time.
    for (size_t i = 0; i < count; ++i) {
        const ClipBinding& b = *bindings[i];
        if (!b.Live() || !std::isfinite(values[i])) {
            continue;
        }
        // Weights are not applied to fields: a caller that blends them has to pass the finished
        // value, as AnimationPlayer::Apply does.
        if (b.channel == ClipBinding::Channel::Field) {
            if (b.type->Kind() == TypeKind::Real) {
                b.type->SetReal(b.address, values[i]);
            } else if (b.type->Kind() == TypeKind::Bool) {
                *static_cast<bool*>(b.address) = values[i] > 0.5f;
            } else {
                b.type->SetInteger(b.address, int64_t(std::lround(values[i])));
            }
            continue;
        }
        // Looking at the previous binding is enough because the input is sorted by transform and
        // channel. Unsorted input would write one channel several times.
        if (i > 0 && bindings[i - 1]->transform == b.transform && bindings[i - 1]->channel == b.channel) {
            continue;  // Written with the first of its group.
        }
        // Starts from the whole vector as it stands, so an axis without a curve keeps its value.
        Vec3 v = b.channel == ClipBinding::Channel::Position ? b.transform->LocalPosition()
                 : b.channel == ClipBinding::Channel::Scale  ? b.transform->LocalScale()
                                                             : b.transform->LocalEulerAngles();
        const Vec3 now = v;
        float share = 0;
        for (size_t j = i; j < count && bindings[j]->transform == b.transform && bindings[j]->channel == b.channel;
             ++j) {
            if (std::isfinite(values[j])) {
                // With two curves on one axis the later one overwrites the earlier. The group
                // moves as one, by the largest share found in it.
                v[bindings[j]->axis] = values[j];
                share = std::max(share, weights ? weights[j] : 1.0f);
            }
        }
        if (b.channel == ClipBinding::Channel::Euler) {
            // A part share turns from the rotation there is now toward the clips' one; mixing the angles axis by
            // axis would mix two triples of one rotation and fling a limb round.
            const Quat target = Quat::Euler(v);
            b.transform->SetLocalRotation(share >= 1 ? target : Quat::Slerp(b.transform->LocalRotation(), target, share));
        } else {
            if (share < 1) {
                // With x now at 2, a clip value of 10 and a share of 0.25, x becomes 4. Axes no
                // curve touched are equal on both sides and stay put.
                v = Vec3::LerpUnclamped(now, v, share);
            }
            if (b.channel == ClipBinding::Channel::Position) {
                b.transform->SetLocalPosition(v);
            } else {
                b.transform->SetLocalScale(v);
            }
        }
    }
}

// These are defined here because the unique_ptr to Cache needs the complete type. The copy gets no
// cache: the bindings in it point at the other clip's curves.
AnimationClip::AnimationClip() = default;
AnimationClip::AnimationClip(const AnimationClip& other)
    : Object(other), length(other.length), wrapMode(other.wrapMode), curves(other.curves), events(other.events) {}
AnimationClip::~AnimationClip() = default;

// A set length wins over the keys. Without one, each curve's last key is taken as its latest, so
// keys must be in time order; a clip without keys has length 0.
float AnimationClip::Length() const {
    if (length > 0) {
        return length;
    }
    float last = 0;
    for (const ClipCurve& c : curves) {
        if (!c.curve.keys.empty()) {
            last = std::max(last, c.curve.keys.back().time);
        }
    }
    return last;
}

void AnimationClip::AddCurve(std::string path, std::string component, std::string property, Curve curve) {
    curves.push_back({std::move(path), std::move(component), std::move(property), std::move(curve)});
    // Growing the vector can move the curves that cached bindings point to, and the new curve
    // needs a binding of its own. References from BindingsFor end here.
    cache_.reset();
}

void AnimationClip::AddEvent(ClipEvent event) {
    // In time order; events at the same time keep the order they were added in.
    const auto at = std::upper_bound(events.begin(), events.end(), event.time,
                                     [](float t, const ClipEvent& e) { return t < e.time; });
    events.insert(at, std::move(event));
}

// The reference returned is good until AddCurve or a call for another root, either of which can
// change the entries.
const std::vector<ClipBinding>& AnimationClip::BindingsFor(SceneObject& root) const {
    if (!cache_) {
        cache_ = std::make_unique<Cache>();
    }
    Cache& cache = *cache_;
    if (cache.last < cache.entries.size()) {
        const auto& e = cache.entries[cache.last];
        if (e.root == root.InstanceId() && e.life->alive) {
            return e.bindings;
        }
    }
    // Erasing shifts the entries, so last is set again on both ways out below.
    std::erase_if(cache.entries, [](const Cache::Entry& e) { return !e.life->alive; });
    for (size_t i = 0; i < cache.entries.size(); ++i) {
        if (cache.entries[i].root == root.InstanceId()) {
            cache.last = i;
            return cache.entries[i].bindings;
        }
    }
    Cache::Entry entry;
    entry.root = root.InstanceId();
    entry.life = root.Life();
    for (const ClipCurve& c : curves) {
        // A path that leads nowhere is left out of the entry, and the entry is kept while the root
        // lives: a child that appears later under that path is not picked up by it.
        SceneObject* target = c.path.empty() ? &root : root.Find(c.path);
        if (!target) {
            continue;
        }
        ClipBinding b;
        b.curve = &c.curve;
        // A Transform property that is no channel falls through to the lookup of registered
        // fields.
        if (c.component == "Transform" && TransformChannel(c.property, b.channel, b.axis)) {
            b.transform = &target->transform();
            b.life = target->transform().Life();
        } else {
            Component* component = FindComponent(*target, c.component);
            const TypeInfo* type = component ? TypeRegistry::Find(std::type_index(typeid(*component))) : nullptr;
            if (!type || !FieldAddress(component, type, c.property, b.address, b.type)) {
                continue;
            }
            b.channel = ClipBinding::Channel::Field;
            // The token is the written component's, not the root's, since a component can be
            // destroyed while the root lives on.
            b.life = component->Life();
        }
        entry.bindings.push_back(b);
    }
    // The channels of one transform next to each other, for the grouped writes.
    // (Later curves of the same channel still win: the order within a group follows the clip's curves.)
    std::vector<size_t> order(entry.bindings.size());
    for (size_t i = 0; i < order.size(); ++i) {
        order[i] = i;
    }
    const auto& b = entry.bindings;
    std::sort(order.begin(), order.end(), [&](size_t x, size_t y) {
        if (b[x].transform != b[y].transform) {
            return b[x].transform < b[y].transform;
        }
        if (b[x].channel != b[y].channel) {
            return b[x].channel < b[y].channel;
        }
        // std::sort is not stable, so the index settles ties. Fields have no transform and share
        // one channel, so they keep the order of the curves.
        return x < y;
    });
    std::vector<ClipBinding> sorted;
    sorted.reserve(order.size());
    for (size_t i : order) {
        sorted.push_back(b[i]);
    }
    entry.bindings = std::move(sorted);
    cache.entries.push_back(std::move(entry));
    cache.last = cache.entries.size() - 1;
    return cache.entries.back().bindings;
}

float AnimationClip::WrapTime(float time, float length, WrapMode mode) {
    // Written this way round, the test catches a NaN length as well as zero and negative ones.
    if (!(length > 0)) {
        return 0;
    }
    switch (mode) {
        case WrapMode::Loop:
            // With length 2, time 5 gives 1 and time -0.5 gives 1.5; time 2 is already 0 of the
            // next pass.
            return time - std::floor(time / length) * length;
        case WrapMode::PingPong: {
            // One round trip lasts twice the length: with length 2, time 3 lies on the way back
            // and gives 1.
            const float t = time - std::floor(time / (2 * length)) * 2 * length;
            return t <= length ? t : 2 * length - t;
        }
        default:
            // Once and HoldLast clamp alike here; they differ in whether AnimationPlayer stops the
            // state at the end.
            return std::clamp(time, 0.0f, length);
    }
}

void AnimationClip::SampleAnimation(SceneObject& root, float time) const {
    const auto& bindings = BindingsFor(root);
    const float t = WrapTime(std::isfinite(time) ? time : 0.0f, Length(), wrapMode);
    // These buffers are kept between calls on a thread, so repeated sampling seldom allocates.
    thread_local std::vector<const ClipBinding*> targets;
    thread_local std::vector<float> values;
    targets.resize(bindings.size());
    values.resize(bindings.size());
    for (size_t i = 0; i < bindings.size(); ++i) {
        targets[i] = &bindings[i];
        values[i] = bindings[i].curve->Evaluate(t);
    }
    WriteBindings(targets.data(), values.data(), bindings.size());
}

}  // namespace Engine
