// The pointer, keys and axes as game code reads them, fed through the same queue as the window's events.

#include "engine/input/input.hpp"

#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include "engine/input/window_events.hpp"
#include "engine/render/screen.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/loop.hpp"
#include "engine/scene/scene_object.hpp"
#include "tests/support/engine_test.hpp"

namespace Engine::Testing {
namespace {

// Clears input left by an earlier test, since input state is shared by the whole process. The
// screen of 100 by 200 sets the pixel values expected below: a press at 0.5, 0.25 lands on 50, 50.
class InputTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Input::Reset();
        Screen::SetSize(100, 200);
        StartWithScene("Empty");
    }
};

/// Records what physics-step and frame hooks read.
class Reader : public Component {
public:
    int stepDowns = 0;
    int stepUps = 0;
    int frameDowns = 0;
    int frameUps = 0;

protected:
    void OnPhysicsStep() override {
        stepDowns += Input::GetMouseButtonDown(0) ? 1 : 0;
        stepUps += Input::GetMouseButtonUp(0) ? 1 : 0;
    }
    void OnFrame() override {
        frameDowns += Input::GetMouseButtonDown(0) ? 1 : 0;
        frameUps += Input::GetMouseButtonUp(0) ? 1 : 0;
    }
};

// Press and release are queued together, yet each gets a frame of its own: the first frame shows
// the press, the second the release with the touch still listed as Ended, and the third no touch.
TEST_F(InputTest, PressShorterThanAFrameShowsItsPressThenItsRelease) {
    Input::PressAt({0.5f, 0.25f});
    Input::Release();
    RunFrames(1);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
    EXPECT_EQ(Input::MousePosition(), Vec2(50, 50));
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    RunFrames(1);
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    RunFrames(1);
    EXPECT_EQ(Input::TouchCount(), 0);
}

TEST_F(InputTest, PhysicsStepsSeeEachEdgeOnceEvenInFramesWithoutAStep) {
    auto& reader = SceneObject::Create("Reader").AddComponent<Reader>();
    // Frames of 1/60 s and steps of 1/50 s: some frames have no step. Tap on every frame for a second.
    for (int frame = 0; frame < 60; frame += 2) {
        Input::PressAt({0.5f, 0.5f});
        Input::Release();
        // The first frame shows the press and the second the release, so 60 frames hold 30 taps.
        // They span about 50 steps, so an edge from a frame without a step must wait for the next
        // one. A step count below 30 would mean a lost edge, one above it an edge seen twice.
        RunFrames(2);
    }
    EXPECT_EQ(reader.frameDowns, 30);
    EXPECT_EQ(reader.frameUps, 30);
    EXPECT_EQ(reader.stepDowns, 30);
    EXPECT_EQ(reader.stepUps, 30);
}

TEST_F(InputTest, KeysByCodeAndByNameAndEscapeIsBack) {
    struct Case {
        const char* name;
        KeyCode key;
    };
    // Two names may stand for one key, and an unknown name gives None.
    for (const Case c : {Case{"Escape", KeyCode::Escape}, Case{"back", KeyCode::Escape}, Case{"space", KeyCode::Space},
                         Case{"A", KeyCode::A}, Case{"left", KeyCode::LeftArrow}, Case{"7", KeyCode::Alpha7},
                         Case{"nonsense", KeyCode::None}}) {
        EXPECT_EQ(Input::KeyFromName(c.name), c.key) << c.name;
    }
    Input::Tap(KeyCode::Escape);
    RunFrames(1);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(Input::GetKeyDown("Escape"));
    EXPECT_TRUE(Input::AnyKeyDown());
    RunFrames(1);
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
    EXPECT_FALSE(Input::AnyKey());
}

TEST_F(InputTest, HorizontalAxisEasesTowardsHeldKeyAndRawJumps) {
    Input::KeyDown(KeyCode::D);
    RunFrames(1);
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 1);
    // The axis climbs by 3 a second, so one frame of 1/60 s gives 0.05. Thirty more would bring it
    // to 1.55, but it stops at 1.
    EXPECT_NEAR(Input::GetAxis("Horizontal"), 3.0f / 60, 1e-4);
    RunFrames(30);
    EXPECT_EQ(Input::GetAxis("Horizontal"), 1);
    Input::KeyUp(KeyCode::D);
    Input::KeyDown(KeyCode::LeftArrow);
    RunFrames(1);
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), -1);
    EXPECT_LT(Input::GetAxis("Horizontal"), 0);  // Reversing passes through rest at once.
    EXPECT_EQ(Input::GetAxisRaw("Unknown axis"), 0);
}

TEST_F(InputTest, SecondFingerIsATouchButNotTheMouse) {
    Input::PressAt({0.1f, 0.1f}, 0);
    Input::PressAt({0.9f, 0.9f}, 1);
    RunFrames(1);
    // A move of 0.1 across a width of 100 is 10 pixels. The mouse follows this finger to 20, 20
    // and ignores the other at 90, 180.
    Input::MoveTo({0.2f, 0.1f}, 0);
    Input::Release(1);
    RunFrames(1);
    ASSERT_EQ(Input::TouchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vec2(10, 0));
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Ended);
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::MousePosition(), Vec2(20, 20));
}

TEST_F(InputTest, LosingFocusPausesAndClosingTheWindowQuits) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0);
    WindowEvents::Attach();
    // Held down so that losing focus has a touch to cancel.
    Input::PressAt({0.5f, 0.5f});
    RunFrames(1);
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    // SDL copies the event into its queue, so the same struct can be changed and pushed again.
    SDL_PushEvent(&event);
    RunFrames(1);
    EXPECT_TRUE(Frame::Paused());
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);  // The finger is lifted by the system.
    event.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    SDL_PushEvent(&event);
    // Window events must be read even while paused, or the regained focus would go unnoticed.
    RunFrames(1);
    EXPECT_FALSE(Frame::Paused());

    // SDL_Event is a union: without clearing, bytes of the window event would show up in the key
    // fields.
    event = {};
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = SDLK_AC_BACK;  // A phone's back key is Escape.
    SDL_PushEvent(&event);
    RunFrames(1);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));

    ASSERT_TRUE(Frame::Running());
    event = {};
    event.type = SDL_QUIT;
    SDL_PushEvent(&event);
    RunFrames(1);
    EXPECT_FALSE(Frame::Running());
}

}  // namespace
}  // namespace Engine::Testing
