// An unchanged canvas costs no layout and no allocation, frame after frame.

#include "engine/core/format.hpp"
#include "engine/input/input.hpp"
#include "engine/ui/layout.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_system.hpp"
#include "tests/engine/ui/ui_test.hpp"
#include "tests/support/allocation_counter.hpp"


namespace Engine::Testing {
namespace {

TEST_F(UiTest, UnchangedCanvasLayoutAndPointerPassAllocateNothing) {
    StartCanvas([this] {
        auto& list = Box("List", {0.5f, 0.5f}, {}, {600, 10});
        list.object().AddComponent<VerticalLayoutGroup>().childControlWidth = true;
        list.object().AddComponent<ContentSizeFitter>().verticalFit = ContentSizeFitter::FitMode::PreferredSize;
        for (int i = 0; i < 20; ++i) {
            auto& row = Box("Row", {0.5f, 0.5f}, {}, {100, 80}, &list.object());
            row.object().AddComponent<Image>();
            row.object().AddComponent<Text>().SetText("Row text");
        }
    });
    RunFrames(3);
    const int layouts = canvas->LayoutCount();
    const long long before = Allocations();
    for (int i = 0; i < 30; ++i) {
        UiSystem::Layout();
        EventSystem::Dispatch();
    }
    EXPECT_EQ(Allocations() - before, 0);
    EXPECT_EQ(canvas->LayoutCount(), layouts);
}

// What a dashboard does at every step once warm: a counter formatted into a text longer than a short string
// holds, and a lamp with a part of its own switched on and off.
TEST_F(UiTest, ACounterAndALampWrittenEveryFrameAllocateNothing) {
    Text* counter = nullptr;
    Text* same = nullptr;
    SceneObject* lamp = nullptr;
    StartCanvas([&] {
        counter = &Box("Counter", {0.5f, 0.5f}, {}, {400, 80}).object().AddComponent<Text>();
        same = &Box("Same", {0.5f, 0.8f}, {}, {400, 80}).object().AddComponent<Text>();
        lamp = &Box("Lamp", {0.5f, 0.2f}, {}, {80, 80}).object();
        lamp->AddComponent<Image>();
        Box("Glow", {0.5f, 0.5f}, {}, {40, 40}, lamp).object().AddComponent<Image>();
    });
    const auto frame = [&](int i) {
        counter->SetText(Format("{0:N0}", 123456.0f + float(i) * 7.0f));
        EXPECT_GT(counter->PreferredWidth(), 0);  // Its code points, as a layout or a draw reads them.
        lamp->SetActive(i % 2 == 0);
        UiSystem::Layout();
        EventSystem::Dispatch();
    };
    // Warm: the digits' glyphs are made and the lists that the switches borrow grow to their size.
    for (int i = 0; i < 40; ++i) {
        frame(i);
    }
    const long long before = Allocations();
    for (int i = 40; i < 70; ++i) {
        frame(i);
    }
    EXPECT_EQ(Allocations() - before, 0);
    EXPECT_EQ(counter->text, "123,939");
    same->SetText("123,939");
    EXPECT_EQ(counter->PreferredWidth(), same->PreferredWidth());
    EXPECT_FALSE(lamp->ActiveSelf());
}

// A finger held down and dragged, and a key pressed and released within one frame so that the release waits
// for the next: the input's frame start allocates nothing either.
TEST_F(UiTest, FramesOfHeldAndDraggedInputAllocateNothing) {
    StartCanvas([this] { Box("Pad", {0.5f, 0.5f}, {}, {600, 600}); });
    Input::PointerDown({100, 100});
    const auto frame = [](int i) {
        Input::PointerMove({100.0f + float(i), 100});
        if (i % 2 == 0) {
            Input::KeyDown(KeyCode::Space);
            Input::KeyUp(KeyCode::Space);
        }
        Input::BeginFrame();
    };
    // Warm: the digits' glyphs are made and the lists that the switches borrow grow to their size.
    for (int i = 0; i < 40; ++i) {
        frame(i);
    }
    const long long before = Allocations();
    for (int i = 0; i < 30; ++i) {
        frame(i);
        if (i % 2 == 0) {
            EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space)) << "the release waits behind the press";
        }
    }
    EXPECT_EQ(Allocations() - before, 0);
}

}  // namespace
}  // namespace Engine::Testing
