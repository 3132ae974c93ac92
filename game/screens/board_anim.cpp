/*
 * Shows and hides the panels, pictures, controls and objects of a screen together; full shows and
 * hides raise their events after the parts were told. Set-up collects extra controls, then hides
 * everything, so a board starts down. The component's enabled flag doubles as the switch of the
 * video gate: a show with listed video types turns it on, and OnFrame polls until all are ready,
 * reveals the video buttons and turns it off.
 */
#include "game/screens/board_anim.hpp"

#include <algorithm>

#include "engine/core/time.hpp"
#include "engine/core/type.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"
#include "game/flow/game_manager.hpp"
#include "game/screens/gui_image_anim.hpp"
#include "game/screens/gui_rect_anim.hpp"

ENGINE_TYPE(BoardAnim, Engine::Component,
            FIELDS(OnShowEvent, OnHideEvent, setZeroAtAwake, dontHideOther, dontInitAtAwake, guiRectAnims,
                   guiImageAnims, controllsAnims, liveOpsHideAnims, videoButtonAnims, additionalControlAnimParent,
                   gameObjects, forceShowImmediately, dontSetDisableObjectOnHide, videoCacheInterval),
            METHODS(Show, ShowWithoutAnim, Hide, HideImmediately, HideControls, HideControlsImmediately));

namespace {

template <class Anim>
void Each(const std::vector<Engine::Ref<Anim>>& anims, void (Anim::*call)()) {
    for (const auto& anim : anims) {
        if (anim) {
            ((*anim).*call)();
        }
    }
}

template <class Anim>
void MarkDisableOnHide(const std::vector<Engine::Ref<Anim>>& anims) {
    for (const auto& anim : anims) {
        if (anim) {
            anim->disableObjectOnHide = true;
        }
    }
}

// Compares addresses, so a null `anim` would match an empty slot; callers pass a live panel.
bool Contains(const std::vector<Engine::Ref<GuiRectAnim>>& list, const GuiRectAnim* anim) {
    return std::any_of(list.begin(), list.end(), [anim](const auto& entry) { return entry.Get() == anim; });
}

void SetObjectsActive(const std::vector<Engine::Ref<Engine::SceneObject>>& objects, bool active) {
    for (const auto& object : objects) {
        if (object) {
            object->SetActive(active);
        }
    }
}

// The casts fix the form without arguments, so that both arms of the conditional expressions
// further down have one type.
constexpr auto kShowPanel = static_cast<void (GuiRectAnim::*)()>(&GuiRectAnim::Show);
constexpr auto kHidePanel = static_cast<void (GuiRectAnim::*)()>(&GuiRectAnim::Hide);

}  // namespace

bool BoardAnim::IsAnimating() const {
    return std::any_of(controllsAnims.begin(), controllsAnims.end(),
                       [](const auto& anim) { return anim && anim->IsAnimating(); });
}

void BoardAnim::OnCreate() {
    if (setZeroAtAwake) {
        transform().SetLocalPosition({0, 0, 0});
    }
    // Comes before Init, so that the controls found here are marked and hidden with the authored
    // ones. Empty slots are kept.
    RefreshAdditionalContent(false);
    if (!dontInitAtAwake) {
        Init();
    }
}

// A board set up on its first active frame keeps its per-frame step until then: that frame is when it starts.

void BoardAnim::OnStart() {
    // Init may have been called from outside by now; a second run would hide a board that is
    // already shown.
    if (dontInitAtAwake && !initialised_) {
        Init();
    }
}

void BoardAnim::Init() {
    initialised_ = true;
    // The flags are set before the hide below, so that this first hide already runs with them.
    if (!dontSetDisableObjectOnHide) {
        MarkDisableOnHide(guiRectAnims);
        MarkDisableOnHide(guiImageAnims);
        MarkDisableOnHide(controllsAnims);
        MarkDisableOnHide(videoButtonAnims);
        MarkDisableOnHide(liveOpsHideAnims);
    }
    // Raises both hide events as well, so listeners hear a hide before the first show.
    HideImmediately();
    SetEnabled(false);
}

void BoardAnim::Show() {
    if (forceShowImmediately) {
        ShowWithoutAnim();
        return;
    }
    isShown = true;
    showWithoutAnim = false;
    const bool liveOps = GameManager::liveOps;
    for (const auto& panel : guiRectAnims) {
        // `liveOpsHideAnims` only withholds panels, and only in that mode. A panel listed there
        // must also be among the panels or controls to be shown otherwise.
        if (panel && !(liveOps && Contains(liveOpsHideAnims, panel.Get()))) {
            panel->Show();
        }
    }
    Each(guiImageAnims, &GuiImageAnim::Show);
    for (const auto& control : controllsAnims) {
        if (control && !(liveOps && Contains(liveOpsHideAnims, control.Get()))) {
            control->Show();
        }
    }
    SetObjectsActive(gameObjects, true);
    // Started before the events, so that a listener that hides the board again also stops the
    // gate.
    StartVideoGate();
    ShowEvent.Raise();
    OnShowEvent.Invoke();
}

void BoardAnim::ShowWithoutAnim() {
    isShown = true;
    showWithoutAnim = true;
    Each(guiRectAnims, &GuiRectAnim::ShowImmediately);
    Each(guiImageAnims, &GuiImageAnim::ShowImmediately);
    Each(controllsAnims, &GuiRectAnim::ShowImmediately);
    Each(liveOpsHideAnims, &GuiRectAnim::HideImmediately);
    SetObjectsActive(gameObjects, true);
    StartVideoGate();
    ShowEvent.Raise();
    OnShowEvent.Invoke();
}

void BoardAnim::Hide() {
    isShown = false;
    Each(guiRectAnims, kHidePanel);
    Each(guiImageAnims, &GuiImageAnim::Hide);
    Each(controllsAnims, kHidePanel);
    Each(liveOpsHideAnims, kHidePanel);
    SetObjectsActive(gameObjects, false);
    StopVideoGate();
    HideVideoButtons(false);
    HideEvent.Raise();
    OnHideEvent.Invoke();
}

void BoardAnim::HideImmediately() {
    isShown = false;
    Each(guiRectAnims, &GuiRectAnim::HideImmediately);
    Each(guiImageAnims, &GuiImageAnim::Hide);
    Each(controllsAnims, &GuiRectAnim::HideImmediately);
    Each(liveOpsHideAnims, &GuiRectAnim::HideImmediately);
    SetObjectsActive(gameObjects, false);
    StopVideoGate();
    HideVideoButtons(true);
    HideEvent.Raise();
    OnHideEvent.Invoke();
}

// Leaves the pictures up and raises neither hide event, though the board counts as not shown
// afterwards.
void BoardAnim::HideWithoutDimmers() {
    isShown = false;
    Each(guiRectAnims, kHidePanel);
    Each(controllsAnims, kHidePanel);
    SetObjectsActive(gameObjects, false);
    StopVideoGate();
    HideVideoButtons(false);
}

void BoardAnim::HideControls() {
    Each(controllsAnims, kHidePanel);
    // Video buttons go with the controls. The gate must stop too, or a poll that succeeds later
    // would bring them up on a board without controls. `isShown` is left as it was.
    if (!cacheBonusTypes.empty()) {
        StopVideoGate();
        HideVideoButtons(false);
    }
}

void BoardAnim::HideControlsImmediately() {
    Each(controllsAnims, &GuiRectAnim::HideImmediately);
    if (!cacheBonusTypes.empty()) {
        StopVideoGate();
        HideVideoButtons(true);
    }
}

void BoardAnim::HideVideoButtons(bool immediately) {
    // Without listed videos there is no gate, and `videoButtonAnims` is neither shown nor hidden
    // by this class.
    if (cacheBonusTypes.empty()) {
        return;
    }
    Each(videoButtonAnims, immediately ? &GuiRectAnim::HideImmediately : kHidePanel);
}

void BoardAnim::RefreshAdditionalContent(bool clearEmptySlots) {
    if (additionalControlAnimParent.empty()) {
        return;
    }
    std::vector<Engine::Ref<GuiRectAnim>> list;
    list.reserve(64);
    list.insert(list.end(), controllsAnims.begin(), controllsAnims.end());
    for (const auto& parent : additionalControlAnimParent) {
        if (!parent) {
            continue;
        }
        std::vector<GuiRectAnim*> found;
        parent->object().FindAllInChildren(found, true);
        for (GuiRectAnim* anim : found) {
            // The parent's own panel is not a control, and one already listed is not added twice:
            // controls A, B and a parent holding B, C give A, B, C. This makes repeated calls
            // harmless to the list.
            if (&anim->object() != &parent->object() && !Contains(list, anim)) {
                list.emplace_back(anim);
            }
        }
    }
    if (clearEmptySlots) {
        std::erase_if(list, [](const auto& entry) { return !entry; });
    }
    controllsAnims = std::move(list);
}

void BoardAnim::StartVideoGate() {
    if (cacheBonusTypes.empty()) {
        return;
    }
    for (const auto type : cacheBonusTypes) {
        QSPluginsBinding::IsVideoAvailable(type);
    }
    // A poll time of now lets the next frame ask at once instead of waiting out an interval.
    videoCacheTime = Engine::Time::RealTime();
    SetEnabled(true);
}

void BoardAnim::StopVideoGate() {
    SetEnabled(false);
}

void BoardAnim::OnFrame() {
    const double now = Engine::Time::RealTime();
    if (now < videoCacheTime) {
        return;
    }
    for (const auto type : cacheBonusTypes) {
        // The first missing video ends the round and the later ones are not asked. With an
        // interval of 0.25, a miss at 10.0 is asked again from 10.25 on, starting at the first
        // type.
        if (!QSPluginsBinding::IsVideoAvailable(type)) {
            allVideosAreCached = false;
            videoCacheTime = now + videoCacheInterval;
            return;
        }
    }
    allVideosAreCached = true;
    AllVideoOnBoardAreCached.Raise();
    // Ends the polling, so the buttons are brought up once per show.
    SetEnabled(false);
    // The buttons come late, so they repeat the manner of the show that started the gate.
    Each(videoButtonAnims, showWithoutAnim ? &GuiRectAnim::ShowImmediately : kShowPanel);
}
