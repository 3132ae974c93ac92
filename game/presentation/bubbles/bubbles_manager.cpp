/*
 * Gives out the bubbles of the scene and keeps them over the heads of their characters. A request
 * goes to the one player bubble or to a free one from the shared list, is placed at once, and is
 * then followed each late frame, when the heads have normally moved already. Heads are projected
 * through uiCamera into canvas coordinates. In a run, other characters' bubbles are hidden when
 * their head leaves the view, which frees them for new requests.
 */
#include "game/presentation/bubbles/bubbles_manager.hpp"

#include "engine/core/type.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/texture.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/flow/game_manager.hpp"
#include "game/flow/multi_project_type_config.hpp"
#include "game/presentation/bubbles/bubble_player.hpp"
#include "game/vehicles/rear_wheel_drive.hpp"
#include "game/vehicles/roster/new_car_counter_manager.hpp"

ENGINE_TYPE(BubblesManager, Engine::Component, FIELDS(uiCamera, canvas, playerBubble, otherBubbles, emoji));

namespace {

using MultiProject::MultiProjectTypeEnum;

/// The games that show no bubbles.
inline constexpr MultiProject::VariantSet kNoBubbleVariants{
    MultiProjectTypeEnum::Pemvaro, MultiProjectTypeEnum::Olvenna, MultiProjectTypeEnum::Hestrel,
    MultiProjectTypeEnum::Gravold};

}  // namespace

void BubblesManager::OnCreate() {
    ClaimInstance();
    bubblesEnabled = !kNoBubbleVariants.HasCurrent();
    emojiDic.clear();
    // Pictures are found by the name of their texture. Those without a texture are left out, and
    // of two with the same name the later one stays.
    for (const Engine::Sprite& picture : emoji) {
        if (picture.texture) {
            emojiDic[picture.texture->Name()] = picture;
        }
    }
    NewCarCounterManager::SelectedCarEvent.Add(*this,
                                               [this](const NewCarCounterManager::CarSettings&) { CarSelected(); });
}

void BubblesManager::OnDestroy() {
    NewCarCounterManager::SelectedCarEvent.RemoveAllOf(*this);
}

void BubblesManager::CarSelected() {
    NewCarCounterManager* roster = NewCarCounterManager::Instance();
    RearWheelDrive* vehicle = roster ? roster->CarScript() : nullptr;
    // Before the first player request there is no bubble to move, and that request brings its own
    // placer.
    if (!vehicle || !playerShowed) {
        return;
    }
    if (auto* rider = vehicle->FindInChildren<BubblePlayer>(true)) {
        ChangePlayerAnchors(rider);
    }
}

// The pointer leads into emojiDic and holds until the map is cleared, so callers copy the sprite.
const Engine::Sprite* BubblesManager::GetSprite(const std::string& name) const {
    const auto found = emojiDic.find(name);
    return found == emojiDic.end() ? nullptr : &found->second;
}

std::vector<Engine::Sprite> BubblesManager::GetSprites(const std::vector<std::string>& names) const {
    std::vector<Engine::Sprite> sprites;
    for (const std::string& name : names) {
        const Engine::Sprite* sprite = GetSprite(name);
        // An unknown name gives an empty sprite, so that result and input keep the same positions.
        sprites.push_back(sprite ? *sprite : Engine::Sprite{});
    }
    return sprites;
}

// Viewport coordinates run from 0 to 1 and are measured from the canvas pivot here. On a canvas of
// 1000 by 600 with a central pivot, (0.75, 0.5) becomes (250, 0).
Engine::Vec2 BubblesManager::WorldToCanvasPosition(const Engine::RectTransform& canvas, const Engine::Camera& camera,
                                                   Engine::Vec3 position) {
    const Engine::Vec3 viewport = camera.WorldToViewportPoint(position);
    const Engine::Vec2 size = canvas.Size();
    return {viewport.x * size.x - size.x * canvas.pivot.x, viewport.y * size.y - size.y * canvas.pivot.y};
}

// Uses screen coordinates as canvas units without scaling, so it fits a canvas as large as the
// screen with its pivot in the centre.
Engine::Vec2 BubblesManager::WorldToCanvas(const Engine::RectTransform& canvas, const Engine::Camera& camera,
                                           Engine::Vec3 position) {
    const Engine::Vec3 screen = camera.WorldToScreenPoint(position);
    const Engine::Vec2 size = canvas.Size();
    return {screen.x - size.x / 2, screen.y - size.y / 2};
}

Engine::Vec2 BubblesManager::GetCanvasPos(const Engine::Transform& head) const {
    if (!canvas || !uiCamera) {
        return {};
    }
    return WorldToCanvasPosition(*canvas, *uiCamera, head.Position());
}

void BubblesManager::PlaceAtOnce(Bubble& bubble) const {
    IBubblePlacer* placer = bubble.Placer();
    if (Engine::Transform* head = placer ? placer->GetHead() : nullptr) {
        // Moves without smoothing, so the bubble does not glide across from the place of its last
        // character.
        bubble.SetPosition(GetCanvasPos(*head), true);
    }
}

// Null when all are up; ShowBubble then drops the request.
Bubble* BubblesManager::FreeOtherBubble() const {
    for (const auto& bubble : otherBubbles) {
        if (bubble && !bubble->isShowed) {
            return bubble.Get();
        }
    }
    return nullptr;
}

void BubblesManager::ShowBubble(bool change, bool isPlayer, IBubblePlacer* placer, const BubbleRequest& request) {
    if (!bubblesEnabled) {
        return;
    }
    if (isPlayer) {
        if (!playerBubble) {
            return;
        }
        // Lets later riders take the bubble over through ChangePlayerAnchors, which does nothing
        // until this is set.
        playerShowed = true;
        playerBubble->SetPlacer(placer);
        if (change) {
            playerBubble->Change(request);
        } else {
            playerBubble->Show(request);
        }
        PlaceAtOnce(*playerBubble);
        return;
    }
    // A change looks for the bubble this character already has. If there is none, it goes on below
    // and takes a free one like a first request.
    if (change) {
        for (const auto& bubble : otherBubbles) {
            if (bubble && bubble->isShowed && bubble->Placer() == placer) {
                bubble->Change(request);
                PlaceAtOnce(*bubble);
                return;
            }
        }
    }
    if (Bubble* bubble = FreeOtherBubble()) {
        bubble->SetPlacer(placer);
        bubble->Show(request);
        PlaceAtOnce(*bubble);
    }
}

// Acts on the player bubble alone; a call with false does nothing.
void BubblesManager::HideBubble(bool isPlayer) {
    if (isPlayer && playerBubble) {
        playerBubble->Hide();
    }
}

void BubblesManager::ChangePlayerAnchors(IBubblePlacer* placer) {
    if (playerShowed && playerBubble) {
        playerBubble->SetPlacer(placer);
    }
}

bool BubblesManager::InView(const Engine::Transform& head) const {
    // Without a camera each head counts as visible, so no bubble is hidden for it.
    if (!uiCamera) {
        return true;
    }
    const Engine::Vec3 viewport = uiCamera->WorldToViewportPoint(head.Position());
    // The depth test matters because a point behind the camera can still land between 0 and 1 in x
    // and y.
    return viewport.x >= 0 && viewport.x <= 1 && viewport.y >= 0 && viewport.y <= 1 &&
           viewport.z >= uiCamera->nearClip && viewport.z <= uiCamera->farClip;
}

void BubblesManager::Follow(Bubble& bubble, bool smoothed) const {
    IBubblePlacer* placer = bubble.Placer();
    if (Engine::Transform* head = placer ? placer->GetHead() : nullptr) {
        bubble.SetPosition(GetCanvasPos(*head), !smoothed);
    }
}

void BubblesManager::OnLateFrame() {
    if (!bubblesEnabled) {
        return;
    }
    const bool inRun = GameManager::inGameplay;
    if (playerBubble && playerBubble->Placer() && playerBubble->Placer()->IsHead()) {
        // Before the run the bubble sticks to the head, and in the run it trails with smoothing.
        Follow(*playerBubble, inRun);
    }
    for (const auto& bubble : otherBubbles) {
        if (!bubble || !bubble->isShowed || !bubble->Placer()) {
            continue;
        }
        Engine::Transform* head = bubble->Placer()->GetHead();
        if (!head) {
            continue;
        }
        Follow(*bubble, inRun);
        // The menu leaves bubbles outside the view up. The player bubble has no such test and
        // stays in the run too.
        if (inRun && !InView(*head)) {
            bubble->Hide();
        }
    }
}
