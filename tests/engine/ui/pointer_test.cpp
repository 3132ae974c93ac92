// Controls driven by pointer input through the dispatcher, and the hit test that tools tap through.

#include "engine/physics3d/collider.hpp"
#include "engine/render/camera.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "engine/ui/selectable.hpp"
#include "tests/engine/ui/ui_test.hpp"

namespace Engine::Testing {
namespace {

/// A button filling a box, counting its clicks.
Button& MakeButton(RectTransform& box, int& clicks) {
    // The button draws through this image: the look test below reads its tint through
    // `targetGraphic`, which no test here sets by hand.
    box.object().AddComponent<Image>();
    auto& button = box.object().AddComponent<Button>();
    // The handler keeps a reference, so the caller's counter has to outlive the frames in which
    // the button can be clicked.
    button.onClick.Handlers().Add([&clicks] { ++clicks; });
    return button;
}

TEST_F(UiTest, ButtonClicksOnPressAndReleaseOverIt) {
    int clicks = 0;
    Button* button = nullptr;
    // 400×200 units are 200×100 px here, centred on the screen: x 170..370, y 430..530. So (270,
    // 480) is its middle and (20, 20) is well outside.
    StartCanvas([&] { button = &MakeButton(Box("Play", {0.5f, 0.5f}, {}, {400, 200}), clicks); });
    Tap({270, 480});
    EXPECT_EQ(clicks, 1);
    Tap({20, 20});  // Beside it.
    EXPECT_EQ(clicks, 1);

    // Pressed on it, released beside it: no click, and its tint came back from pressed.
    Input::PointerDown({270, 480});
    // `Tap` queues press and release together. Here a frame runs with the pointer still down, so
    // that the pressed state can be seen.
    RunFrames(1);
    EXPECT_EQ(button->CurrentState(), Selectable::State::Pressed);
    Input::PointerMove({20, 20});
    Input::PointerUp();
    RunFrames(2);
    EXPECT_EQ(clicks, 1);
    EXPECT_NE(button->CurrentState(), Selectable::State::Pressed);

    button->SetInteractable(false);
    Tap({270, 480});
    EXPECT_EQ(clicks, 1);
}

// A still mouse asks again what lies under it only when the screens changed: a button switched on under it is
// hovered, and one switched off under it lets it go.
TEST_F(UiTest, MouseHoversWhatItMovesOntoAndWhatComesUnderItWhileStill) {
    int clicks = 0;
    Button* play = nullptr;
    Button* popup = nullptr;
    StartCanvas([&] {
        play = &MakeButton(Box("Play", {0.5f, 0.5f}, {}, {400, 200}), clicks);
        // Anchored a tenth of the way in from the corner, its centre is at (54, 96) and it spans
        // 50 px, clear of the other button, whose left edge is at x = 170.
        popup = &MakeButton(Box("Popup", {0.1f, 0.1f}, {}, {100, 100}), clicks);
        popup->object().SetActive(false);
    });
    using State = Selectable::State;
    const auto expectStates = [&](State playState, const char* after) {
        EXPECT_EQ(play->CurrentState(), playState) << after;
    };
    Input::PointerMove({270, 480});
    RunFrames(1);
    expectStates(State::Highlighted, "moved onto the button");
    RunFrames(5);
    expectStates(State::Highlighted, "held still over it");
    // This is the popup's centre, but the popup is still off, so the pointer rests over nothing
    // until it is switched on below.
    Input::PointerMove({54, 96});
    RunFrames(1);
    expectStates(State::Normal, "moved off it");
    // The pointer is dispatched before layout: a box switched on is found the frame after its first layout.
    popup->object().SetActive(true);
    RunFrames(2);
    EXPECT_EQ(popup->CurrentState(), State::Highlighted) << "switched on under the still mouse";
    popup->object().SetActive(false);
    // A frame passes with the popup off, so that the pointer lets it go before it comes back. The
    // mouse itself has not moved since it left the first button.
    RunFrames(1);
    popup->object().SetActive(true);
    RunFrames(2);
    EXPECT_EQ(popup->CurrentState(), State::Highlighted) << "switched off and on again under it";
    EXPECT_EQ(clicks, 0);
}

TEST_F(UiTest, SwitchedOffDispatcherAndBlockingGroupsStopClicks) {
    int clicks = 0;
    StartCanvas([&] { MakeButton(Box("Play", {0.5f, 0.5f}, {}, {400, 200}), clicks); });
    // From here on one switch is thrown at a time and put back before the next, so a tap that does
    // nothing points to a single cause.
    EventSystem::Current()->SetEnabled(false);
    Tap({270, 480});
    EXPECT_EQ(clicks, 0);
    // Looked up by object name rather than through `Current()`, which is null while there is no
    // dispatcher at work, as a later test checks.
    auto& events = *SceneObject::FindNamed("Events")->GetComponent<EventSystem>();
    events.SetEnabled(true);
    // Its input module off, the dispatcher is deaf too.
    auto& module = *SceneObject::FindNamed("Events")->GetComponent<StandaloneInputModule>();
    module.SetEnabled(false);
    Tap({270, 480});
    EXPECT_EQ(clicks, 0);
    module.SetEnabled(true);
    auto& group = SceneObject::FindNamed("Play")->AddComponent<CanvasGroup>();
    group.blocksRaycasts = false;
    Tap({270, 480});
    EXPECT_EQ(clicks, 0);
    group.blocksRaycasts = true;
    // Raycasts are let through to the button again, so this tap is stopped by `interactable`
    // alone.
    group.interactable = false;
    Tap({270, 480});
    EXPECT_EQ(clicks, 0);
    group.interactable = true;
    // With the switches all back on, the same tap counts. That shows the earlier taps were aimed
    // right and were really held back.
    Tap({270, 480});
    EXPECT_EQ(clicks, 1);
}

// Groups are written field by field, as a sliding panel shuts its buttons: a button's look follows the groups
// above it by the next frame, whichever way they changed, and whatever state it came up in.
TEST_F(UiTest, ButtonLookFollowsTheGroupsAboveItWrittenDirectly) {
    int clicks = 0;
    Button* button = nullptr;
    CanvasGroup* panel = nullptr;
    CanvasGroup* card = nullptr;
    StartCanvas([&] {
        RectTransform& box = Box("Panel", {0.5f, 0.5f}, {}, {600, 400});
        panel = &box.object().AddComponent<CanvasGroup>();
        panel->interactable = false;  // Comes up shut, as a panel still sliding in.
        RectTransform& inner = Box("Card", {0.5f, 0.5f}, {}, {500, 300}, &box.object());
        card = &inner.object().AddComponent<CanvasGroup>();
        button = &MakeButton(Box("Buy", {0.5f, 0.5f}, {}, {400, 200}, &inner.object()), clicks);
        // A disabled colour set here, half clear and grey, lets the tint checks below tell a shut
        // button from an open one.
        button->colors.disabledColor = Color{0.5f, 0.5f, 0.5f, 0.5f};
    });
    using State = Selectable::State;
    const Graphic& image = *button->targetGraphic;
    EXPECT_EQ(button->CurrentState(), State::Disabled);
    // The steps build on each other and must keep their order: each starts from what the one
    // before left. The panel's `interactable` is still false when its group goes off and on again,
    // for instance, so the button shuts with no flag written. The last two steps leave both groups
    // open, which the closing tap relies on.
    const struct {
        const char* change;
        std::function<void()> apply;
        State state;
    } steps[] = {
        {"the panel opened", [&] { panel->interactable = true; }, State::Normal},
        {"the panel shut again", [&] { panel->interactable = false; }, State::Disabled},
        {"the card stands apart from the shut panel", [&] { card->ignoreParentGroups = true; }, State::Normal},
        {"the card no longer stands apart", [&] { card->ignoreParentGroups = false; }, State::Disabled},
        {"the panel's group switched off", [&] { panel->SetEnabled(false); }, State::Normal},
        {"the panel's group switched on again, shut", [&] { panel->SetEnabled(true); }, State::Disabled},
        {"the card shut under the open panel",
         [&] {
             panel->interactable = true;
             card->interactable = false;
         },
         State::Disabled},
        {"the card opened", [&] { card->interactable = true; }, State::Normal},
    };
    for (const auto& step : steps) {
        step.apply();
        // One frame is all the look gets to catch up. The tint is compared exactly, so a colour
        // still fading at that point would fail.
        RunFrames(1);
        EXPECT_EQ(button->CurrentState(), step.state) << step.change;
        EXPECT_EQ(image.Tint(), step.state == State::Normal ? button->colors.normalColor
                                                            : button->colors.disabledColor)
            << step.change;
    }
    Tap({270, 480});
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiTest, ButtonThatSwitchesTheOnlyDispatcherOffEndsItsTapCleanly) {
    // A screen that brought its own dispatcher and closes itself from its button takes the dispatcher along in
    // the middle of the dispatch.
    int clicks = 0;
    StartCanvas([&] { MakeButton(Box("Close", {0.5f, 0.5f}, {}, {400, 200}), clicks); });
    SceneObject* events = SceneObject::FindNamed("Events");
    auto& close = *SceneObject::FindNamed("Close")->GetComponent<Button>();
    // Added beside the counting handler, so one tap both counts and switches the dispatcher off.
    // The pointer is kept because the object is switched off, not destroyed, and is needed again
    // below.
    close.onClick.Handlers().Add([events] { events->SetActive(false); });
    Tap({270, 480});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(EventSystem::Current(), nullptr);
    events->SetActive(true);
    // The first tap was cut short during its dispatch. A second click shows that no half-finished
    // press was left behind to swallow the next one.
    Tap({270, 480});
    EXPECT_EQ(clicks, 2);
}

TEST_F(UiTest, PanelOnTopTakesThePointerAndCoversTheButton) {
    int clicks = 0;
    StartCanvas([&] {
        MakeButton(Box("Play", {0.5f, 0.5f}, {}, {400, 200}), clicks);
        // Created after the button under the same canvas, the popup lies on top. At 300×300 px it
        // covers the whole 200×100 px button, and though it has an image and no control of its
        // own, it still takes the tap.
        Box("Popup", {0.5f, 0.5f}, {}, {600, 600}).object().AddComponent<Image>();
    });
    Tap({270, 480});
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(EventSystem::IsPointerOverUi());

    const auto play = EventSystem::FindTapPoint(*SceneObject::FindNamed("Play"));
    EXPECT_EQ(play.result, TapPoint::Result::Covered);
    EXPECT_EQ(play.coveredBy, SceneObject::FindNamed("Popup"));
    EXPECT_EQ(EventSystem::FindTapPoint(*SceneObject::FindNamed("Popup")).result, TapPoint::Result::Visible);

    EXPECT_TRUE(EventSystem::ControlPoints().empty());  // The only button is covered.
    // `IsShown` does not ask what lies on top: a covered button is still shown, while
    // `FindTapPoint` reports it as covered.
    EXPECT_TRUE(EventSystem::IsShown(*SceneObject::FindNamed("Play")));

    SceneObject::FindNamed("Popup")->SetActive(false);
    RunFrames(1);
    // An assertion that stops the test, because `front()` on an empty list is undefined.
    ASSERT_EQ(EventSystem::ControlPoints().size(), 1u);
    EXPECT_EQ(EventSystem::ControlPoints().front(), Vec2(270, 480));
    const auto tap = EventSystem::FindTapPoint(*SceneObject::FindNamed("Play"));
    EXPECT_EQ(tap.result, TapPoint::Result::Visible);
    EXPECT_EQ(tap.screen, Vec2(270, 480));
    // Taps the very point the hit test gave, so its answer is checked against what the dispatcher
    // really does.
    Tap(tap.screen);
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiTest, HitTestCallsHiddenWhatIsOffScreenFadedOrInactive) {
    StartCanvas([this] {
        // 2000 units are 1000 px, which puts its centre at x = 1270 on a screen 540 px wide.
        Box("Off screen", {0.5f, 0.5f}, {2000, 0}, {100, 100}).object().AddComponent<Image>();
        auto& faded = Box("Faded", {0.5f, 0.5f}, {}, {100, 100});
        faded.object().AddComponent<Image>();
        faded.object().AddComponent<CanvasGroup>().alpha = 0;
        auto& label = Box("Label", {0.5f, 0.5f}, {0, 300}, {100, 100});
        // Taking no pointer input does not make it hidden: the hit test below still calls this
        // label visible.
        label.object().AddComponent<Image>().raycastTarget = false;
    });
    for (const char* name : {"Off screen", "Faded"}) {
        EXPECT_EQ(EventSystem::FindTapPoint(*SceneObject::FindNamed(name)).result, TapPoint::Result::Hidden) << name;
        EXPECT_FALSE(EventSystem::IsShown(*SceneObject::FindNamed(name))) << name;
    }
    EXPECT_EQ(EventSystem::FindTapPoint(*SceneObject::FindNamed("Label")).result, TapPoint::Result::Visible);
    ASSERT_EQ(EventSystem::FindByNameOrPath("Canvas/Label").size(), 1u);
    EXPECT_EQ(EventSystem::FindByNameOrPath("Label").size(), 1u);
    EXPECT_TRUE(EventSystem::FindByNameOrPath("anvas/Label").empty());
}

TEST_F(UiTest, FindByNameOrPathMatchesWholeNamesAtThePathsEnd) {
    StartCanvas([this] {
        auto& panel = Box("Panel", {0.5f, 0.5f}, {}, {100, 100});
        Box("Ok", {0.5f, 0.5f}, {}, {10, 10}, &panel.object());
        auto& other = Box("Other", {0.5f, 0.5f}, {}, {100, 100});
        Box("Ok", {0.5f, 0.5f}, {}, {10, 10}, &other.object());
        // A name with a slash in it, to check that a slash inside a name is not taken for a step
        // in the path.
        Box("a/b", {0.5f, 0.5f}, {}, {10, 10}, &other.object());
    });
    const std::string ok = SceneObject::FindNamed("Panel")->Child(0).Path();
    EXPECT_EQ(ok, "Canvas/Panel/Ok");
    // A path matches from its end and by whole names. "Ok" finds both boxes and "Panel/Ok" one,
    // while "anel/Ok" cuts a name short. "b" and "Other/a" find nothing, since the box is called
    // "a/b" as a whole. A stray slash at either end, or a parent above the canvas, matches nothing
    // either.
    const std::pair<const char*, size_t> cases[] = {
        {"Ok", 2},         {"Panel/Ok", 1},     {"Canvas/Panel/Ok", 1},    {"anel/Ok", 0},   {"Canvas/Panel", 1},
        {"/Panel/Ok", 0},  {"Panel/Ok/", 0},    {"X/Canvas/Panel/Ok", 0},  {"Other/a/b", 1}, {"b", 0},
        {"Other/a", 0},    {"Canvas/Other/a/b", 1},
    };
    for (const auto& [name, count] : cases) {
        EXPECT_EQ(EventSystem::FindByNameOrPath(name).size(), count) << name;
    }
}

TEST_F(UiTest, SliderFollowsPressAndDragAndReportsValues) {
    Slider* slider = nullptr;
    std::vector<float> reported;
    StartCanvas([&] {
        auto& box = Box("Volume", {0.5f, 0.5f}, {}, {800, 80});  // 400 px wide, from x = 70 to 470.
        auto& area = Box("Fill Area", {0, 0}, {}, {}, &box.object());
        area.Stretch();
        auto& fill = Box("Fill", {0, 0}, {}, {}, &area.object());
        // Anchored along the area's left edge over its full height, the fill starts with no width.
        // The slider widens it, up to the area's full 400 px at the maximum.
        fill.anchorMax = {0, 1};
        fill.object().AddComponent<Image>();
        box.object().AddComponent<Image>();
        slider = &box.object().AddComponent<Slider>();
        slider->fillRect = &fill;
        slider->minValue = 0;
        slider->maxValue = 10;
        slider->onValueChanged.Handlers().Add([&](float v) { reported.push_back(v); });
    });
    // 100 px into a track of 400 is a quarter, and a quarter of the range 0..10 is 2.5.
    Input::PointerDown({170, 480});  // A quarter along.
    RunFrames(1);
    EXPECT_NEAR(slider->Value(), 2.5f, 0.01f);
    // Eleven moves of 30 px, a frame each. The first stays where the press was; each later one
    // adds 30 / 400 × 10 = 0.75, reaching 10 at x = 470.
    for (float x = 170; x <= 470; x += 30) {
        Input::PointerMove({x, 480});
        RunFrames(1);
    }
    Input::PointerMove({600, 480});  // Past the end: it stops at the maximum.
    Input::PointerUp();
    RunFrames(2);
    EXPECT_FLOAT_EQ(slider->Value(), 10);
    EXPECT_FLOAT_EQ(reported.back(), 10);
    EXPECT_GT(reported.size(), 5u);
    const auto fill = RectTransform::Of(*SceneObject::FindNamed("Fill"))->ScreenRect();
    EXPECT_NEAR(fill.width, 400, 0.5f);

    slider->wholeNumbers = true;
    slider->SetValue(3.4f);
    EXPECT_FLOAT_EQ(slider->Value(), 3);
}

/// A world object that hears clicks through its collider.
class Clickable : public Component, public IPointerClickHandler {
public:
    int clicks = 0;
    // The crate has no graphic on the canvas, so a click can reach it only through its collider.
    void OnPointerClick(PointerEventData&) override { ++clicks; }
};

TEST_F(UiTest, CollidersBehindTheUiHearPointersThroughTheCamerasRaycaster) {
    int buttonClicks = 0;
    Clickable* crate = nullptr;
    StartCanvas([&] {
        MakeButton(Box("Play", {0.5f, 0.5f}, {}, {400, 200}), buttonClicks);
        auto& camera = SceneObject::Create("Camera");
        camera.SetTag("MainCamera");
        camera.AddComponent<Camera>();
        camera.AddComponent<PhysicsRaycaster>();
        auto& box = SceneObject::Create("Crate");
        box.transform().SetPosition({0, 0, 10});
        box.AddComponent<BoxCollider>().size = {20, 40, 1};  // Fills the view.
        crate = &box.AddComponent<Clickable>();
    });
    RunFrames(2);
    Tap({50, 50});
    EXPECT_EQ(crate->clicks, 1);
    Tap({270, 480});  // The button is in front of the crate there.
    EXPECT_EQ(crate->clicks, 1);
    EXPECT_EQ(buttonClicks, 1);
    // The crate fills the view but lies behind the canvas, so it does not count as covering the
    // button.
    EXPECT_EQ(EventSystem::FindTapPoint(*SceneObject::FindNamed("Play")).result, TapPoint::Result::Visible);
    // The camera and the collider stay on. Losing the raycaster alone is enough to make the crate
    // deaf.
    SceneObject::FindNamed("Camera")->GetComponent<PhysicsRaycaster>()->SetEnabled(false);
    Tap({50, 50});
    EXPECT_EQ(crate->clicks, 1);
}

TEST_F(UiTest, TogglesOfAGroupSwitchEachOtherOffAndTheLastOneStaysOn) {
    Toggle* toggles[3] = {};
    std::vector<bool> heard;
    StartCanvas([&] {
        auto& group = SceneObject::Create("Group").AddComponent<ToggleGroup>();
        for (int i = 0; i < 3; ++i) {
            // Centres 400 units apart are 200 px apart: x = 70, 270 and 470. Each box is 150 px
            // wide, so they do not overlap.
            auto& box = Box("Option", {0.5f, 0.5f}, {-400.0f + 400.0f * i, 0}, {300, 300});
            box.object().AddComponent<Image>();
            toggles[i] = &box.object().AddComponent<Toggle>();
            toggles[i]->group = &group;
            // The first option starts on, set without notifying, so the group has one toggle on
            // before any tap.
            toggles[i]->SetIsOnWithoutNotify(i == 0);
        }
        toggles[1]->onValueChanged.Handlers().Add([&](bool on) { heard.push_back(on); });
    });
    Tap({270, 480});  // The middle one.
    EXPECT_TRUE(toggles[1]->IsOn());
    EXPECT_FALSE(toggles[0]->IsOn());
    EXPECT_EQ(heard, std::vector<bool>{true});
    Tap({270, 480});  // Tapping the only one on leaves it on.
    EXPECT_TRUE(toggles[1]->IsOn());
    Tap({470, 480});
    EXPECT_TRUE(toggles[2]->IsOn());
    EXPECT_FALSE(toggles[1]->IsOn());
    // Two entries in all: on at the first tap, off when its neighbour was chosen. The second tap,
    // which changed nothing, reported nothing.
    EXPECT_EQ(heard, (std::vector<bool>{true, false}));
}

TEST_F(UiTest, ScrollbarHandleFollowsTheFingerWithinItsTrack) {
    Scrollbar* bar = nullptr;
    StartCanvas([&] {
        auto& track = Box("Track", {0.5f, 0.5f}, {}, {80, 800});  // y 280..680 on screen.
        track.object().AddComponent<Image>();
        auto& area = Box("Sliding Area", {0, 0}, {}, {}, &track.object());
        area.Stretch();
        auto& handle = Box("Handle", {0, 0}, {}, {}, &area.object());
        handle.object().AddComponent<Image>();
        bar = &track.object().AddComponent<Scrollbar>();
        bar->handleRect = &handle;
        bar->SetSize(0.25f);
    });
    // The press is at y = 580, three quarters up the track. Centred there, a handle a quarter long
    // has its bottom at 0.75 - 0.125 = 0.625 of the track. It can travel only the remaining 0.75,
    // so the value is 0.625 / 0.75, about 0.83.
    Input::PointerDown({270, 280 + 400 * 0.75f});
    RunFrames(1);
    Input::PointerUp();
    RunFrames(2);
    // The handle's middle goes under the finger: a quarter of the track long, its bottom at half the track.
    EXPECT_NEAR(bar->Value(), (0.75f - 0.125f) / 0.75f, 0.01f);
    RunFrames(1);
    const Rect handle = RectTransform::Of(*SceneObject::FindNamed("Handle"))->ScreenRect();
    EXPECT_NEAR(handle.height, 100, 0.5f);
    EXPECT_NEAR(handle.Center().y, 280 + 400 * 0.75f, 0.5f);
}

class ScrollViewTest : public UiTest {
protected:
    /// A view 400 px tall (x 70..470, y 280..680) over a list 1,000 px tall, rows of 100 px with a button each.
    void Build() {
        StartCanvas([&] {
            auto& view = Box("View", {0.5f, 0.5f}, {}, {800, 800});
            view.object().AddComponent<Image>();
            view.object().AddComponent<RectMask2D>();
            scroll = &view.object().AddComponent<ScrollRect>();
            auto& content = Box("Content", {0, 1}, {}, {800, 2000}, &view.object());
            content.anchorMax = {1, 1};
            content.pivot = {0.5f, 1};
            // With the anchors spread from left to right, a width of 0 means as wide as the view.
            // The top pivot keeps the list's top at the view's top. 2000 units in a view of 800
            // leave 1200 to scroll, or 600 px.
            content.sizeDelta = {0, 2000};
            scroll->content = &content;
            scroll->horizontal = false;
            for (int i = 0; i < 10; ++i) {
                // Only the first and last rows get names of their own, for the tests to look up.
                // Rows are 180 units tall at a spacing of 200, which leaves a gap of 10 px between
                // them.
                auto& row = Box(i == 0   ? "Row 0"
                                : i == 9 ? "Row 9"
                                         : "Row",
                                {0.5f, 1}, {0, -100.0f - 200.0f * i}, {700, 180}, &content.object());
                // The rows share one counter, so a click on any of them shows up in `clicks`.
                MakeButton(row, clicks);
            }
        });
    }

    // Press, moves and release get frames of their own, so the view sees a finger travelling
    // rather than a jump. The moves start at step 1 and end exactly on `to`; `steps` must be at
    // least 1 for the pointer to move at all.
    void Drag(Vec2 from, Vec2 to, int steps) {
        Input::PointerDown(from);
        RunFrames(1);
        for (int i = 1; i <= steps; ++i) {
            Input::PointerMove(Vec2::Lerp(from, to, static_cast<float>(i) / steps));
            RunFrames(1);
        }
        Input::PointerUp();
        RunFrames(1);
    }

    // Null until `Build` has run, so a test calls that first.
    ScrollRect* scroll = nullptr;
    int clicks = 0;
};

TEST_F(ScrollViewTest, DragScrollsWithoutClickingAndClipsRowsOutOfView) {
    Build();
    // 1 is the top of the list and 0 the bottom.
    EXPECT_NEAR(scroll->NormalizedPosition().y, 1, 1e-3);
    // Its centre is 950 px below the list's top, at y = -270, so it is under both the view and the
    // screen.
    EXPECT_EQ(EventSystem::FindTapPoint(*SceneObject::FindNamed("Row 9")).result, TapPoint::Result::Hidden);

    // The press lands on the fourth row's button, which spans y 285..375, so the check for no
    // clicks shows that dragging takes the press away from it.
    Drag({270, 300}, {270, 600}, 10);  // Up by 300 px: the content follows the finger.
    EXPECT_EQ(clicks, 0);
    RunFrames(120);  // Inertia settles within the bounds.
    EXPECT_LT(scroll->NormalizedPosition().y, 1);
    EXPECT_GE(scroll->NormalizedPosition().y, -1e-3);

    // Each drag is 600 px long, the list's whole travel, so the two together are sure to run past
    // the end.
    Drag({270, 300}, {270, 900}, 10);
    Drag({270, 300}, {270, 900}, 10);
    RunFrames(180);  // Past the end it springs back to the bottom.
    EXPECT_NEAR(scroll->NormalizedPosition().y, 0, 1e-3);
    EXPECT_EQ(EventSystem::FindTapPoint(*SceneObject::FindNamed("Row 9")).result, TapPoint::Result::Visible);
    EXPECT_EQ(EventSystem::FindTapPoint(*SceneObject::FindNamed("Row 0")).result, TapPoint::Result::Hidden);

    const auto row = EventSystem::FindTapPoint(*SceneObject::FindNamed("Row 9"));
    // At the bottom the last row's centre has risen 600 px to y = 330, inside the view. The count
    // going from 0 to 1 also shows that the long drags clicked nothing.
    Tap(row.screen);
    EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace Engine::Testing
