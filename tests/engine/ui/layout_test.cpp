// Boxes, scaling to the screen, the safe area, layout groups and fitters, without a picture.

#include "engine/ui/layout.hpp"
#include "engine/render/texture.hpp"
#include "engine/ui/text.hpp"
#include "tests/engine/ui/ui_test.hpp"

namespace Engine::Testing {
namespace {

::testing::AssertionResult SameRect(const Rect& actual, const Rect& expected) {
    // The tolerance is a hundredth of the unit compared, enough for float rounding through anchors
    // and scale but far below any real shift.
    const float e = 0.01f;
    if (std::abs(actual.x - expected.x) < e && std::abs(actual.y - expected.y) < e &&
        std::abs(actual.width - expected.width) < e && std::abs(actual.height - expected.height) < e) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.width << ", "
                                         << actual.height << ") instead of (" << expected.x << ", " << expected.y
                                         << ", " << expected.width << ", " << expected.height << ")";
}

TEST_F(UiTest, AnchorsPivotAndScaleGiveScreenBoxes) {
    StartCanvas([this] {
        // With no parent given the boxes stand on the canvas itself; the arguments are anchor,
        // position and size in canvas units.
        Box("Centre", {0.5f, 0.5f}, {0, 0}, {200, 100});
        Box("Corner", {1, 0}, {-100, 50}, {200, 100});
        auto& stretched = Box("Bar", {0, 1}, {0, -50}, {-40, 100});
        // With the anchors apart, the size is added to the distance between them: 1080 - 40 = 1040
        // units wide, which is 520 pixels.
        stretched.anchorMax = {1, 1};
    });
    // 1080×1920 units on 540×960 pixels: half a pixel a unit.
    EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 0.5f);
    // The centre is at pixel (270, 480) and the box is 100 by 50 pixels, so its lower left corner
    // is (220, 455).
    EXPECT_TRUE(SameRect(RectTransform::Of(*SceneObject::FindNamed("Centre"))->ScreenRect(), {220, 455, 100, 50}));
    // The anchor is the lower right corner, as y grows upwards: the centre is (540 - 50, 0 + 25)
    // and the box touches the bottom edge.
    EXPECT_TRUE(SameRect(RectTransform::Of(*SceneObject::FindNamed("Corner"))->ScreenRect(), {440, 0, 100, 50}));
    // Its centre is 50 units, or 25 pixels, below the top: 960 - 25 - 25 = 910.
    EXPECT_TRUE(SameRect(RectTransform::Of(*SceneObject::FindNamed("Bar"))->ScreenRect(), {10, 910, 520, 50}));
}

TEST_F(UiTest, CanvasInsideACanvasIsLaidOutAsPartOfIt) {
    StartCanvas([this] {
        auto& inner = Box("Inner", {1, 1}, {-100, -100}, {200, 200});
        // The inner canvas must neither fill the screen nor apply a scale of its own; its box
        // stays where its anchors put it.
        inner.object().AddComponent<Canvas>();
        Box("Child", {0.5f, 0.5f}, {}, {100, 100}, &inner.object());
    });
    // The centre is 50 pixels in from the upper right corner, at (490, 910), and the child below
    // shares it at half the size.
    EXPECT_TRUE(SameRect(RectTransform::Of(*SceneObject::FindNamed("Inner"))->ScreenRect(), {440, 860, 100, 100}));
    EXPECT_TRUE(SameRect(RectTransform::Of(*SceneObject::FindNamed("Child"))->ScreenRect(), {465, 885, 50, 50}));
}

TEST_F(UiTest, ScalerMatchesWidthOrHeightForOtherShapes) {
    // Stands alone without a canvas, as `FactorFor` takes the screen's size as an argument. The
    // cases rest on the default reference of 1080 by 1920.
    CanvasScaler scaler;
    struct Case {
        Vec2 screen;
        float match;
        float factor;
    };
    // In the last case the width asks for 2 and the height for 1. Halfway between them is the
    // square root of 2, not 1.5, because the blend is made on a logarithmic scale.
    for (const Case c : {Case{{540, 960}, 0.5f, 0.5f}, Case{{1080, 1920}, 0, 1}, Case{{1080, 1080}, 0, 1},
                         Case{{1080, 1080}, 1, 0.5625f}, Case{{2160, 1920}, 0.5f, std::sqrt(2.0f)}}) {
        scaler.matchWidthOrHeight = c.match;
        EXPECT_NEAR(scaler.FactorFor(c.screen), c.factor, 1e-4) << c.screen.x << "x" << c.screen.y << " " << c.match;
    }
}

TEST_F(UiTest, ScalerThatExpandsKeepsTheReferenceWithinEveryScreenShape) {
    // A tall phone's layout of 540 x 960 units: a tablet widens it, a longer phone lengthens it, and neither
    // takes a unit off the other side; shrinking does the opposite.
    CanvasScaler scaler;
    scaler.referenceResolution = {540, 960};
    // Matches by width alone, which the last case uses: 768 / 540 = 1.4222, and 1024 / 1.4222 =
    // 720.
    scaler.matchWidthOrHeight = 0;
    struct Case {
        Vec2 screen;
        ScreenMatchMode mode;
        Vec2 canvas;
    };
    // On 768 by 1024 the sides ask for 1.4222 and 1.0667. Expand takes the smaller, giving 720 by
    // 960, and Shrink the larger, giving 540 by 720.
    for (const Case c : {Case{{540, 960}, ScreenMatchMode::Expand, {540, 960}},
                         Case{{1080, 1920}, ScreenMatchMode::Expand, {540, 960}},
                         Case{{768, 1024}, ScreenMatchMode::Expand, {720, 960}},
                         Case{{1200, 1600}, ScreenMatchMode::Expand, {720, 960}},
                         Case{{540, 1170}, ScreenMatchMode::Expand, {540, 1170}},
                         Case{{768, 1024}, ScreenMatchMode::Shrink, {540, 720}},
                         Case{{540, 1170}, ScreenMatchMode::Shrink, {443.0769f, 960}},
                         Case{{768, 1024}, ScreenMatchMode::MatchWidthOrHeight, {540, 720}}}) {
        scaler.screenMatchMode = c.mode;
        const float factor = scaler.FactorFor(c.screen);
        // Dividing the screen by the factor gives the canvas's size in units, which says more than
        // the factor when a case fails.
        EXPECT_NEAR(c.screen.x / factor, c.canvas.x, 1e-2) << c.screen.x << "x" << c.screen.y;
        EXPECT_NEAR(c.screen.y / factor, c.canvas.y, 1e-2) << c.screen.x << "x" << c.screen.y;
    }
}

TEST_F(UiTest, SafeAreaKeepsChildrenOffTheNotchAndFollowsResize) {
    // Set before the canvas starts, so that its first layout already has the notch to keep away
    // from.
    Screen::SetSafeArea({0, 40, 540, 860});  // A notch of 60 px at the top, a bar of 40 at the bottom.
    StartCanvas([this] {
        // The box has no size of its own; `SafeArea` is what gives it one.
        auto& safe = Box("Safe", {0.5f, 0.5f}, {}, {});
        safe.object().AddComponent<SafeArea>();
        Box("Top", {0.5f, 1}, {0, -50}, {100, 100}, &safe.object());
    });
    EXPECT_TRUE(SameRect(RectTransform::Of(*SceneObject::FindNamed("Safe"))->ScreenRect(), {0, 40, 540, 860}));
    // The safe area ends at 40 + 860 = 900 pixels. The centre is 25 below that, at 875, and the
    // box is 50 high, so it starts at 850.
    EXPECT_TRUE(SameRect(RectTransform::Of(*SceneObject::FindNamed("Top"))->ScreenRect(), {245, 850, 50, 50}));
    // Size and safe area both change before the frame runs, so the one frame has to pick up the
    // two together.
    Screen::SetSize(1080, 1920);
    Screen::SetSafeArea({0, 0, 1080, 1920});
    RunFrames(1);
    // The scale is now 1 and the area is the whole screen: the centre is 1920 - 50 = 1870 and the
    // lower edge 1820.
    EXPECT_TRUE(SameRect(RectTransform::Of(*SceneObject::FindNamed("Top"))->ScreenRect(), {490, 1820, 100, 100}));
}

TEST_F(UiTest, VerticalGroupStacksChildrenAndFitterWrapsThem) {
    StartCanvas([this] {
        auto& list = Box("List", {0.5f, 0.5f}, {}, {400, 10});
        auto& group = list.object().AddComponent<VerticalLayoutGroup>();
        // Left, right, top and bottom, as the expected sizes below show: 400 - 10 - 10 = 380 wide,
        // and 20 at each end of the height.
        group.padding = {10, 10, 20, 20};
        group.spacing = 5;
        // Keeps the children at their own height of 100, which the sums below count on.
        group.childForceExpandHeight = false;
        group.childControlWidth = true;
        // Replaces the height of 10 written above with what the group asks for.
        list.object().AddComponent<ContentSizeFitter>().verticalFit = ContentSizeFitter::FitMode::PreferredSize;
        for (const char* name : {"A", "B", "C"}) {
            Box(name, {0.5f, 0.5f}, {}, {50, 100}, &list.object());
        }
        // A switched-off child must take neither room nor spacing; counted in, it would make the
        // list 455 high instead of 350.
        auto& hidden = Box("Hidden", {0.5f, 0.5f}, {}, {50, 100}, &list.object());
        hidden.object().SetActive(false);
    });
    const auto& list = *RectTransform::Of(*SceneObject::FindNamed("List"));
    EXPECT_FLOAT_EQ(list.Size().y, 20 + 100 * 3 + 5 * 2 + 20);
    // Children from the top, inside the padding, as wide as the group lets them be.
    const auto box = [](const char* name) { return RectTransform::Of(*SceneObject::FindNamed(name))->GetRect(); };
    // Local positions are from the parent's pivot to the child's, here the two centres.
    const auto position = [](const char* name) { return SceneObject::FindNamed(name)->transform().LocalPosition(); };
    EXPECT_FLOAT_EQ(box("B").width, 380);
    // Half of A, the spacing and half of B: 50 + 5 + 50.
    EXPECT_FLOAT_EQ(position("A").y - position("B").y, 105);
    EXPECT_FLOAT_EQ(position("A").y, list.GetRect().Max().y - 20 - 50);
}

TEST_F(UiTest, HorizontalGroupPlacesItsRowByTheAlignmentEvenWhenTheRowIsWiderThanTheGroup) {
    struct Case {
        TextAnchor alignment;
        float childWidth;
        float centreX;  ///< Of the only child, from the group's centre.
    };
    // The group reaches from -220 to 220. A child of 480 aligned left starts at -220 and has its
    // centre at 20, sticking out on the right only; aligned right it is the mirror of that. A
    // child of 100 aligned right has its centre at 220 - 50 = 170.
    const std::vector<Case> cases = {{TextAnchor::UpperCenter, 100, 0}, {TextAnchor::UpperCenter, 480, 0},
                                     {TextAnchor::UpperLeft, 480, 20},  {TextAnchor::UpperRight, 480, -20},
                                     {TextAnchor::UpperRight, 100, 170}};
    StartCanvas([&] {
        for (size_t i = 0; i < cases.size(); ++i) {
            auto& row = Box(("Row" + std::to_string(i)).c_str(), {0.5f, 0.5f}, {}, {440, 200});
            auto& group = row.object().AddComponent<HorizontalLayoutGroup>();
            group.childAlignment = cases[i].alignment;
            // Without forced expansion the child does not claim the group's spare width, so the
            // alignment alone decides where it stands.
            group.childForceExpandWidth = false;
            group.childForceExpandHeight = false;
            Box(("Card" + std::to_string(i)).c_str(), {0.5f, 0.5f}, {}, {cases[i].childWidth, 100}, &row.object());
        }
    });
    // Read only after `StartCanvas` has returned, when the groups have placed their cards.
    for (size_t i = 0; i < cases.size(); ++i) {
        const auto* card = SceneObject::FindNamed("Card" + std::to_string(i));
        EXPECT_NEAR(card->transform().LocalPosition().x, cases[i].centreX, 0.01f)
            << static_cast<int>(cases[i].alignment) << " " << cases[i].childWidth;
    }

}

TEST_F(UiTest, GridPlacesItsBlockOfCellsByTheAlignmentAndFillsItFromItsStartCorner) {
    using Corner = GridLayoutGroup::Corner;
    struct Case {
        TextAnchor alignment;
        Corner corner;
        int cells;
        Vec2 first;  ///< The first cell's centre, from the group's centre.
    };
    // Three columns of 130 with 12 between them make a block 414 wide in a group 420 wide and 460 high.
    const std::vector<Case> cases = {
        {TextAnchor::UpperLeft, Corner::UpperLeft, 4, {-145, 165}},
        {TextAnchor::UpperCenter, Corner::UpperLeft, 4, {-142, 165}},
        {TextAnchor::UpperCenter, Corner::UpperRight, 4, {142, 165}},
        {TextAnchor::UpperRight, Corner::UpperLeft, 4, {-139, 165}},
        {TextAnchor::MiddleCenter, Corner::UpperLeft, 4, {-142, 72}},
        {TextAnchor::UpperCenter, Corner::UpperLeft, 2, {-71, 165}},
    };
    // All cases stand on one canvas, each in a grid with its own index in its name, so they are
    // laid out together and looked up one by one.
    StartCanvas([&] {
        for (size_t i = 0; i < cases.size(); ++i) {
            auto& box = Box(("Grid" + std::to_string(i)).c_str(), {0.5f, 0.5f}, {}, {420, 460});
            auto& grid = box.object().AddComponent<GridLayoutGroup>();
            grid.cellSize = {130, 130};
            grid.spacing = {12, 14};
            grid.constraintCount = 3;
            grid.childAlignment = cases[i].alignment;
            grid.startCorner = cases[i].corner;
            // The cells are made 1 by 1 so that the right positions can come only from `cellSize`.
            for (int cell = 0; cell < cases[i].cells; ++cell) {
                Box(("Cell" + std::to_string(i) + "." + std::to_string(cell)).c_str(), {0.5f, 0.5f}, {}, {1, 1},
                    &box.object());
            }
        }
    });
    for (size_t i = 0; i < cases.size(); ++i) {
        // Aligned left, the first centre is -210 + 65 = -145; centred, -207 + 65 = -142; aligned
        // right, 210 - 414 + 65 = -139. Two cells make a block only 272 wide, which starts at -136
        // and gives -71, so unused columns do not count.
        const Vec3 first = SceneObject::FindNamed("Cell" + std::to_string(i) + ".0")->transform().LocalPosition();
        EXPECT_NEAR(first.x, cases[i].first.x, 0.01f) << "case " << i;
        // At the top the centre is 230 - 65 = 165. Four cells in three columns make two rows, 274
        // high with the spacing of 14, so in the middle the first is at 137 - 65 = 72.
        EXPECT_NEAR(first.y, cases[i].first.y, 0.01f) << "case " << i;
    }
}

TEST_F(UiTest, VerticalGroupCentresItsColumnInItsBox) {
    StartCanvas([this] {
        // The column's own place on the canvas does not enter the checks, which use positions
        // inside it.
        auto& column = Box("Column", {0.5f, 1}, {0, -430}, {480, 500});
        auto& group = column.object().AddComponent<VerticalLayoutGroup>();
        group.spacing = 16;
        group.childAlignment = TextAnchor::MiddleCenter;
        group.childForceExpandWidth = false;
        group.childForceExpandHeight = false;
        for (const char* name : {"A", "B"}) {
            auto& card = Box(name, {0.5f, 0.5f}, {}, {480, 176}, &column.object());
            auto& element = card.object().AddComponent<LayoutElement>();
            element.preferredWidth = 480;
            element.preferredHeight = 176;
        }
    });
    const auto y = [](const char* name) { return SceneObject::FindNamed(name)->transform().LocalPosition().y; };
    // Two cards and the spacing are 176 + 16 + 176 = 368 high, so the column reaches from 184 to
    // -184, and A's centre is 184 - 88 = 96.
    EXPECT_NEAR(y("A"), 96, 0.01f);
    EXPECT_NEAR(y("B"), -96, 0.01f);
}

TEST_F(UiTest, AnObjectsElementIsFoundWhereverItStandsAmongItsComponents) {
    auto& second = SceneObject::Create("Second");
    auto& own = second.AddComponent<RectTransform>();
    auto& later = SceneObject::Create("Later");
    // The graphic is added first, so the box is not the object's first added component and a
    // lookup by place would miss it.
    later.AddComponent<Image>();
    auto& behind = later.AddComponent<RectTransform>();
    auto& none = SceneObject::Create("None");
    none.AddComponent<Image>();
    EXPECT_EQ(RectTransform::Of(second), &own);
    EXPECT_EQ(RectTransform::Of(later), &behind);
    EXPECT_EQ(RectTransform::Of(none), nullptr);
    // `own` dangles from here on and must not be used again.
    DestroyNow(own);
    EXPECT_EQ(RectTransform::Of(second), nullptr) << "a destroyed one is gone at once";
    // A lookup that remembered either the old box or its absence would fail here.
    auto& again = second.AddComponent<RectTransform>();
    EXPECT_EQ(RectTransform::Of(second), &again);
}

TEST_F(UiTest, UnchangedCanvasIsNotLaidOutAgainButAChangeIs) {
    Text* label = nullptr;
    StartCanvas([&] {
        auto& box = Box("Label", {0.5f, 0.5f}, {}, {300, 80});
        label = &box.object().AddComponent<Text>();
        label->SetText("Play");
    });
    // Ten frames without a new layout also show that the canvas had settled by the time the count
    // was read.
    const int before = canvas->LayoutCount();
    RunFrames(10);
    EXPECT_EQ(canvas->LayoutCount(), before);
    label->SetText("Again");  // No box here is sized to its text.
    RunFrames(1);
    EXPECT_EQ(canvas->LayoutCount(), before);
    // The counterpart of the text change: a written position must cost exactly one layout, or the
    // checks above could pass on a canvas that never lays out again.
    RectTransform::Of(label->object())->anchoredPosition = {0, 10};
    RunFrames(1);
    EXPECT_EQ(canvas->LayoutCount(), before + 1);
}

// A canvas left as it was costs a look at the boxes it last saw. That look must still see a box written deep in
// the tree, a box switched on or moved in it, and let changes elsewhere in the scene pass.
TEST_F(UiTest, AnUnchangedCanvasStillSeesEachChangeBelowIt) {
    RectTransform* deep = nullptr;
    RectTransform* hidden = nullptr;
    StartCanvas([&] {
        auto& panel = Box("Panel", {0.5f, 0.5f}, {}, {600, 600});
        auto& row = Box("Row", {0.5f, 0.5f}, {}, {400, 100}, &panel.object());
        deep = &Box("Deep", {0.5f, 0.5f}, {}, {50, 50}, &row.object());
        // Anchored to the row's lower left corner, so its place depends on how wide its parent is;
        // the last checks use that.
        hidden = &Box("Hidden", {0, 0}, {}, {50, 50}, &row.object());
        hidden->object().SetActive(false);
    });
    RunFrames(3);
    int layouts = canvas->LayoutCount();
    // Runs one frame and counts from the previous call. The baseline is moved on even after a
    // failure, so one wrong step does not fail all those after it.
    const auto expectLayouts = [&](int added, const char* after) {
        RunFrames(1);
        EXPECT_EQ(canvas->LayoutCount(), layouts + added) << after;
        layouts = canvas->LayoutCount();
    };
    SceneObject::Create("Elsewhere");
    expectLayouts(0, "an object made outside the canvas");
    expectLayouts(0, "a frame with nothing new");
    // Written while switched off: it costs nothing now, but the value must be there when the box
    // is switched on below.
    hidden->anchoredPosition = {100, 0};
    expectLayouts(0, "a hidden box written");
    deep->anchoredPosition = {0, 20};
    expectLayouts(1, "a box three levels down written");
    EXPECT_FLOAT_EQ(deep->transform().LocalPosition().y, 20);
    // Only what the box holds when the frame comes counts, not how often it was written.
    deep->sizeDelta = {60, 50};
    deep->sizeDelta = {50, 50};
    expectLayouts(0, "a box written and put back");
    hidden->object().SetActive(true);
    expectLayouts(1, "a box switched on");
    EXPECT_FLOAT_EQ(hidden->transform().LocalPosition().x, -100) << "the row's left edge, and what was written";
    // With false the box keeps its written position and is anchored anew: the panel is 600 wide,
    // so -300 + 100 = -200, against -200 + 100 = -100 in the row.
    hidden->object().SetParent(SceneObject::FindNamed("Panel"), false);
    expectLayouts(1, "a box moved to a wider parent");
    EXPECT_FLOAT_EQ(hidden->transform().LocalPosition().x, -200);
    // A move to another parent must be taken in by one layout and not be seen as a change again.
    expectLayouts(0, "the frame after");
}

// A box written on its own is laid out again with what stands below it; one that a group places and measures
// is laid out with its group, which moves its siblings and the fitter around them.
TEST_F(UiTest, AWrittenBoxIsLaidOutWithWhatStandsBelowItAndAGroupsChildWithItsGroup) {
    RectTransform* marker = nullptr;
    RectTransform* dot = nullptr;
    StartCanvas([&] {
        auto& bar = Box("Bar", {0.5f, 0.8f}, {}, {400, 40});
        marker = &Box("Marker", {0, 0.5f}, {}, {20, 20}, &bar.object());
        dot = &Box("Dot", {0, 0}, {}, {}, &marker->object());
        // Stretched over its parent with no size of its own, so its size tells whether layout went
        // on below the written box.
        dot->anchorMax = {1, 1};
        auto& list = Box("List", {0.5f, 0.4f}, {}, {400, 10});
        list.object().AddComponent<VerticalLayoutGroup>().spacing = 5;
        list.object().AddComponent<ContentSizeFitter>().verticalFit = ContentSizeFitter::FitMode::PreferredSize;
        for (const char* name : {"A", "B", "C"}) {
            Box(name, {0.5f, 0.5f}, {}, {50, 100}, &list.object());
        }
    });
    // Lets the canvas settle, so that the count read below is not raised by its setup.
    RunFrames(1);
    const auto position = [](const char* name) { return SceneObject::FindNamed(name)->transform().LocalPosition(); };
    const auto& list = *RectTransform::Of(*SceneObject::FindNamed("List"));
    const int before = canvas->LayoutCount();
    // Two writes to one box before the same frame must make one layout between them.
    marker->anchoredPosition = {100, 0};
    marker->sizeDelta = {40, 20};
    RunFrames(1);
    EXPECT_EQ(canvas->LayoutCount(), before + 1);
    // The anchor is the left edge of a bar 400 wide, hence -200.
    EXPECT_FLOAT_EQ(marker->transform().LocalPosition().x, -200 + 100);
    EXPECT_FLOAT_EQ(dot->Size().x, 40) << "the box below the written one follows it";
    // 310 units, unchanged, as the marker is not in the list.
    EXPECT_FLOAT_EQ(list.Size().y, 100 * 3 + 5 * 2);

    // Only A is written, yet B and the list have to change too.
    RectTransform::Of(*SceneObject::FindNamed("A"))->sizeDelta = {50, 130};
    RunFrames(1);
    EXPECT_EQ(canvas->LayoutCount(), before + 2);
    // The distance between the centres is half of A's 130, the spacing and half of B's 100, 120 in
    // all.
    EXPECT_FLOAT_EQ(position("A").y - position("B").y, 65 + 5 + 50) << "its sibling moved down";
    EXPECT_FLOAT_EQ(list.Size().y, 130 + 100 * 2 + 5 * 2) << "the fitter around the group grew";
    // Laying out the list must leave the marker where the earlier write put it.
    EXPECT_FLOAT_EQ(marker->transform().LocalPosition().x, -100);
}

// The same while the scene's structure changes elsewhere at every frame (effects switched on in the world): a
// written box is laid out with what stands below it, a group's child with its group, and a box switched on in
// the frame a box was written lays the canvas out as a whole.
TEST_F(UiTest, WrittenBoxesAreLaidOutAsTheyShouldWhileTheStructureChangesElsewhere) {
    RectTransform* marker = nullptr;
    RectTransform* dot = nullptr;
    RectTransform* late = nullptr;
    StartCanvas([&] {
        auto& bar = Box("Bar", {0.5f, 0.8f}, {}, {400, 40});
        marker = &Box("Marker", {0, 0.5f}, {}, {20, 20}, &bar.object());
        dot = &Box("Dot", {0, 0}, {}, {}, &marker->object());
        dot->anchorMax = {1, 1};
        late = &Box("Late", {1, 0.5f}, {-10, 0}, {20, 20}, &bar.object());
        late->object().SetActive(false);
        auto& list = Box("List", {0.5f, 0.4f}, {}, {400, 10});
        list.object().AddComponent<VerticalLayoutGroup>().spacing = 5;
        list.object().AddComponent<ContentSizeFitter>().verticalFit = ContentSizeFitter::FitMode::PreferredSize;
        for (const char* name : {"A", "B", "C"}) {
            Box(name, {0.5f, 0.5f}, {}, {50, 100}, &list.object());
        }
    });
    // Stands outside the canvas, so switching it changes the scene's structure without touching a
    // box.
    auto& effects = SceneObject::Create("Effects");
    // Each call flips the object, so no two frames in a row see the same structure.
    const auto frame = [&] {
        effects.SetActive(!effects.ActiveSelf());
        RunFrames(1);
    };
    // Lets the first flip pass before the count is read.
    frame();
    const auto position = [](const char* name) { return SceneObject::FindNamed(name)->transform().LocalPosition(); };
    const auto& list = *RectTransform::Of(*SceneObject::FindNamed("List"));
    int layouts = canvas->LayoutCount();
    frame();
    EXPECT_EQ(canvas->LayoutCount(), layouts) << "nothing written";

    // From here the steps are those of the test above, so the results must be the same with the
    // structure changing around them.
    marker->anchoredPosition = {100, 0};
    marker->sizeDelta = {40, 20};
    frame();
    EXPECT_EQ(canvas->LayoutCount(), ++layouts);
    EXPECT_FLOAT_EQ(marker->transform().LocalPosition().x, -200 + 100);
    EXPECT_FLOAT_EQ(dot->Size().x, 40) << "the box below the written one follows it";

    RectTransform::Of(*SceneObject::FindNamed("A"))->sizeDelta = {50, 130};
    frame();
    EXPECT_EQ(canvas->LayoutCount(), ++layouts);
    EXPECT_FLOAT_EQ(position("A").y - position("B").y, 65 + 5 + 50) << "its sibling moved down";
    EXPECT_FLOAT_EQ(list.Size().y, 130 + 100 * 2 + 5 * 2) << "the fitter around the group grew";

    // A box switched on, a group's child switched off and a box written all fall in one frame, and
    // a single layout must take care of the three.
    late->object().SetActive(true);
    SceneObject::FindNamed("B")->SetActive(false);
    marker->anchoredPosition = {50, 0};
    frame();
    EXPECT_EQ(canvas->LayoutCount(), ++layouts);
    EXPECT_FLOAT_EQ(marker->transform().LocalPosition().x, -200 + 50);
    EXPECT_FLOAT_EQ(late->transform().LocalPosition().x, 200 - 10) << "the box switched on is placed";
    // With B gone its spacing goes too: C is now A's neighbour, 120 below it, and the list is 130
    // + 5 + 100 = 235 high.
    EXPECT_FLOAT_EQ(position("A").y - position("C").y, 65 + 5 + 50) << "the group closed the gap";
    EXPECT_FLOAT_EQ(list.Size().y, 130 + 100 + 5) << "and the fitter around it shrank";
    frame();
    EXPECT_EQ(canvas->LayoutCount(), layouts) << "the frame after";
}

/// Shows its badge once layout has made its box wider than `showAbove` units.
class WideningPanel : public Graphic {
public:
    // Not owned, and must be set before a layout makes the box wider than `showAbove`, as it is
    // used without a check.
    SceneObject* badge = nullptr;
    // The width itself does not count: at exactly this many units the badge stays off.
    float showAbove = 0;
    // Called while layout is running, so the badge is switched on in the middle of it. It is not
    // switched off again if the box shrinks.
    void OnRectTransformDimensionsChange() override {
        if (Rect().Size().x > showAbove) {
            badge->SetActive(true);
        }
    }
};

// A canvas laid out as a whole keeps the signature it took before, but where layout switched a box on (a graphic
// told its box grew), the canvas looks at that box from then on: a later write to it is laid out.
TEST_F(UiTest, ABoxSwitchedOnAsTheCanvasIsLaidOutIsLookedAtFromThen) {
    RectTransform* panel = nullptr;
    RectTransform* badge = nullptr;
    RectTransform* lamp = nullptr;
    StartCanvas([&] {
        panel = &Box("Panel", {0.5f, 0.5f}, {}, {200, 100});
        badge = &Box("Badge", {1, 0.5f}, {-10, 0}, {20, 20}, &panel->object());
        badge->object().SetActive(false);
        auto& widening = panel->object().AddComponent<WideningPanel>();
        widening.badge = &badge->object();
        // The panel starts at 200, below this, so the badge is still off when the first layouts
        // are done.
        widening.showAbove = 300;
        lamp = &Box("Lamp", {0, 1}, {40, -40}, {30, 30});
    });
    RunFrames(2);
    int layouts = canvas->LayoutCount();
    // The lamp has nothing to do with the panel; switching it changes the canvas's structure and
    // has it laid out as a whole.
    lamp->object().SetActive(false);
    RunFrames(1);
    EXPECT_EQ(canvas->LayoutCount(), ++layouts) << "a lamp switched off lays the canvas out";
    // Switching the lamp on in the same frame as the panel grows to 400 makes this a layout of the
    // whole canvas, during which the badge comes on.
    lamp->object().SetActive(true);
    panel->sizeDelta = {400, 100};
    RunFrames(1);
    EXPECT_EQ(canvas->LayoutCount(), ++layouts);
    // Stops the test here if the badge is still off, as the checks below would mean nothing.
    ASSERT_TRUE(badge->object().ActiveSelf());
    EXPECT_FLOAT_EQ(badge->transform().LocalPosition().x, 200 - 10) << "the badge is placed at the panel's edge";
    // The badge coming on during the layout must not count as a further change in the frames that
    // follow.
    RunFrames(2);
    EXPECT_EQ(canvas->LayoutCount(), layouts) << "the canvas stands";
    // A canvas that still looked only at the boxes it knew before that layout would miss this
    // write.
    badge->anchoredPosition = {-30, 0};
    RunFrames(1);
    EXPECT_EQ(canvas->LayoutCount(), ++layouts) << "the badge is among the boxes the canvas looks at";
    EXPECT_FLOAT_EQ(badge->transform().LocalPosition().x, 200 - 30);
}

// Layout remembers which boxes carry a group, a fitter or a safe area while no component comes or goes: one added
// to a box laid out before, or switched on there, arranges it at the next layout of its canvas.
TEST_F(UiTest, AGroupAddedOrSwitchedOnLaterArrangesItsBoxAtTheNextLayout) {
    RectTransform* list = nullptr;
    RectTransform* lamp = nullptr;
    StartCanvas([&] {
        list = &Box("List", {0.5f, 0.5f}, {}, {400, 10});
        for (const char* name : {"A", "B", "C"}) {
            Box(name, {0.5f, 0.5f}, {}, {50, 100}, &list->object());
        }
        lamp = &Box("Lamp", {0, 1}, {40, -40}, {30, 30});
    });
    RunFrames(2);
    const auto y = [](const char* name) { return SceneObject::FindNamed(name)->transform().LocalPosition().y; };
    // All three share one anchor and position, so they lie on top of each other until a group
    // stacks them.
    ASSERT_FLOAT_EQ(y("A"), y("C")) << "no group stacks them yet";
    auto& group = list->object().AddComponent<VerticalLayoutGroup>();
    group.spacing = 5;
    // Switched off before any frame has run, so no layout has seen the group at work.
    group.SetEnabled(false);
    // Switching the lamp is there to have the canvas laid out in the next frame, so that the check
    // is on a layout that ran and not on one that was skipped.
    lamp->object().SetActive(false);
    RunFrames(1);
    EXPECT_FLOAT_EQ(y("A"), y("C")) << "a switched-off group arranges nothing";
    group.SetEnabled(true);
    // The lamp changes state in each round, because only a change brings the layout about.
    lamp->object().SetActive(true);
    RunFrames(1);
    EXPECT_FLOAT_EQ(y("A") - y("B"), 105) << "the group switched on stacks them";
    EXPECT_FLOAT_EQ(y("B") - y("C"), 105);
    list->object().AddComponent<ContentSizeFitter>().verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    lamp->object().SetActive(false);
    RunFrames(1);
    // The list was written 10 high; the fitter takes the group's 310 instead.
    EXPECT_FLOAT_EQ(list->Size().y, 100 * 3 + 5 * 2) << "a fitter added later wraps them";
}

TEST_F(UiTest, ATextChangeLaysOutAgainOnlyACanvasThatMeasuresItsTexts) {
    Text* label = nullptr;
    StartCanvas([&] {
        auto& box = Box("Label", {0.5f, 0.5f}, {}, {300, 80});
        label = &box.object().AddComponent<Text>();
        label->fontSize = 30;
        label->SetText("Go");
        // The fitter makes the box as wide as its text, so this canvas has to measure the text to
        // lay itself out.
        box.object().AddComponent<ContentSizeFitter>().horizontalFit = ContentSizeFitter::FitMode::PreferredSize;
    });
    RunFrames(2);
    const int before = canvas->LayoutCount();
    // Kept to show at the end that the new layout measured the new text and did not just run.
    const float width = RectTransform::Of(label->object())->Size().x;
    label->SetText("Go");  // The same text dirties nothing.
    RunFrames(1);
    EXPECT_EQ(canvas->LayoutCount(), before);
    label->SetText("Go on and on");
    RunFrames(1);
    EXPECT_EQ(canvas->LayoutCount(), before + 1);
    EXPECT_GT(RectTransform::Of(label->object())->Size().x, width);
}

// Only a text that a layout measures can move a box: the digits of a counter in a fixed box, beside a label that
// sizes its box, cost no layout. A measured text that was switched off still counts once it is back.
TEST_F(UiTest, ATextChangeLaysOutAgainOnlyWhereALayoutMeasuredThatText) {
    Text* sized = nullptr;
    Text* counter = nullptr;
    StartCanvas([&] {
        auto& box = Box("Sized", {0.5f, 0.5f}, {}, {300, 80});
        sized = &box.object().AddComponent<Text>();
        sized->fontSize = 30;
        sized->SetText("Go");
        box.object().AddComponent<ContentSizeFitter>().horizontalFit = ContentSizeFitter::FitMode::PreferredSize;
        // No fitter or group here, so the box stays 300 by 80 whatever the text says.
        counter = &Box("Counter", {0.5f, 0.2f}, {}, {300, 80}).object().AddComponent<Text>();
        counter->SetText("0");
    });
    RunFrames(2);
    int layouts = canvas->LayoutCount();
    const auto expectLayouts = [&](int added, const char* after) {
        RunFrames(1);
        EXPECT_EQ(canvas->LayoutCount(), layouts + added) << after;
        layouts = canvas->LayoutCount();
    };
    // Each number differs from the text before it, so the text really changes in every round.
    for (int i = 1; i <= 3; ++i) {
        counter->SetText(std::to_string(i * 100));
        expectLayouts(0, "the counter's digits");
    }
    // A larger font changes what the text would measure, but nobody measures this one.
    counter->SetFontSize(40);
    expectLayouts(0, "the counter's size");
    sized->SetText("Go on");
    expectLayouts(1, "the measured text");
    // The count is read anew after switching off and after switching on, without a check: what
    // those two frames cost is not the matter here, only what the next text change costs.
    sized->SetEnabled(false);
    RunFrames(1);
    layouts = canvas->LayoutCount();
    sized->SetEnabled(true);
    RunFrames(1);
    layouts = canvas->LayoutCount();
    const float width = RectTransform::Of(sized->object())->Size().x;
    // The text must still be known as a measured one, though a layout may have run while it was
    // off.
    sized->SetText("Go on and on and on");
    expectLayouts(1, "the measured text, switched off and on again");
    EXPECT_GT(RectTransform::Of(sized->object())->Size().x, width);
}

TEST_F(UiTest, TextPreferredSizeGrowsWithTextAndWraps) {
    Text* label = nullptr;
    StartCanvas([&] {
        auto& box = Box("Label", {0.5f, 0.5f}, {}, {200, 80});
        label = &box.object().AddComponent<Text>();
        label->fontSize = 30;
        label->SetText("One");
    });
    // Measured straight after the text is written, without a frame in between, so the preferred
    // size has to follow the text by itself.
    const float one = label->PreferredWidth();
    label->SetText("One two three four five");
    // The longer text holds five words against one, so three times the width leaves room for
    // letters of different widths.
    EXPECT_GT(label->PreferredWidth(), 3 * one);
    // Wrapped at 200 units, the long text takes several lines.
    EXPECT_GT(label->PreferredHeight(), 2.5f * 30);
    // Without wrapping the text is one line again. The bound is 63 units, one and a half lines at
    // a line height of 1.4 times the font size.
    label->horizontalOverflow = HorizontalWrapMode::Overflow;
    EXPECT_LT(label->PreferredHeight(), 1.5f * 30 * 1.4f);
}

TEST_F(UiTest, BestFitShrinksLongTextIntoItsBox) {
    Text* label = nullptr;
    StartCanvas([&] {
        auto& box = Box("Label", {0.5f, 0.5f}, {}, {300, 60});
        label = &box.object().AddComponent<Text>();
        label->resizeTextForBestFit = true;
        label->resizeTextMinSize = 8;
        label->resizeTextMaxSize = 60;
        // Without wrapping, a long text can fit the width only by getting smaller, not by taking a
        // second line.
        label->horizontalOverflow = HorizontalWrapMode::Overflow;
        label->SetText("Short");
    });
    std::vector<UiVertex> vertices;
    // `FontSizeUsed` is read after `Populate` each time, since the size is chosen to fit the text
    // being drawn.
    label->Populate(vertices);
    const int shortSize = label->FontSizeUsed();
    label->SetText("A much, much longer title than the box");
    vertices.clear();
    label->Populate(vertices);
    EXPECT_LT(label->FontSizeUsed(), shortSize);
    // The lower bound is `resizeTextMinSize`: the search may not go below it even if the text
    // still does not fit.
    EXPECT_GE(label->FontSizeUsed(), 8);
}

TEST_F(UiTest, SlicedImageKeepsItsCornersWhateverItsSize) {
    Texture2D panel(64, 64);
    Image* image = nullptr;
    StartCanvas([&] {
        image = &Box("Panel", {0.5f, 0.5f}, {}, {400, 100}).object().AddComponent<Image>();
        image->sprite.texture = &panel;
        // A quarter of the 64 pixel texture on each side.
        image->sprite.border = {16, 16, 16, 16};
        image->type = Image::Type::Sliced;
    });
    std::vector<UiVertex> vertices;
    image->Populate(vertices);
    // Three by three quads of two triangles each, six vertices a quad. The test stops here on
    // another count, because vertices are read by index below.
    ASSERT_EQ(vertices.size(), 9u * 6u);
    // The bottom-left corner quad is the border's size and shows the texture's corner.
    const Rect& box = RectTransform::Of(image->object())->GetRect();
    // Vertices 0 and 2 are opposite corners of the first quad, so their difference is its size.
    EXPECT_FLOAT_EQ(vertices[2].position.x - vertices[0].position.x, 16);
    EXPECT_FLOAT_EQ(vertices[0].position.x, box.x);
    // The border ends at 16 of 64 pixels, so the corner quad shows the texture up to 0.25.
    EXPECT_FLOAT_EQ(vertices[2].uv.x, 0.25f);
    // Smaller than both borders: the corners shrink together and nothing is left between them.
    RectTransform::Of(image->object())->sizeDelta = {20, 20};
    // The new size reaches the box only through a layout; without the frame the image would still
    // be drawn 400 by 100.
    RunFrames(1);
    // Cleared so that the count below is of the second call alone.
    vertices.clear();
    image->Populate(vertices);
    // The borders need 16 + 16 = 32 units but have 20, so each gets 10. The edges and the middle
    // are then empty and left out, and four corners remain.
    EXPECT_EQ(vertices.size(), 4u * 6u);
    EXPECT_FLOAT_EQ(vertices[2].position.x - vertices[0].position.x, 10);
}

}  // namespace
}  // namespace Engine::Testing
