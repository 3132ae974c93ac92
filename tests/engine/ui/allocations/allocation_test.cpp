// An unchanged canvas costs no layout and no allocation, frame after frame.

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
    for (int i = 0; i < 4; ++i) {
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
