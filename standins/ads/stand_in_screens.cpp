/*
 * Builds three overlays in code: the test ad card, the banner strip and the consent dialog. Each
 * has a canvas of its own, held in a static reference that also tells whether the screen is shown,
 * and Close takes any of them down. The ad card's screen holds no ad state: it reads the
 * TestAdCard each frame, its button calls the card's Close, and the mediation then hides the
 * screen. The consent dialog collects callbacks and gives one tap's answer to all of them.
 */
#include "standins/ads/stand_in_screens.hpp"

#include <cmath>
#include <utility>
#include <vector>

#include "engine/core/type.hpp"
#include "engine/input/input.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "standins/ads/mediation_stand_in.hpp"
#include "standins/ads/stand_in_texts.hpp"

namespace StandIns {

ENGINE_TYPE(StandInButton, Engine::Button, FIELDS(pressScale));
ENGINE_TYPE(TestAdCardScreen, Engine::Component);

namespace {

using Engine::Color;
using Engine::RectTransform;
using Engine::Ref;
using Engine::SceneObject;
using Engine::Vec2;

const Color kShade{0.05f, 0.06f, 0.08f, 0.92f};
const Color kPanel{0.97f, 0.97f, 0.98f, 1};
const Color kInk{0.12f, 0.13f, 0.16f, 1};
const Color kMuted{0.42f, 0.45f, 0.5f, 1};
const Color kAccent{0.16f, 0.47f, 0.96f, 1};
const Color kQuiet{0.86f, 0.88f, 0.91f, 1};
const Color kStrip{0.2f, 0.22f, 0.26f, 1};
const Color kWhite{1, 1, 1, 1};

// Empty while no card is shown. The canvas references are function statics, so they outlast any
// single scene.
Ref<SceneObject>& CardCanvas() {
    static Ref<SceneObject> canvas;
    return canvas;
}
Ref<SceneObject>& BannerCanvas() {
    static Ref<SceneObject> canvas;
    return canvas;
}
Ref<SceneObject>& ConsentCanvas() {
    static Ref<SceneObject> canvas;
    return canvas;
}
// The callbacks of every Show that the dialog on screen has still to answer.
std::vector<std::function<void(bool)>>& ConsentWaiting() {
    static std::vector<std::function<void(bool)>> waiting;
    return waiting;
}

/// A screen canvas of its own, above the game and kept across scene loads. When the scene has no pointer
/// dispatcher, the canvas brings one, so that its buttons answer.
SceneObject& MakeCanvas(const char* name, int sortingOrder) {
    auto& root = SceneObject::Create(name);
    root.AddComponent<RectTransform>();
    root.AddComponent<Engine::Canvas>().sortingOrder = sortingOrder;
    root.AddComponent<Engine::CanvasScaler>();
    if (!Engine::EventSystem::Current()) {
        root.AddComponent<Engine::EventSystem>();
        root.AddComponent<Engine::StandaloneInputModule>();
    }
    root.KeepAcrossLoads();
    return root;
}

void Close(Ref<SceneObject>& canvas) {
    if (SceneObject* root = canvas.Get()) {
        root->SetActive(false);  // Gone from the hit test at once; the object itself goes at the frame's end.
        Engine::Destroy(*root);
    }
    // Cleared at once, so IsShown turns false and a new canvas can be built in the same frame,
    // while the old object still waits for its destruction.
    canvas = nullptr;
}

// Anchors are fractions of the parent and the size is added to the span between them. Equal
// anchors of 0.5 with a size of 860 by 1100 give a centred box of just that size; anchors from 0
// to 1 with no size cover the parent.
RectTransform& Box(SceneObject& parent, const char* name, Vec2 anchorMin, Vec2 anchorMax, Vec2 position, Vec2 size) {
    auto& object = SceneObject::Create(name, &parent);
    auto& rect = object.AddComponent<RectTransform>();
    rect.anchorMin = anchorMin;
    rect.anchorMax = anchorMax;
    rect.anchoredPosition = position;
    rect.sizeDelta = size;
    return rect;
}

RectTransform& Fill(SceneObject& parent, const char* name, Color color) {
    auto& rect = Box(parent, name, {0, 0}, {1, 1}, {}, {});
    // The image does more than colour the box: it is what a tap hits, and so what keeps the tap
    // from whatever lies behind.
    rect.object().AddComponent<Engine::Image>().color = color;
    return rect;
}

Engine::Text& AddText(SceneObject& parent, const char* name, std::string text, int size, Color color, Vec2 position,
                      Vec2 box, Engine::FontStyle style = Engine::FontStyle::Normal) {
    auto& rect = Box(parent, name, {0.5f, 0.5f}, {0.5f, 0.5f}, position, box);
    auto& label = rect.object().AddComponent<Engine::Text>();
    label.text = std::move(text);
    label.fontSize = size;
    label.fontStyle = style;
    label.color = color;
    label.alignment = Engine::TextAnchor::MiddleCenter;
    label.raycastTarget = false;  // Taps go to the box under it.
    // A longer translation shrinks to fit its box rather than lose a line.
    label.resizeTextForBestFit = true;
    // The text may shrink to half its size and no further: a title of 110 goes down to 55, a
    // button label of 56 to 28.
    label.resizeTextMinSize = size / 2;
    label.resizeTextMaxSize = size;
    return label;
}

StandInButton& MakeButton(SceneObject& parent, const char* name, std::string text, Color fill, Color ink, Vec2 position,
                          Vec2 size, std::function<void()> onClick) {
    auto& rect = Box(parent, name, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
    rect.object().AddComponent<Engine::Image>().color = fill;
    auto& button = rect.object().AddComponent<StandInButton>();
    button.onClick.Handlers().Add(std::move(onClick));
    // The label is as large as the button but ignores taps, so the whole area answers as the
    // button's own image.
    AddText(rect.object(), "Label", text, 56, ink, {}, size, Engine::FontStyle::Bold);
    return button;
}

}  // namespace

// ---- StandInButton ---------------------------------------------------------------------------------------------

void StandInButton::OnPointerDown(Engine::PointerEventData& data) {
    // A button that cannot be used shows no press, but the base class still gets the event.
    if (IsInteractable()) {
        transform().SetLocalScale(Engine::Vec3::One() * pressScale);
    }
    Button::OnPointerDown(data);
}

void StandInButton::OnPointerUp(Engine::PointerEventData& data) {
    // Restored without asking whether the button is interactable, since that may have changed
    // during the press.
    transform().SetLocalScale(Engine::Vec3::One());
    Button::OnPointerUp(data);
}

void StandInButton::OnDisable() {
    // A button switched off in the middle of a press would otherwise come back still shrunk.
    transform().SetLocalScale(Engine::Vec3::One());
    Button::OnDisable();
}

// ---- TestAdCardScreen ------------------------------------------------------------------------------------------

void TestAdCardScreen::Show() {
    // A card left from an earlier show goes first, so there is never more than one canvas behind
    // the reference.
    Hide();
    const TestAdCard& card = MediationStandIn::Card();
    auto& root = MakeCanvas("TestAdCanvas", SortingOrder);
    auto& shade = Fill(root, ObjectName, kShade);  // Covers the game: no tap reaches it while an ad is up.
    auto& panel = Box(shade.object(), "Panel", {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {860, 1100});
    panel.object().AddComponent<Engine::Image>().color = kPanel;
    AddText(panel.object(), "Title", SpokenText(Label), 110, kInk, {0, 360}, {760, 160}, Engine::FontStyle::Bold);
    AddText(panel.object(), "Kind", SpokenText(card.IsRewarded() ? "Rewarded video" : "Interstitial"), 60, kMuted,
            {0, 220}, {760, 90});
    // The component sits on the shade, inside the canvas, and goes with it. Both pointers below
    // must be set before Refresh, which uses them unchecked.
    auto& screen = shade.object().AddComponent<TestAdCardScreen>();
    screen.countdown_ = &AddText(panel.object(), "Countdown", "", 64, kInk, {0, 20}, {760, 120});
    screen.close_ = &MakeButton(panel.object(), CloseName, SpokenText(CloseLabel), kAccent, kWhite, {0, -330},
                                {520, 160}, [] { MediationStandIn::Card().Close(); });
    // Stored before Refresh, which hides the screen through this reference if the card is already
    // down.
    CardCanvas() = &root;
    // Fills the empty countdown and sets the close button's visibility now, so an interstitial
    // does not start with its button showing.
    screen.Refresh();
}

void TestAdCardScreen::Hide() {
    Close(CardCanvas());
}

bool TestAdCardScreen::IsShown() {
    return static_cast<bool>(CardCanvas());
}

void TestAdCardScreen::OnFrame() {
    // This may take the screen down. The close button is then inactive in the hierarchy, and
    // TakeOwnTaps stops at its first check.
    Refresh();
    TakeOwnTaps();
}

// The card stands for the phone's own ad screen, which lies over the app: its button takes taps even while the game
// has switched its own UI input off for the show.
void TestAdCardScreen::TakeOwnTaps() {
    const Engine::EventSystem* events = Engine::EventSystem::Current();
    // While the event system listens, the button gets its taps the normal way, and handling them
    // here as well would act on each tap twice. The remembered press is dropped, so it cannot be
    // completed after input is switched off again.
    if ((events && events->Listening()) || !close_ || !close_->object().ActiveInHierarchy()) {
        pressedOnClose_ = false;
        return;
    }
    for (int i = 0; i < Engine::Input::TouchCount(); ++i) {
        const Engine::Touch touch = Engine::Input::GetTouch(i);
        if (touch.phase == Engine::TouchPhase::Began) {
            // A tap has to begin and end on the button: sliding onto it does nothing, and sliding
            // off before lifting the finger cancels.
            pressedOnClose_ = IsOnClose(touch.position);
        } else if (touch.phase == Engine::TouchPhase::Ended && pressedOnClose_) {
            pressedOnClose_ = false;
            if (IsOnClose(touch.position)) {
                MediationStandIn::Card().Close();
                return;  // The card is gone.
            }
        }
    }
}

bool TestAdCardScreen::IsOnClose(Engine::Vec2 screen) const {
    const auto hits = Engine::EventSystem::RaycastAll(screen);
    // Only the first hit counts, so something lying over the button blocks it. The walk goes up
    // through the parents because the hit may be a child of the button; with no hit at all the
    // loop does not run.
    for (const Engine::SceneObject* at = hits.empty() ? nullptr : hits.front(); at; at = at->Parent()) {
        if (at == &close_->object()) {
            return true;
        }
    }
    return false;
}

void TestAdCardScreen::Refresh() {
    const TestAdCard& card = MediationStandIn::Card();
    if (!card.IsUp()) {
        Hide();  // Closed by the state machine itself (an early close, a reset).
        return;
    }
    const double left = card.SecondsLeft();
    // Rounded up, so 4.2 seconds show as 5 and 0.1 as 1. The finished text appears only at exactly
    // 0, the same point from which Close no longer counts as early.
    const int shown = static_cast<int>(std::ceil(left));
    std::string text;
    if (card.IsRewarded()) {
        text = shown > 0 ? SpokenText("Reward in {0} s", std::to_string(shown)) : SpokenText("Reward ready");
    } else {
        text = shown > 0 ? SpokenText("Ends in {0} s", std::to_string(shown)) : SpokenText("Ad finished");
    }
    countdown_->SetText(std::move(text));
    // A rewarded card can be left at any time (without its reward); an interstitial only once it has run.
    close_->object().SetActive(card.IsRewarded() || left <= 0);
}

// ---- BannerStripScreen -----------------------------------------------------------------------------------------

void BannerStripScreen::Show() {
    // A strip already on screen is kept, where the ad card is rebuilt for each show.
    if (IsShown()) {
        return;
    }
    auto& root = MakeCanvas("TestBannerCanvas", SortingOrder);
    auto& safe = Box(root, "SafeArea", {0, 0}, {1, 1}, {}, {});
    safe.object().AddComponent<Engine::SafeArea>();
    // Anchored along the bottom edge of the safe area: full width, Height tall.
    auto& strip = Box(safe.object(), ObjectName, {0, 0}, {1, 0}, {0, 0}, {0, Height});
    // With the pivot at its bottom the strip rises from the edge; a centred pivot would put half
    // of it below.
    strip.pivot = {0.5f, 0};
    strip.object().AddComponent<Engine::Image>().color = kStrip;
    AddText(strip.object(), "Label", SpokenText(Label), 54, kWhite, {}, {1000, Height}, Engine::FontStyle::Bold);
    BannerCanvas() = &root;
}

void BannerStripScreen::Hide() {
    Close(BannerCanvas());
}

bool BannerStripScreen::IsShown() {
    return static_cast<bool>(BannerCanvas());
}

// ---- ConsentDialogScreen ---------------------------------------------------------------------------------------

void ConsentDialogScreen::Show(std::function<void(bool accepted)> answered) {
    // Queued before the check, so a second request while the dialog is up adds no second dialog
    // and shares the first one's answer.
    ConsentWaiting().push_back(std::move(answered));
    if (IsShown()) {
        return;
    }
    auto& root = MakeCanvas("ConsentCanvas", SortingOrder);
    auto& shade = Fill(root, ObjectName, kShade);
    auto& panel = Box(shade.object(), "Panel", {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {900, 820});
    panel.object().AddComponent<Engine::Image>().color = kPanel;
    AddText(panel.object(), "Title", SpokenText(Title), 76, kInk, {0, 300}, {800, 110}, Engine::FontStyle::Bold);
    AddText(panel.object(), "Message", SpokenText(Message), 44, kMuted, {0, 90}, {800, 280});
    MakeButton(panel.object(), AcceptName, SpokenText(AcceptLabel), kAccent, kWhite, {0, -130}, {640, 140},
               [] { Answer(true); });
    MakeButton(panel.object(), DeclineName, SpokenText(DeclineLabel), kQuiet, kInk, {0, -300}, {640, 140},
               [] { Answer(false); });
    ConsentCanvas() = &root;
}

void ConsentDialogScreen::Hide() {
    // The waiting callbacks are dropped without being called: hiding the dialog is not an answer.
    ConsentWaiting().clear();
    Close(ConsentCanvas());
}

bool ConsentDialogScreen::IsShown() {
    return static_cast<bool>(ConsentCanvas());
}

void ConsentDialogScreen::Answer(bool accepted) {
    if (!IsShown()) {
        return;  // One answer a dialog, however many taps reach it in a frame.
    }
    // The list is taken out and the dialog closed before any callback runs. A callback that calls
    // Show again then starts a new list and a new dialog, instead of growing the list being
    // walked.
    auto waiting = std::exchange(ConsentWaiting(), {});
    Close(ConsentCanvas());
    for (auto& answered : waiting) {
        answered(accepted);
    }
}

}  // namespace StandIns
