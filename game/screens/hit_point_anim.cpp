/*
 * Shows a label at a given point and runs one countdown, `factor`, that drives both its fade and
 * its rise. Each Show places the label, then Restart refills the countdown and switches the object
 * on; OnFrame spends it and switches the object off at zero. SetUp comes first on these paths,
 * because it captures the colours that ApplyColours blends between.
 */
#include "game/screens/hit_point_anim.hpp"

#include <algorithm>

#include "engine/core/time.hpp"
#include "engine/core/type.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"

ENGINE_TYPE(HitPointAnim, Engine::Component, FIELDS(speed, translateSpeed, trans, txt, img, outline));

namespace {

/// The label starts a little above full colour, so it stays solid a moment before fading.
constexpr float kStartFactor = 1.2f;

}  // namespace

// The flag lets this run once, before a fade has touched the colours. A second capture in mid-fade
// would take a half-transparent colour for the full one.
void HitPointAnim::SetUp() {
    if (awaked) {
        return;
    }
    awaked = true;
    if (!trans) {
        trans = GetComponent<Engine::RectTransform>();
    }
    if (!txt) {
        txt = GetComponent<Engine::Text>();
    }
    if (!outline && txt) {
        outline = txt->GetComponent<Engine::Outline>();
    }
    c1 = txt ? txt->color : Engine::Color::White();
    c0 = c1.WithAlpha(0);
    cb1 = outline ? outline->effectColor : Engine::Color::Black();
    cb0 = cb1.WithAlpha(0);
}

void HitPointAnim::Show(float x, float y) {
    SetUp();
    if (trans) {
        trans->anchoredPosition = {x, y};
    }
    Restart();
}

void HitPointAnim::Show(float x, float y, std::string txtVal, bool useTransformPosition,
                        bool forceLocalPosZToMinusOne) {
    SetUp();
    text = std::move(txtVal);
    if (txt) {
        txt->SetText(text);
    }
    if (useTransformPosition) {
        PlaceAtWorld({x, y, 0});
    } else if (trans) {
        trans->anchoredPosition = {x, y};
    }
    if (forceLocalPosZToMinusOne) {
        auto local = transform().LocalPosition();
        local.z = -1;
        transform().SetLocalPosition(local);
    }
    Restart();
}

void HitPointAnim::PlaceAtWorld(Engine::Vec3 world) {
    Engine::Transform* parent = transform().Parent();
    const Engine::Vec3 local = parent ? parent->InverseTransformPoint(world) : world;
    if (trans) {
        // Moving the transform by d moves the anchored position by d; layout then puts the transform there.
        const Engine::Vec3 now = transform().LocalPosition();
        trans->anchoredPosition += Engine::Vec2{local.x - now.x, local.y - now.y};
    }
    transform().SetLocalPosition(local);
}

void HitPointAnim::Restart() {
    factor = kStartFactor;
    ApplyColours(1);
    object().SetActive(true);
    SetEnabled(true);
}

void HitPointAnim::ApplyColours(float f) {
    // c0 is c1 with zero alpha, so the blend changes only the alpha: f = 0.5 gives the same colour
    // at half its alpha. The image takes the label's colour too.
    colorTmp = c0 + (c1 - c0) * f;
    if (txt) {
        txt->SetColor(colorTmp);
    }
    if (img) {
        img->SetColor(colorTmp);
    }
    if (outline) {
        outline->effectColor = cb0 + (cb1 - cb0) * f;
    }
}

void HitPointAnim::OnFrame() {
    SetUp();
    factor -= Engine::Time::UnscaledDelta() * speed;
    // The clamp holds full colour while `factor` is above 1. At speed 4 that is 0.2 / 4 = 0.05 s
    // solid, and 1.2 / 4 = 0.3 s until the label goes.
    ApplyColours(std::clamp(factor, 0.0f, 1.0f));
    // Uses the unclamped factor, so the label slows as it fades: near 1.2 it moves 5 * 1.53 = 7.65
    // units, near 0 about 1.65.
    const float rise = translateSpeed * (factor + 0.33f);
    if (trans) {
        trans->anchoredPosition.y += rise;
    } else {
        transform().SetLocalPosition(transform().LocalPosition() + Engine::Vec3{0, rise, 0});
    }
    if (factor <= 0) {
        object().SetActive(false);
    }
}
