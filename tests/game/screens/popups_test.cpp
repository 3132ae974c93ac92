// The message box, the button countdown, the stage bar, the confetti and the floating label.

#include <gtest/gtest.h>

#include <string>

#include "engine/render/texture.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/selectable.hpp"
#include "engine/ui/text.hpp"
#include "game/bindings/qs_plugins_binding.hpp"
#include "game/flow/remote_value.hpp"
#include "game/screens/animated_object.hpp"
#include "game/screens/board_anim.hpp"
#include "game/screens/board_manager.hpp"
#include "game/screens/get_button_delay.hpp"
#include "game/screens/gui_rect_anim.hpp"
#include "game/screens/hit_point_anim.hpp"
#include "game/screens/level_variant_bar.hpp"
#include "game/screens/question_popup.hpp"
#include "game/screens/unlock_car_notification.hpp"
#include "game/screens/window_confetti.hpp"
#include "tests/engine/ui/ui_test.hpp"

namespace {

using Engine::SceneObject;

// Adds nothing to the base; it only gives these tests a suite name of their own.
class PopupsTest : public Engine::Testing::UiTest {};

TEST_F(PopupsTest, AMessageBoxShowsOnceInCapitalsAndItsOkRunsBeforeItCloses) {
    QuestionPopup* popup = nullptr;
    Engine::Text* message = nullptr;
    SceneObject* ok = nullptr;
    SceneObject* cancel = nullptr;
    StartCanvas([&] {
        auto& rect = Box("Popup", {0.5f, 0.5f}, {}, {400, 300});
        message = &Box("Message", {0.5f, 0.5f}, {}, {300, 100}, &rect.object()).object().AddComponent<Engine::Text>();
        ok = &Box("Ok", {0.5f, 0.5f}, {0, -100}, {100, 50}, &rect.object()).object();
        ok->AddComponent<Engine::Image>();
        ok->AddComponent<Engine::Button>();
        cancel = &Box("Cancel", {0.5f, 0.5f}, {0, -160}, {100, 50}, &rect.object()).object();
        // Added after its children, so the message and both buttons exist when they are handed to
        // it.
        popup = &rect.object().AddComponent<QuestionPopup>();
        popup->messageText = *message;
        popup->buttonOkContent = *ok;
        popup->buttonCancelContent = *cancel;
        popup->useUpperCase = true;
    });
    RunFrames(1);
    // The box was built switched on and puts itself away when it starts.
    EXPECT_FALSE(popup->object().ActiveSelf());

    int oks = 0;
    // The OK callback asks for another box while this one is still closing, to check that a nested
    // request neither replaces the text nor keeps the box up.
    popup->ShowPopup(
        "Sorry", "No video at the moment", "Ok", "",
        [&] {
            ++oks;
            popup->ShowPopup("Again", "dropped", "Ok", "", nullptr, nullptr);
        },
        nullptr);
    // The second request is dropped, not queued: the message read below is still that of the
    // first.
    popup->ShowPopup("Second", "dropped while up", "Ok");
    EXPECT_TRUE(QuestionPopup::IsShowed);
    EXPECT_EQ(message->GetText(), "NO VIDEO AT THE MOMENT");
    EXPECT_TRUE(ok->ActiveSelf());
    EXPECT_FALSE(cancel->ActiveSelf()) << "no cancel callback, no cancel button";

    // The callback runs while the box still counts as shown, and the flag is cleared after it.
    // That order is what makes the nested ShowPopup() a dropped one.
    popup->ClickedOk();
    EXPECT_EQ(oks, 1);
    EXPECT_FALSE(QuestionPopup::IsShowed) << "a box asked for inside the OK callback is dropped";
    // The flag falls at once, but the object goes off only when the closing has played out.
    RunSeconds(3);
    EXPECT_FALSE(popup->object().ActiveSelf());
}

TEST_F(PopupsTest, TheGetButtonCountsDownTheRemoteDelay) {
    QSPluginsBinding::IsReady = true;
    QSPluginsBinding::isInReview = false;
    // Remote values arrive as text and must be in place before the button comes up, because the
    // delay is taken over at that moment.
    Utils::RemoteValue::RemoteConfigFetchedSuccess({{"_GAME_END_GET_BUTTON_DELAY", "3"}});
    GetButtonDelay* delay = nullptr;
    Engine::Text* timer = nullptr;
    SceneObject* button = nullptr;
    StartCanvas([&] {
        button = &Box("Get", {0.5f, 0.5f}, {}, {200, 80}).object();
        // Kept off while it is being built, so that the countdown does not begin before its
        // content and timer are assigned. Switching it on later is what starts it.
        button->SetActive(false);
        button->AddComponent<Engine::Image>();
        button->AddComponent<Engine::Button>();
        auto& content = Box("Countdown", {0.5f, 0.5f}, {}, {50, 50}, button).object();
        timer = &content.AddComponent<Engine::Text>();
        delay = &button->AddComponent<GetButtonDelay>();
        delay->content = content;
        delay->timer = *timer;
    });
    button->SetActive(true);
    auto* pressable = button->GetComponent<Engine::Button>();
    EXPECT_EQ(delay->BUTTON_DELAY, 3);
    EXPECT_EQ(timer->GetText(), "3");
    EXPECT_FALSE(pressable->IsInteractable());
    // The readings are taken at 0.3, 1.3, 2.3 and 3.3 s after the button came up; the last lies
    // just past the 3.25 s at which it can be pressed.
    RunSeconds(0.3);
    EXPECT_EQ(timer->GetText(), "3");
    RunSeconds(1);
    EXPECT_EQ(timer->GetText(), "2");
    RunSeconds(1);
    EXPECT_EQ(timer->GetText(), "1");
    EXPECT_FALSE(pressable->IsInteractable());
    RunSeconds(1);
    EXPECT_TRUE(pressable->IsInteractable()) << "3.25 s after it came up";
}

TEST_F(PopupsTest, TheStageBarHoldsTheLastStageBackUntilTheLevelIsDone) {
    LevelVariantBar* bar = nullptr;
    StartCanvas([&] {
        bar = &SceneObject::Create("Bar").AddComponent<LevelVariantBar>();
        // Four stages, so the indices run from 0 to 3 and the last stage is 3.
        for (int i = 0; i < 4; ++i) {
            bar->targetAnims.emplace_back(SceneObject::Create("Stage", &bar->object()).AddComponent<AnimatedObject>());
        }
    });
    struct Case {
        bool done;
        float progress;
        int played;
    };
    // The last two rows differ only in done: at full progress an unfinished level stays at stage 2
    // and a finished one reaches 3. One bar serves all rows, so Init() must not depend on what an
    // earlier call left behind.
    for (const auto& c : {Case{false, 0.6f, 2}, Case{false, 1.0f, 2}, Case{true, 1.0f, 3}}) {
        SCOPED_TRACE(c.progress);
        bar->Init(c.done, c.progress);
        EXPECT_EQ(bar->currentVariantIndex, c.played);
    }
}

TEST_F(PopupsTest, ConfettiFallsFromAFixedPoolForItsDurationOnly) {
    Window_Confetti* confetti = nullptr;
    StartCanvas([&] {
        auto& rect = Box("Confetti", {0.5f, 0.5f}, {}, {540, 960});
        auto& piece = Box("Piece", {0.5f, 0.5f}, {}, {10, 16}, &rect.object());
        piece.object().AddComponent<Engine::Image>();
        confetti = &rect.object().AddComponent<Window_Confetti>();
        confetti->pfConfetti = piece.object().GetComponent<Engine::Image>();
        // Small enough to be used up within the first 0.3 s, so the test can see that spawning
        // stops at the pool's size.
        confetti->SPAWN_COUNT_MAX = 20;
    });
    confetti->Show(0.5f);
    confetti->Show(10);  // Ignored while it emits.
    RunSeconds(0.3);
    EXPECT_EQ(confetti->UsedCount(), 20) << "the pool is spent and spawning waits";
    // Now 0.6 s in, past the first show's 0.5 s. Had the second call counted, emission would go on
    // for 10 s.
    RunSeconds(0.3);
    EXPECT_FALSE(confetti->enableEmission) << "the second show did not extend the first";
    // Long enough for the last pieces to fall and go back to the pool. With none in use the
    // component switches itself off.
    RunSeconds(6);
    EXPECT_EQ(confetti->UsedCount(), 0);
    EXPECT_FALSE(confetti->Enabled());
}

TEST_F(PopupsTest, AFloatingLabelShownAgainRestartsAtFullColour) {
    HitPointAnim* label = nullptr;
    StartCanvas([&] {
        auto& rect = Box("Plus", {0.5f, 0.5f}, {}, {100, 40});
        rect.object().AddComponent<Engine::Text>().color = Engine::Color::White();
        label = &rect.object().AddComponent<HitPointAnim>();
    });
    label->Show(10, 20, "+50", false, false);
    // Lets the fade begin, so that the next call meets a label that is already partly transparent.
    RunSeconds(0.2);
    EXPECT_LT(label->txt->color.a, 1.0f);
    label->Show(30, 40, "+60", false, false);
    // Read with no frame in between: Show() itself must restore the alpha, or the new text would
    // start out faded.
    EXPECT_FLOAT_EQ(label->txt->color.a, 1.0f);
    EXPECT_EQ(label->txt->GetText(), "+60");
    RunSeconds(1);
    EXPECT_FALSE(label->object().ActiveSelf());
}

}  // namespace

namespace {

TEST_F(PopupsTest, AVehicleBannerHidesOnItsTimerAndATapOnTheMenuOpensTheVehicles) {
    UnlockCarNotification* notice = nullptr;
    BoardManager* boards = nullptr;
    StartCanvas([&] {
        boards = &canvas->object().AddComponent<BoardManager>();
        // One board for each value of the enum, so that ShowBoard() finds an entry for any board
        // it is given.
        for (int i = 0; i < BoardManager::kBoardCount; ++i) {
            boards->boards.emplace_back(Box(("Board" + std::to_string(i)).c_str(), {0.5f, 0.5f}, {}, {540, 960})
                                            .object()
                                            .AddComponent<BoardAnim>());
        }
        auto& banner = Box("Banner", {0.5f, 1}, {0, -100}, {400, 100});
        banner.object().AddComponent<Engine::Image>();
        notice = &banner.object().AddComponent<UnlockCarNotification>();
        notice->notificationAnim = banner.object().AddComponent<GuiRectAnim>();
        notice->notificationImage = banner.object().GetComponent<Engine::Image>();
    });
    RunFrames(1);
    // The sprite keeps a pointer to this texture, so the texture has to outlive the uses of the
    // sprite below. Its pixels play no part.
    Engine::Texture2D picture(4, 4);
    const Engine::Sprite sprite{&picture};
    // The first argument is the time on screen, here 3 s, and the second the vehicle's number,
    // which the next checks read back.
    notice->ShowNotification(3, 2, sprite, false);
    EXPECT_TRUE(notice->notificationAnim->show);
    EXPECT_EQ(notice->currentUnlockedCarID, 2);
    RunSeconds(3.1);
    EXPECT_FALSE(notice->notificationAnim->show) << "gone after 3 s of game time";

    // The tap is tried from the menu, the board from which it leads to the vehicles.
    boards->ShowBoard(BoardManager::Board::playMenu);
    notice->ShowNotification(0, 2, sprite, false);
    notice->NotificationClicked();
    EXPECT_EQ(boards->CurrentBoard(), BoardManager::Board::carSelect);

    // The default sprite has no texture, and the banner must stay down rather than come up with an
    // empty frame.
    notice->ShowNotification(0, 2, Engine::Sprite{}, false);
    EXPECT_FALSE(notice->notificationAnim->show) << "no picture, no notice";
}

}  // namespace
