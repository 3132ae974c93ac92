/*
 * Checks an on-screen keyboard row, where keys and fingers on the buttons both end up as presses
 * that the keyboard passes to its enablers. Every enabler hears every press, but only the one with
 * the matching key code shows its marker, and the others hide theirs. Most tests run a frame after
 * an input before they check it, while directly raised presses and releases take effect at once.
 * The last test covers the helpers that count a rectangle's corners on the screen.
 */
#include <gtest/gtest.h>

#include "engine/input/input.hpp"
#include "engine/scene/transform.hpp"
#include "engine/ui/graphic.hpp"
#include "game/flow/extensions.hpp"
#include "game/flow/keyboard_handler.hpp"
#include "tests/engine/ui/ui_test.hpp"

namespace {

using Engine::Input;
using Engine::KeyCode;
using Engine::SceneObject;
using Engine::Vec2;

class KeyboardTest : public Engine::Testing::UiTest {
protected:
    /// A row of three buttons on the keys Q, A and S, each with an enabler that shows its marker.
    void StartRow() {
        StartCanvas([this] {
            keyboard = &SceneObject::Create("Keyboard").AddComponent<KeyboardHandler>();
            const KeyCode codes[] = {KeyCode::Q, KeyCode::A, KeyCode::S};
            for (int i = 0; i < 3; ++i) {
                // The centres are 300 apart and the boxes 200 wide, so a finger on one button's
                // centre touches no other.
                auto& rect = Box("Button", {0.5f, 0.5f}, {-300.0f + 300 * i, 0}, {200, 200});
                images[i] = &rect.object().AddComponent<Engine::Image>();
                images[i]->color = {1, 1, 1, 1};
                buttons[i] = &rect.object().AddComponent<KeyInputHandler>();
                buttons[i]->keyCode = codes[i];
                // The enabler sits on the marker it switches, apart from the button, so hiding the
                // marker leaves the button in place.
                auto& marker = SceneObject::Create("Marker");
                enablers[i] = &marker.AddComponent<KeyInputEnabler>();
                enablers[i]->keyCode = codes[i];
                enablers[i]->OnDownEvent.Handlers().Add([this, i] { ++downs[i]; });
            }
            lift = &SceneObject::Create("Lift");
            // Only the enabler of A lifts something, so the height divided by 0.5 counts how often
            // A was selected.
            enablers[1]->parentToHeight = &lift->transform();
            enablers[1]->addHeightOnIput = 0.5f;
        });
    }

    bool Shown(int i) const { return enablers[i]->object().ActiveSelf(); }

    KeyboardHandler* keyboard = nullptr;
    Engine::Image* images[3] = {};
    KeyInputHandler* buttons[3] = {};
    KeyInputEnabler* enablers[3] = {};
    int downs[3] = {};
    SceneObject* lift = nullptr;
};

TEST_F(KeyboardTest, TheStartKeyAndEachPressSelectOneEnabler) {
    StartRow();
    EXPECT_TRUE(Shown(0)) << "the start key selects its row on the first frame";
    EXPECT_FALSE(Shown(1));
    EXPECT_FALSE(Shown(2));
    EXPECT_EQ(keyboard->keys.size(), 3u);

    Input::KeyDown(KeyCode::A);
    RunFrames(1);
    EXPECT_FALSE(Shown(0));
    EXPECT_TRUE(Shown(1));
    // One from the start key and one from A, which reached this enabler although it was not meant
    // for it.
    EXPECT_EQ(downs[0], 2) << "the others hear every press too";
    EXPECT_TRUE(KeyboardHandler::IsKeyDown);
    EXPECT_FLOAT_EQ(lift->transform().Position().y, 0.5f);
    RunFrames(1);
    EXPECT_TRUE(KeyboardHandler::IsKeyDown) << "held";
    Input::KeyUp(KeyCode::A);
    RunFrames(1);
    EXPECT_FALSE(KeyboardHandler::IsKeyDown);
    EXPECT_TRUE(Shown(1)) << "a release selects nothing by default";

    Input::Tap(KeyCode::A);
    RunFrames(2);
    // A was already selected, and its second press still adds another 0.5.
    EXPECT_FLOAT_EQ(lift->transform().Position().y, 1.0f) << "each selection lifts again";
}

TEST_F(KeyboardTest, AFingerOnTheButtonTintsItWhileHeld) {
    StartRow();
    const auto centre = buttons[2]->GetComponent<Engine::RectTransform>()->ScreenRect().Center();
    Input::PointerDown(centre);
    RunFrames(1);
    EXPECT_TRUE(Shown(2));
    EXPECT_FALSE(Shown(0));
    // The tint halves the white set in StartRow; letting go must bring back the full colour.
    EXPECT_EQ(images[2]->color.r, 0.5f);
    Input::PointerUp();
    RunFrames(1);
    EXPECT_EQ(images[2]->color.r, 1.0f);
    EXPECT_FALSE(KeyboardHandler::IsKeyDown);
}

TEST_F(KeyboardTest, KeyNoneIsIgnoredAndReleasesSelectWhenAsked) {
    StartRow();
    keyboard->enableOnDown = false;
    keyboard->enableOnUp = true;
    KeyboardHandler::RaiseDown(KeyCode::None);
    // Still the one press heard from the start key: None reached nobody.
    EXPECT_EQ(downs[1], 1);
    // No frame is run from here on, since raising calls the handlers directly.
    KeyboardHandler::RaiseDown(KeyCode::S);
    EXPECT_TRUE(Shown(0)) << "a press no longer selects";
    KeyboardHandler::RaiseUp(KeyCode::S);
    EXPECT_TRUE(Shown(2));
    EXPECT_FALSE(Shown(0));
}

TEST_F(KeyboardTest, RectanglesCountTheirCornersOnTheScreen) {
    Engine::RectTransform *inside = nullptr, *half = nullptr, *outside = nullptr;
    StartCanvas([&] {
        inside = &Box("Inside", {0.5f, 0.5f}, {0, 0}, {200, 200});
        half = &Box("Half", {1, 0.5f}, {0, 0}, {200, 200});  // Its middle on the right edge.
        outside = &Box("Outside", {0.5f, 0.5f}, {5000, 0}, {200, 200});
    });
    RunFrames(1);
    EXPECT_EQ(Extensions::IsVisibleCorners(*inside, nullptr), 4);
    EXPECT_TRUE(Extensions::IsFullyVisible(*inside, nullptr));
    // The box is 200 wide around a centre on the edge, so its left two corners are on the screen
    // and its right two are 100 units beyond it.
    EXPECT_EQ(Extensions::IsVisibleCorners(*half, nullptr), 2);
    EXPECT_FALSE(Extensions::IsFullyVisible(*half, nullptr));
    EXPECT_EQ(Extensions::IsVisibleCorners(*outside, nullptr), 0);
    // The rectangle has not moved, but an inactive object does not count as visible.
    inside->object().SetActive(false);
    EXPECT_FALSE(Extensions::IsFullyVisible(*inside, nullptr));
}

}  // namespace
