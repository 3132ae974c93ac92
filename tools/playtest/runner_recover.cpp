// The way back from wherever the game was left: the menu, then a run to its result page, as a player who knows
// only the buttons on the screen would find them.

#include <fmt/core.h>

#include <algorithm>
#include <cmath>
#include <span>
#include <utility>

#include "engine/core/time.hpp"
#include "engine/render/texture.hpp"
#include "engine/scene/scene.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/text.hpp"
#include "tools/playtest/runner.hpp"
#include "tools/playtest/short_ramp.hpp"

namespace Playtest {
namespace {

constexpr double kFrameSeconds = 1.0 / 60.0;
constexpr double kRunHoldSeconds = 8;     ///< One hold of a run: long enough for a jump, short of a dive.
constexpr double kRunLetGoSeconds = 1.5;  ///< Between holds, so that a tap-to-take-off game takes off again.
constexpr double kAdSeconds = 6;          ///< A test ad's countdown and a little: closed then, it pays.

/// The menu's ways into a run (the bonus level's menu is the slingshot game's own); the delivery games' run is the
/// throttle held, and the clinic's treatment starts with its first tool, the one a video does not free.
constexpr const char* kThrottle = "PlayMenu/Throttle/Hold";
/// The drawing panel's GO, the drawn-ramp game's one way into a run, and the button that lays the prepared line,
/// without which an emptied panel starts nothing.
constexpr const char* kDrawGo = "PlayMenu/Tablet/Go";
constexpr const char* kDrawPrepared = "PlayMenu/Tablet/Tools/Restore";
constexpr const char* kDrawClear = "PlayMenu/Tablet/Tools/Clear";
constexpr std::initializer_list<const char*> kStartButtons = {"PlayMenu/PreRun/TapToPlay", "PlayMenu/Play", kDrawGo,
                                                              kThrottle, "LiveOpsPlayMenu/TapToPlay",
                                                              "PlayMenu/PreRun/Tools/Tool1"};
/// What a finished run shows.
constexpr std::initializer_list<const char*> kResultShown = {"ResultPage/Continue", "ResultPage/Video",
                                                             "ResultPage/Get", "ResultPage/NextLevel",
                                                             "LiveOpsResultPage/Continue", "LiveOpsResultPage/Get",
                                                             "Result/Card/Get", "Result/Card/GetInReview",
                                                             "Result/Card/Continue"};
/// Buttons that move on or close what is up, the most particular first; never one that plays a video.
constexpr std::initializer_list<const char*> kDismissButtons = {
    "TestAdClose",
    "DisplayAppPanel/Content/Close",  // The game's own promoted picture or video, once its countdown is over.
    "ConsentAccept",
    "CharacterFirstChoose/Panel/Play",
    "ResultPage/Continue",
    "ResultPage/NextLevel",
    "ResultPage/Get",
    "LiveOpsResultPage/Continue",
    "LiveOpsResultPage/Get",
    "Result/Card/Continue",
    "Result/Card/Get",
    "Result/Card/GetInReview",  // The delivery games' collect button while the store reviews the game.
    "Tutorial/Card/Button",
    "Tutorial/Card/Close",  // A delivery tip with no button of its own, which waits for what it points at.
    "Tutorial/Card/Skip",   // The delivery tips about detaching railcars.
    "OfflineEarnings/Panel/Get",
    "MessageBox/Panel/Ok",
    "FortuneWheel/Panel/Claim/Card/Claim",
    "FortuneWheel/Panel/Buttons/Close",
    "MysteryBoxPopup/Panel/Claim",
    "CoinsStore/TopBar/Close",
    "Settings/Back",
    "Languages/Back",
    "LevelSelect/Back",
    "LevelsBoard/Card/Close",  // The delivery games' level board and daily wheel.
    "Wheel/Card/Exit",
    "Wheel/Card/Won/Close",  // The daily wheel's card of what a spin won, which holds the clock until it is closed.
    "Ok",
    "Later",
    "No",
    "Cancel",
    "PlayMenu/Upgrades/Engine",  // The upgrade tutorial covers all but the upgrade it asks for.
    "PlayMenu/Upgrades/Boost",
    "PlayMenu/Upgrades/Earnings"};
/// The upgrade tutorial's arrows and the upgrades they point at.
constexpr std::pair<const char*, const char*> kTutorialArrows[] = {
    {"Tutorial/EngineArrow", "PlayMenu/Upgrades/Engine"}, {"Tutorial/BoostArrow", "PlayMenu/Upgrades/Boost"}};
/// A slingshot's band waiting for its pull: the hint asks to pull back and let go. Once a shot is away, the
/// slingshot board shows its skip until the next car is on the band.
constexpr const char* kPullHint = "GamePlayLO/HUD/Pull Hint";
constexpr const char* kShotAway = "GamePlayLO/HUD/Skip";
/// The pull, in fractions of the screen: pressed mid-screen, drawn back and down, held a moment, let go.
constexpr Engine::Vec2 kPullFrom{0.5f, 0.5f};
constexpr Engine::Vec2 kPullTo{0.25f, 0.38f};
constexpr double kPullSeconds = 0.5;
constexpr double kShotSeconds = 6;  ///< A shot's flight and landing, before the next car is on the band.
/// A delivery train that has no railcar for a cargo the level asks for (the cargo panel's missing mark) and a
/// wallet short of one (the upgrade greyed out). The fleet board puts the railcars owned into the train; when that
/// is not enough, it takes them all out, and the level board leads to the first level, whose start tops the
/// wallet up to a railcar's price when the train is its engine alone. The start has the upgrades up after about
/// ten seconds.
constexpr const char* kRailcarShort = "PlayMenu/Upgrades/Railcar/Inactive";
constexpr const char* kCargoMissing = "PlayMenu/Cargo/Panel/Missing";
constexpr const char* kFleet = "PlayMenu/Side/Fleet";
/// What closes a board that covers the side buttons, without buying or playing anything.
constexpr std::initializer_list<const char*> kBoardsOverTheSide = {"LevelsBoard/Card/Close", "Fleet/Card/Cancel",
                                                                   "Railcars/Card/Cancel", "Wheel/Card/Exit"};
constexpr int kRailcarSlots = 4;
constexpr std::initializer_list<const char*> kPutIn = {"Fleet/Card/Rows/Row2/Add", "Fleet/Card/Rows/Row3/Add",
                                                       "Fleet/Card/Rows/Row4/Add", "Fleet/Card/Rows/Row5/Add"};
constexpr std::initializer_list<const char*> kTakeOut = {"Fleet/Card/Rows/Row2/Dec", "Fleet/Card/Rows/Row3/Dec",
                                                         "Fleet/Card/Rows/Row4/Dec", "Fleet/Card/Rows/Row5/Dec"};
constexpr int kMostRowTaps = 24;
constexpr const char* kLevelBoard = "PlayMenu/Side/Levels";
constexpr const char* kFirstLevel = "LevelsBoard/Card/Level1";
constexpr double kFirstLevelStartSeconds = 12;
constexpr int kFirstLevelStarts = 2;
/// A button tapped this many times in a row without the way back opening is passed over once.
constexpr int kFruitlessTaps = 2;

/// What is up on the canvas, two levels down: the boards and popups that are active.
std::string ActiveOnCanvas() {
    std::string active;
    for (Engine::Scene* scene : Engine::Scenes::Loaded()) {
        for (Engine::SceneObject* root : scene->Roots()) {
            if (root->Name() != "Canvas" || !root->ActiveInHierarchy()) {
                continue;
            }
            for (size_t i = 0; i < root->ChildCount(); ++i) {
                const auto& child = root->Child(i);
                if (!child.ActiveInHierarchy()) {
                    continue;
                }
                active += " " + child.Name();
                std::string inner;
                for (size_t j = 0; j < child.ChildCount(); ++j) {
                    if (child.Child(j).ActiveInHierarchy()) {
                        inner += (inner.empty() ? "" : ",") + child.Child(j).Name();
                    }
                }
                active += inner.empty() ? "" : "(" + inner + ")";
            }
        }
    }
    return active;
}

/// The delivery upgrade whose price reads "FREE", which the tip that stopped the clock waits for; null when none.
const char* FreeDeliveryUpgrade() {
    static const char* const kUpgrades[] = {"PlayMenu/Upgrades/Engine", "PlayMenu/Upgrades/Railcar",
                                            "PlayMenu/Upgrades/Income"};
    const auto* canvas = Engine::SceneObject::FindNamed("Canvas");
    for (const char* upgrade : kUpgrades) {
        const auto* price = canvas ? canvas->Find(fmt::format("Boards/{}/Price/Value", upgrade)) : nullptr;
        const auto* text = price && price->ActiveInHierarchy() ? price->GetComponent<Engine::Text>() : nullptr;
        if (text && text->text == "FREE") {
            return upgrade;
        }
    }
    return nullptr;
}

/// True when two images show one picture. Each image may draw its picture at a width of its own, so the same
/// picture on a small cargo panel and on a board slot can be two textures: read from one file, they carry its name.
bool SamePicture(const Engine::Image& a, const Engine::Image& b) {
    const auto* textureA = a.sprite.texture;
    const auto* textureB = b.sprite.texture;
    if (textureA == textureB) {
        return textureA != nullptr;
    }
    return textureA && textureB && !textureA->Name().empty() && textureA->Name() == textureB->Name();
}

/// The railcar board's buy button for the railcar that a cargo panel with the missing mark shows, matched by its
/// picture as a player would; empty when no panel misses one or no slot shows it.
std::string BuyForMissingCargo() {
    for (const auto* missing : Engine::EventSystem::FindByNameOrPath(kCargoMissing)) {
        const auto* railcar = missing->ActiveInHierarchy() && missing->Parent() ? missing->Parent()->Find("Railcar")
                                                                                 : nullptr;
        const auto* wanted = railcar ? railcar->GetComponent<Engine::Image>() : nullptr;
        if (!wanted || !wanted->sprite.texture) {
            continue;
        }
        for (int slot = 1; slot <= kRailcarSlots; ++slot) {
            const std::string path = fmt::format("Railcars/Card/Slots/Slot{}", slot);
            for (const auto* picture : Engine::EventSystem::FindByNameOrPath(path + "/Picture/Image")) {
                const auto* image = picture->GetComponent<Engine::Image>();
                if (image && SamePicture(*image, *wanted)) {
                    return path + "/Buy";
                }
            }
        }
    }
    return {};
}

}  // namespace

bool Runner::AnyShown(std::initializer_list<const char*> names) {
    for (const char* name : names) {
        if (driver_.IsShown(name)) {
            return true;
        }
    }
    return false;
}

bool Runner::AnyTappable(std::initializer_list<const char*> names) {
    std::string whyNot;
    for (const char* name : names) {
        if (driver_.TapPoint(name, whyNot)) {
            return true;
        }
    }
    return false;
}

const char* Runner::TapFirstShown(std::initializer_list<const char*> names) {
    for (const char* name : names) {
        std::string whyNot;
        if (const auto point = driver_.TapPoint(name, whyNot)) {
            driver_.Press(*point);
            Frame();
            driver_.Release();
            Frame();
            return name;
        }
    }
    return nullptr;
}

void Runner::Recover(const Command& command) {
    const int64_t deadline = frames_ + static_cast<int64_t>(std::ceil(command.number / kFrameSeconds));
    const auto check = [&](const char* stage) {
        if (frames_ < deadline) {
            return;
        }
        std::string shown;
        for (const auto* names : {&kStartButtons, &kResultShown, &kDismissButtons}) {
            for (const char* name : *names) {
                std::string whyNot;
                if (driver_.IsShown(name)) {
                    shown += fmt::format(" '{}'{}", name, driver_.TapPoint(name, whyNot) ? "" : " (" + whyNot + ")");
                }
            }
        }
        for (const auto& path : driver_.ButtonPaths()) {
            shown += fmt::format(" [{}]", path);
        }
        std::string ignored;
        const bool pictured = driver_.WriteShot("dead_end.png", ignored);
        Fail(command, fmt::format("no way {} within {} s: a dead end; shown:{}; on the canvas:{}; time scale {}{}",
                                  stage, command.number, shown.empty() ? " none of the known buttons" : shown,
                                  ActiveOnCanvas(), Engine::Time::Scale(), pictured ? " (see dead_end.png)" : ""));
    };
    // Holds the screen (or the throttle, where there is one) until a result page comes up or the time is over;
    // true when it came. A slingshot's band is pulled back and let go instead.
    const auto holdUntilResult = [&](double seconds) {
        const bool pull = driver_.IsShown(kPullHint);
        if (!pull && driver_.IsShown(kShotAway)) {
            // A shot is in the air: the next car comes to the band when it lands.
            for (int64_t i = 0; i < static_cast<int64_t>(seconds / kFrameSeconds); ++i) {
                Frame();
                if (AnyShown(kResultShown) || driver_.IsShown(kPullHint)) {
                    break;
                }
            }
            return AnyShown(kResultShown);
        }
        if (pull) {
            driver_.Press(kPullFrom);
            Frame();
            driver_.Move((kPullFrom + kPullTo) * 0.5f);
            RunFor(0.2);
            driver_.Move(kPullTo);
            RunFor(kPullSeconds);
            driver_.Release();
            for (int64_t i = 0; i < static_cast<int64_t>(kShotSeconds / kFrameSeconds); ++i) {
                Frame();
                if (AnyShown(kResultShown)) {
                    break;
                }
            }
            return AnyShown(kResultShown);
        }
        std::string whyNot;
        driver_.Press(driver_.TapPoint(kThrottle, whyNot).value_or(Engine::Vec2{0.5f, 0.4f}));
        for (int64_t i = 0; i < static_cast<int64_t>(seconds / kFrameSeconds); ++i) {
            Frame();
            if (AnyShown(kResultShown)) {
                break;
            }
        }
        driver_.Release();
        Frame();
        return AnyShown(kResultShown);
    };

    // Taps what closes or moves on, passing over a button that keeps coming back; true when one was tapped.
    const char* lastTapped = nullptr;
    int sameTaps = 0;
    bool runStarted = false;  ///< The upgrade tutorial's last upgrade started a run, which is played from here on.
    const auto dismiss = [&] {
        if (driver_.IsShown("TestAdClose")) {
            RunFor(kAdSeconds);
        }
        // The upgrade tutorial points an arrow at each upgrade still to buy and starts the run once both are
        // bought; under its cover the upgrades stay tappable, and another level of one bought is not what it asks.
        for (const auto& [arrow, upgrade] : kTutorialArrows) {
            if (driver_.IsShown(arrow) && TapFirstShown({upgrade})) {
                RunFor(1);
                runStarted = std::none_of(std::begin(kTutorialArrows), std::end(kTutorialArrows),
                                          [&](const auto& pointed) { return driver_.IsShown(pointed.first); });
                return true;
            }
        }
        const char* tapped = sameTaps < kFruitlessTaps ? TapFirstShown(kDismissButtons) : nullptr;
        sameTaps = !tapped ? 0 : tapped == lastTapped ? sameTaps + 1 : 1;
        lastTapped = tapped;
        if (tapped) {
            RunFor(1);
        }
        return tapped != nullptr;
    };

    driver_.Release();
    Frame();

    // Back to the menu: close what is up, press back, and end a run that is under way by holding on.
    int fruitless = 0;
    while ((!AnyTappable(kStartButtons) || AnyShown(kResultShown)) && !runStarted) {
        check("back to the menu");
        if (dismiss()) {
            continue;
        }
        switch (fruitless++ % 3) {
            case 0:
                driver_.Key("Escape");
                RunFor(1);
                break;
            case 1:
                holdUntilResult(kRunHoldSeconds);
                break;
            default:
                RunFor(2);  // A popup on its way in, or a countdown before its close button works.
        }
    }

    // A run from the menu to its result page. A delivery train loads only into a railcar: one is bought first,
    // as the first level's tutorial has the player do, and again after a hold that came to nothing, since the
    // coins for it may have come only with the tutorial's gift. A train left with no railcar for the level's cargo
    // and no coins for one takes in the railcars owned, or else starts the first level again with its engine
    // alone, a few times at most.
    int firstLevelStarts = 0;
    const auto shortOfARailcar = [&] {
        return AnyTappable({kThrottle}) && driver_.IsShown(kRailcarShort) && driver_.IsShown(kCargoMissing);
    };
    const auto stuckForARailcar = [&] { return shortOfARailcar() && AnyTappable({kFleet}); };
    const auto composeTrain = [&](std::initializer_list<const char*> rowButtons) {
        TapFirstShown({kFleet});
        RunFor(1);
        for (int i = 0; i < kMostRowTaps && TapFirstShown(rowButtons); ++i) {
        }
        TapFirstShown({"Fleet/Card/Apply", "Fleet/Card/Cancel"});
        RunFor(1);
    };
    const auto buyRailcar = [&] {
        // A board left up over the side buttons hides the fleet and the level board; the throttle beside it still
        // takes a press, so the way back to the menu stopped there. It is closed first.
        if (shortOfARailcar() && !AnyTappable({kFleet}) && TapFirstShown(kBoardsOverTheSide)) {
            RunFor(1);
        }
        if (stuckForARailcar()) {
            composeTrain(kPutIn);
        }
        if (stuckForARailcar() && firstLevelStarts < kFirstLevelStarts && AnyTappable({kLevelBoard})) {
            ++firstLevelStarts;
            composeTrain(kTakeOut);
            TapFirstShown({kLevelBoard});
            RunFor(1);
            TapFirstShown({kFirstLevel});
            RunFor(kFirstLevelStartSeconds);
            // A first level whose orders were filled before is found complete at once: its board leads on to the
            // next level, where the coins it gave buy the railcar that level asks for.
            if (TapFirstShown({"Tutorial/Card/Button"})) {
                RunFor(kFirstLevelStartSeconds);
            }
        }
        if (AnyTappable({kThrottle}) && TapFirstShown({"PlayMenu/Upgrades/Railcar"})) {
            RunFor(1);
            // The railcar the missing cargo asks for, else the first one offered.
            const std::string wanted = BuyForMissingCargo();
            TapFirstShown({wanted.empty() ? "Railcars/Card/Slots/Slot2/Buy" : wanted.c_str(),
                           "Railcars/Card/Slots/Slot2/Buy", "Railcars/Card/Slots/Slot1/Buy"});
            RunFor(1);
            TapFirstShown({"Railcars/Card/Cancel"});
            RunFor(1);
        }
    };
    // Draws the short ramp on a cleared panel, a segment every few frames as a finger would.
    const auto drawShortRamp = [&] {
        RunFor(0.5);
        driver_.Press(kShortRamp[0]);
        RunFor(0.1);
        for (const auto point : std::span(kShortRamp).subspan(1)) {
            driver_.Move(point);
            RunFor(0.05);
        }
        RunFor(0.2);
        driver_.Release();
        RunFor(0.5);
    };
    int drawnMisses = 0;  ///< Runs from the drawing panel that ended without a result page.
    RunFor(1);
    buyRailcar();
    while (!AnyShown(kResultShown)) {
        check("through a run to its result page");
        // A delivery game keeps its throttle up under a tip that has stopped the clock: the tip goes first, by
        // the free upgrade it offers or by what closes it.
        if (Engine::Time::Scale() == 0) {
            if (const char* free = FreeDeliveryUpgrade(); free && TapFirstShown({free})) {
                RunFor(1);
                continue;
            }
            if (AnyTappable({kThrottle}) && dismiss()) {
                continue;
            }
        }
        // A level found complete as the game comes back offers the next one over the throttle.
        if (AnyTappable({kThrottle}) && TapFirstShown({"Tutorial/Card/Button"})) {
            RunFor(1);
            continue;
        }
        // A panel that the monkey emptied starts nothing until it holds a line: the prepared one, and after a run
        // that the prepared line ended without a result page, the short ramp drawn in its place.
        if (AnyTappable({kDrawGo})) {
            if (drawnMisses % 2 == 0 && TapFirstShown({kDrawPrepared})) {
                RunFor(0.5);
            } else if (drawnMisses % 2 == 1 && TapFirstShown({kDrawClear})) {
                drawShortRamp();
            }
        }
        const char* started = TapFirstShown(kStartButtons);
        if (started) {
            RunFor(0.5);
            TapFirstShown({"PlayMenu/PreRun/TapToPlay"});
        } else if (dismiss()) {
            continue;
        }
        if (!holdUntilResult(kRunHoldSeconds)) {
            drawnMisses += started == kDrawGo ? 1 : 0;
            RunFor(kRunLetGoSeconds);
            buyRailcar();
        }
    }
}

}  // namespace Playtest
