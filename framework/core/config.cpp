/*
 * Builds live objects from configuration trees, remembers them by weak reference, and writes later
 * patches into the objects still in use instead of replacing them. GetDeserializedPropertyTree
 * records what it makes; Update applies a patch to the tree and then hands each sub-patch to the
 * object recorded for that key. From there UpdateContents recurses through lists, maps, fields,
 * handles and optionals, and notifies objects that ask for it. Config nodes with generic data keep
 * it as JSON text: it is parsed on first use, and edits reach the text only through MarkDirty
 * followed by UpdateIfDirty.
 */
#include "framework/core/config.hpp"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdint>

#include "framework/core/json.hpp"
#include "framework/foundation/log.hpp"
#include "framework/foundation/reflection_utility.hpp"

namespace Vantorel::Config {

// The node's own hook runs before the event, so listeners see whatever the hook has recomputed.
// UpdateContents calls this after the new values are written.
void ConfigNode::NotifyUpdatedExternally() {
    OnContentExternallyUpdated();
    UpdatedExternally.Raise();
}

// Repeats the ConfigNode version because the two types are separate: each derives from
// Engine::Object, neither from the other.
void JsonConfigNode::NotifyUpdatedExternally() {
    OnContentExternallyUpdated();
    UpdatedExternally.Raise();
}

std::string JsonConfigNode::GetTypeName(const Engine::TypeInfo& type) {
    return Utility::ReflectionUtility::ModuleQualifiedName(type);
}

std::string JsonConfigNode::GetConfigKey(std::string_view typeName) {
    return Utility::ReflectionUtility::StripAssemblyFullyQualifiedTypeName(typeName);
}

// The two lists are parallel: a name's position selects its guid. With two names, one guid and the
// second name preferred, the index is 1, not below the guid count of 1, so the result is empty. Of
// duplicate names the first one counts.
std::string GoogleSheetsCache::PreferredSheetGuid() const {
    const auto found = std::find(sheetsNames.begin(), sheetsNames.end(), preferredSheet);
    const auto index = static_cast<size_t>(found - sheetsNames.begin());
    return found == sheetsNames.end() || index >= sheetsGuids.size() ? std::string() : sheetsGuids[index];
}

// Parses on first use and then keeps returning the same shared tree, so edits made through the
// result are seen by later callers. After that first parse the tree, not the text, is what this
// method goes by.
std::shared_ptr<PropertyTree> SerializedConfigNode::GenericData() {
    if (!genericData_) {
        genericData_ = Json::GetPropertyTreeFromJson(serializedGenericData);
    }
    return genericData_;
}

namespace {

// Applies step once per segment and stops at the first null result: "a/b" steps into "a", then
// "b". An empty path still makes one step with an empty segment, and so does the end of "a/",
// because start may equal the path's length.
template <class Step>
std::shared_ptr<PropertyTree> WalkPath(std::shared_ptr<PropertyTree> tree, std::string_view path, Step step) {
    size_t start = 0;
    while (tree && start <= path.size()) {
        const size_t slash = path.find('/', start);
        const auto segment =
            path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        tree = step(*tree, segment);
        if (slash == std::string_view::npos) {
            break;
        }
        start = slash + 1;
    }
    return tree;
}

}  // namespace

std::shared_ptr<PropertyTree> SerializedConfigNode::GetGenericData(std::string_view path) {
    return WalkPath(GenericData(), path,
                    [](PropertyTree& tree, std::string_view segment) { return tree.GetPropertyTree(segment); });
}

// Missing segments are added on the way, so asking for "a/b" in an empty tree leaves both nodes
// behind. Adding them does not set the dirty flag; call MarkDirty if they are to reach the text.
std::shared_ptr<PropertyTree> SerializedConfigNode::GetOrCreateGenericData(std::string_view path) {
    return WalkPath(GenericData(), path, [](PropertyTree& tree, std::string_view segment) {
        auto found = tree.GetPropertyTree(segment);
        return found ? found : tree.AddPropertyTree(segment, std::make_shared<PropertyTree>());
    });
}

// Only records that the tree is ahead of the text; the costly conversion waits for UpdateIfDirty,
// so many edits cost one write.
void SerializedConfigNode::MarkDirty() {
    isDirty_ = true;
    isUpToDateWithConfig = false;
}

void SerializedConfigNode::UpdateIfDirty() {
    if (isDirty_) {
        serializedGenericData = Json::GetJsonFromPropertyTree(*GenericData());
        isDirty_ = false;
    }
}

// Only types derived from JsonConfigNode have a key that follows from the type. For others an
// error is logged and an empty string returned, so the caller has to name the node itself.
std::string Config::GetConfigNodeKey(const Engine::TypeInfo& type) {
    if (type.IsA<JsonConfigNode>()) {
        return JsonConfigNode::GetConfigKey(type);
    }
    Log::ErrorFormat(
        "Unable to retrieve config node key for config node of type '{0}'. Please provide config node explicitly "
        "for this type.",
        type.FullName());
    return {};
}

namespace {

// The length test must come first: std::equal reads as many characters of "null" as text has, and
// longer text would run past the literal. The cast to unsigned char is needed because std::tolower
// is undefined for negative values.
bool IsNullText(std::string_view text) {
    return text.size() == 4 && std::equal(text.begin(), text.end(), "null", [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) == b;
           });
}

// Accepts a key only if all of it is a decimal number that fits: "12" gives 12, while "1a", "-1",
// an empty key and an overflowing number are refused.
bool ParseIndex(std::string_view key, size_t& index) {
    const auto [end, error] = std::from_chars(key.data(), key.data() + key.size(), index);
    return error == std::errc() && end == key.data() + key.size();
}

// The address is adjusted through type information because a void pointer cannot be cast to a base
// that may lie at another offset. Values that are not of class kind give null, so the interface
// casts in UpdateContents then find nothing.
Engine::Object* AsObject(void* object, const Engine::TypeInfo& type) {
    return type.Kind() == Engine::TypeKind::Class
               ? static_cast<Engine::Object*>(type.Upcast(object, Engine::TypeOf<Engine::Object>()))
               : nullptr;
}

/// Sets a scalar, a handle or an optional from patch text; "null" in any case clears what can be cleared.
void SetFromText(void* address, const Engine::TypeInfo& type, std::string_view text) {
    const bool isNull = IsNullText(text);
    switch (type.Kind()) {
        case Engine::TypeKind::Ref:
            // Text can clear a handle but not set it; anything other than null is ignored.
            if (isNull) {
                type.RefSet(address, nullptr);
            }
            return;
        case Engine::TypeKind::Optional:
            if (isNull) {
                type.OptionalReset(address);
            } else {
                JsonDeserializer::TryParseValueType(type.OptionalEmplace(address), type.Element(), text);
            }
            return;
        case Engine::TypeKind::String:
            // Returning here keeps the word itself from being stored, so a patch cannot set a
            // string to the text "null".
            if (isNull) {
                static_cast<std::string*>(address)->clear();
                return;
            }
            break;
        default:
            break;
    }
    JsonDeserializer::TryParseValueType(address, type, text);
}

/// A member or element that the patch has a sub-tree for: updated in place, or made first when it has none.
void UpdateValue(void* address, const Engine::TypeInfo& type, const PropertyTree& patch) {
    switch (type.Kind()) {
        case Engine::TypeKind::Ref:
            // A null handle stays null and its sub-tree is skipped. The update uses the target's
            // own type, not the declared one, so fields of a derived class are reached; the cast
            // to void pointer gives the start of the whole object, which that type expects.
            if (auto* target = type.RefGet(address)) {
                Config::UpdateContents(dynamic_cast<void*>(target), target->Type(), patch);
            }
            return;
        case Engine::TypeKind::Optional:
            Config::UpdateContents(type.OptionalEmplace(address), type.Element(), patch);
            return;
        default:
            Config::UpdateContents(address, type, patch);
    }
}

/// The most elements a patch may grow a list to: an index is outside input, and one huge index must not make the
/// game allocate without bound.
constexpr size_t kMaxPatchedListLength = size_t{1} << 16;

// Treats the patch's keys as positions and ignores keys that are not numbers. The length needed is
// worked out first, so the list grows at most once and element addresses are taken only after
// that. The list is never shortened.
void UpdateList(void* list, const Engine::TypeInfo& type, const PropertyTree& patch) {
    const auto& element = type.Element();
    size_t needed = 0;
    size_t index = 0;
    const auto need = [&](std::string_view key) {
        if (ParseIndex(key, index)) {
            // The highest position decides: keys "0" and "4" need length 5. SIZE_MAX is kept as it
            // is, since adding 1 would wrap to 0, slip past the limit below and leave a position
            // far outside the list.
            needed = std::max(needed, index == SIZE_MAX ? index : index + 1);
        }
    };
    for (const auto& [key, property] : patch.Properties()) {
        need(key);
    }
    for (const auto& [key, sub] : patch.PropertyTrees()) {
        need(key);
    }
    // Position 65535 needs 65536 elements and passes; 65536 needs one more and the whole patch for
    // this list is dropped. A list that is already long enough may be patched beyond the limit,
    // because nothing has to grow.
    if (needed > kMaxPatchedListLength && needed > type.ListSize(list)) {
        Log::ErrorFormat("A patch names a list position beyond the {0} elements a patch may make. List will not be "
                         "updated!",
                         kMaxPatchedListLength);
        return;
    }
    if (needed > type.ListSize(list)) {
        type.ListResize(list, needed);
    }
    for (const auto& [key, sub] : patch.PropertyTrees()) {
        if (ParseIndex(key, index)) {
            UpdateValue(type.ListAt(list, index), element, *sub);
        }
    }
    // Runs after the sub-trees, so if a position occurs in both collections the plain value is
    // applied last.
    for (const auto& [key, property] : patch.Properties()) {
        if (ParseIndex(key, index)) {
            SetFromText(type.ListAt(list, index), element, property->Value());
        }
    }
}

void UpdateMap(void* map, const Engine::TypeInfo& type, const PropertyTree& patch) {
    // A patch changes the entries that exist; it never adds or removes any.
    const auto keys = type.MapKeys(map);
    // The keys are read once before the loops, which is enough because the loops change only
    // values.
    const auto exists = [&](const std::string& key) { return std::find(keys.begin(), keys.end(), key) != keys.end(); };
    for (const auto& [key, sub] : patch.PropertyTrees()) {
        if (exists(std::string(key))) {
            UpdateValue(type.MapAt(map, std::string(key)), type.Element(), *sub);
        }
    }
    for (const auto& [key, property] : patch.Properties()) {
        if (exists(std::string(key))) {
            SetFromText(type.MapAt(map, std::string(key)), type.Element(), property->Value());
        }
    }
}

void UpdateFields(void* object, const Engine::TypeInfo& type, const PropertyTree& patch) {
    if (patch.Properties().Find(JsonSerializer::EncodedTypeKey)) {
        return;  // A polymorphic value is not changed in place.
    }
    DeserializationArgs args;
    const auto fieldFor = [&](std::string_view key) -> void* {
        const auto* field = JsonDeserializer::GetFieldForKey(type, key, args);
        if (!field) {
            Log::ErrorFormat("Could not find field `{0}` for object of type <{1}>", key, type.FullName());
            return nullptr;
        }
        // A field's address is computed from the class that declares it, so for an inherited field
        // the object must first be converted to that base.
        return field->Address(type.Upcast(object, field->Owner()));
    };
    for (const auto& [key, sub] : patch.PropertyTrees()) {
        const auto* field = JsonDeserializer::GetFieldForKey(type, key, args);
        // An unknown key is logged and skipped while the rest of the patch still applies. The
        // field pointer may be null in that case, so it is used only once an address has come
        // back.
        if (void* address = fieldFor(key)) {
            UpdateValue(address, field->Type(), *sub);
        }
    }
    for (const auto& [key, property] : patch.Properties()) {
        const auto* field = JsonDeserializer::GetFieldForKey(type, key, args);
        if (void* address = fieldFor(key)) {
            SetFromText(address, field->Type(), property->Value());
        }
    }
}

}  // namespace

// The recursion passes through here for nested contents, so each nested object can refuse the
// update for itself and everything below it. The object pointer must be the address that belongs
// to the given type.
void Config::UpdateContents(void* object, const Engine::TypeInfo& type, const PropertyTree& patch) {
    Engine::Object* asObject = AsObject(object, type);
    if (const auto* controller = dynamic_cast<const IExternalUpdateController*>(asObject);
        controller && !controller->WantsExternalUpdates()) {
        return;
    }
    switch (type.Kind()) {
        case Engine::TypeKind::List:
            UpdateList(object, type, patch);
            break;
        case Engine::TypeKind::Map:
            UpdateMap(object, type, patch);
            break;
        case Engine::TypeKind::Class:
        case Engine::TypeKind::Value:
            // Plain structs are reached through their owner's address, so they are updated in place too.
            UpdateFields(object, type, patch);
            break;
        default:
            return;  // Scalars and nothing at all have no contents.
    }
    // Sent after the contents are written, so inner objects hear of the change before the one that
    // holds them. As sub-trees go before plain values, a nested object is notified while its
    // owner's plain fields may still hold old values.
    if (auto* notifier = dynamic_cast<IExternalUpdateNotifier*>(asObject)) {
        notifier->NotifyUpdatedExternally();
    }
}

// While someone holds the object, repeated requests for a key share one instance; the caches are
// weak and keep nothing alive. An object made from a tree is remembered by the tree's address, a
// default one by its key.
std::shared_ptr<Engine::Object> Config::GetDeserializedPropertyTree(const Engine::TypeInfo& type,
                                                                    std::string_view key) {
    const auto tree = GetPropertyTree(key);
    if (!tree) {
        if (const auto found = defaultObjectsReferences_.find(key); found != defaultObjectsReferences_.end()) {
            // A successful lock shows only that someone still holds the object, so IsAlive is
            // asked as well. A default of an unsuitable type is passed over and its entry replaced
            // below.
            if (auto live = found->second.lock(); live && live->IsAlive() && live->Type().IsA(type)) {
                return live;
            }
        }
        // The check allows configuration to be requested before the log exists.
        if (Log::IsCreated()) {
            Log::InfoFormat("Could not find property tree data under {0}. Defaulting values!", key);
        }
        std::shared_ptr<Engine::Object> made = Utility::ReflectionUtility::CreateInstance(&type);
        defaultObjectsReferences_[std::string(key)] = made;
        return made;
    }
    if (const auto found = deserializedObjectsReferences_.find(tree.get());
        found != deserializedObjectsReferences_.end()) {
        if (auto live = found->second.lock(); live && live->IsAlive()) {
            if (live->Type().IsA(type)) {
                return live;
            }
            Log::ErrorFormat(
                "Requested property tree as type '{0}' is incompatible with instance cache (type '{1}'). This error "
                "might be caused because an incorrect type or property tree key was selected for getting a "
                "deserialized property tree from Config.",
                type.FullName(), live->Type().FullName());
        }
    }
    std::shared_ptr<Engine::Object> made = Json::DeserializeFromPropertyTree(type, tree.get());
    // After a type mismatch this replaces the entry, so the newly made object, not the earlier
    // one, receives later patches.
    deserializedObjectsReferences_[tree.get()] = made;
    return made;
}

// The tree is patched first, so objects deserialized later start from the new values, while those
// already in use are brought up to date below. Plain values at the top level change the tree only.
void Config::Update(const PropertyTree& patch) {
    PropertyTree::Update(patch);
    for (const auto& [key, subPatch] : patch.PropertyTrees()) {
        const auto tree = GetPropertyTree(key);
        if (!tree) {
            continue;
        }
        const auto found = deserializedObjectsReferences_.find(tree.get());
        // Nothing was deserialized from this tree, so there is no object to change. Objects made
        // as defaults are recorded in the other map and are not looked for here.
        if (found == deserializedObjectsReferences_.end()) {
            continue;
        }
        const auto live = found->second.lock();
        if (!live || !live->IsAlive()) {
            continue;
        }
        UpdateContents(dynamic_cast<void*>(live.get()), live->Type(), *subPatch);
    }
}

// The objects themselves live on with their holders, but Update no longer reaches them, and the
// next request for their tree makes a new instance. The record of default objects is kept.
void Config::ClearWeakReferences() {
    deserializedObjectsReferences_.clear();
}

}  // namespace Vantorel::Config

ENGINE_TYPE(Vantorel::Config::GoogleSheetsCache, Engine::NoBase, FIELDS(url, sheetsNames, sheetsGuids, preferredSheet));
// The sheets cache is a registered field but is marked to stay out of the JSON.
ENGINE_TYPE(Vantorel::Config::ConfigNode, Engine::Object,
            FIELDS(useThisConfig, isUpToDateWithConfig, googleSheetsCache),
            FIELD_ATTRIBUTES(googleSheetsCache, Vantorel::DontSerializeToJsonAttribute()));
ENGINE_TYPE(Vantorel::Config::JsonConfigNode, Engine::Object);
// Of the generic data only the text is registered, not the parsed tree, so UpdateIfDirty has to
// run before the registered fields are read for saving.
ENGINE_TYPE(Vantorel::Config::SerializedConfigNode, Vantorel::Config::ConfigNode, FIELDS(serializedGenericData));
ENGINE_TYPE(Vantorel::Config::ConfigNodeExtension, Engine::Object);
ENGINE_TYPE(Vantorel::Config::ServicesConfig, Engine::NoBase,
            FIELDS(assetsServiceType, advertsServiceType, audioServiceType, dataServiceType, localizationServiceType,
                   loggerConfiguratorServiceType, pluginsServiceType, stateServiceType, storeServiceType,
                   dateTimeServiceType));
ENGINE_TYPE(Vantorel::Config::ServicesFacadeConfigNode, Vantorel::Config::ConfigNode,
            FIELDS(initializeCoreAutomatically, remoteConfigHandlerTypeName, waitForRemoteConfig, servicesConfig,
                   ignoredInitializationFailureTypes));
ENGINE_TYPE(Vantorel::Config::DiagnosticsConfig, Vantorel::Config::ConfigNode, FIELDS(throwExceptions));
