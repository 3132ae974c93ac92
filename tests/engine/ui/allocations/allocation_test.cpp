// An unchanged canvas costs no layout and no allocation, frame after frame.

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

}  // namespace
}  // namespace Engine::Testing
