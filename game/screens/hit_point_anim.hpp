#pragma once
// TODO(unbuilt): a floating label that rises and fades; only what the economy calls so far.

#include <string>

#include "engine/core/math.hpp"
#include "engine/scene/component.hpp"

class HitPointAnim : public Engine::Component {
public:
    void Show(Engine::Vec2 pos, std::string txtVal, bool useTransformPosition, bool forceLocalPosZToMinusOne) {
        text = std::move(txtVal);
        if (useTransformPosition) {
            transform().SetPosition({pos.x, pos.y, 0});
        } else {
            transform().SetLocalPosition({pos.x, pos.y, transform().LocalPosition().z});
        }
        if (forceLocalPosZToMinusOne) {
            auto local = transform().LocalPosition();
            local.z = -1;
            transform().SetLocalPosition(local);
        }
        object().SetActive(true);
    }
    void Show(Engine::Vec2 pos) { Show(pos, text, false, false); }

    std::string text;
};
