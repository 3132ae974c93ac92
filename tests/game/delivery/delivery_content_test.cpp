// What a delivery level or catalogue must hold, checked as its file loads, and the shipped boards that showed
// something other than what the player gets: the railcar board's pictures and the daily wheel's pointer.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/content/content_error.hpp"
#include "engine/content/resources.hpp"
#include "engine/input/input.hpp"
#include "engine/core/store.hpp"
#include "engine/device/device.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/texture.hpp"
#include "engine/scene/loop.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/selectable.hpp"
#include "engine/ui/text.hpp"
#include "framework/core/core.hpp"
#include "framework/localization/label.hpp"
#include "framework/localization/localized_label_controller.hpp"
#include "game/delivery/add_railcar_manager.hpp"
#include "game/delivery/delivery_displays.hpp"
#include "game/delivery/delivery_ui.hpp"
#include "game/delivery/train_chest.hpp"
#include "game/delivery/train_coins_manager.hpp"
#include "game/delivery/train_game_manager.hpp"
#include "game/delivery/train_game_tutorial.hpp"
#include "game/delivery/train_result_page.hpp"
#include "game/delivery/train_upgrades_manager.hpp"
#include "game/economy/rewards/spin_the_train.hpp"
#include "game/flow/multi_project_type_config.hpp"
#include "game/presentation/cameras/camera_mirror.hpp"
#include "game/screens/gui_rect_anim.hpp"
#include "game/screens/ui_picture.hpp"
#include "tests/game/screens/shipped_screens_fixture.hpp"
#include "tests/support/engine_test.hpp"

namespace {

namespace fs = std::filesystem;

/// A content folder of the test's own, for the Amberlo build, with a route clip "Route/Anim".
class DeliveryLevelFileTest : public Engine::Testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        root = fs::temp_directory_path() / ("vantorel-delivery-" + std::to_string(getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "Core");
        fs::create_directories(root / "Route");
        std::ofstream(root / "Core" / "config.json") << R"({"servicesFacade": {"initializeCoreAutomatically": false}})";
        std::ofstream(root / "MultiProjectTypeConfig.yaml") << "MultiProjectTypeConfig: {projectType: Amberlo}\n";
        std::ofstream(root / "Route" / "Anim.yaml")
            << "AnimationClip:\n  length: 4\n  wrapMode: Loop\n  curves:\n"
               "    - {path: \"\", property: localPosition.x, curve: {keys: [{time: 0, value: 0}, {time: 4, value: 40}]}}\n";
        Engine::Resources::SetRoot(root);
        Engine::Resources::ClearCache();
        MultiProject::MultiProjectTypeConfig::ForgetInstance();
        StartWithScene("Delivery");
    }
    void TearDown() override {
        fs::remove_all(root);
        EngineTest::TearDown();
    }

    /// Writes `text` as the template `name` and builds it: the content error's text, or empty when it loaded.
    std::string Load(const std::string& name, const std::string& text) {
        std::ofstream(root / (name + ".yaml")) << text;
        Engine::Resources::ClearCache();
        try {
            Engine::Resources::LoadTemplate(name)->Instantiate();
        } catch (const Engine::ContentError& error) {
            return error.what();
        }
        return {};
    }

    fs::path root;
};

/// A level as the level files write one: a marker with the route clip, the train, and two stops.
std::string LevelFile(const std::string& marker, const std::string& train, const std::string& mine,
                      const std::string& yard, const std::string& yardName = "Yard") {
    return "name: World\n"
           "children:\n"
           "  - name: Route\n"
           "    children:\n"
           "      - name: Marker\n"
           "        components:\n"
           "          - " + marker + "\n"
           "  - name: Train\n"
           "    components:\n"
           "      - " + train + "\n"
           "  - name: Mine\n"
           "    components:\n"
           "      - " + mine + "\n"
           "  - name: " + yardName + "\n"
           "    components:\n"
           "      - " + yard + "\n";
}

TEST_F(DeliveryLevelFileTest, ALevelWithNoRouteClipOrWithStopsThatCannotBeServedFailsToLoadNamingItsFileAndLine) {
    const std::string marker = "AnimationPlayer: {clip: Route/Anim, playAutomatically: false}";
    const std::string train = "TrainContainer: {MAIN_TRAIN: true, createTrainOnStart: false, railcarAnimationTemplate: {ref: Route/Marker}}";
    const std::string mine = "TrainStopTrigger: {railcarsCapacity: 1, loadAnimation: true}";
    const std::string yard = "TrainStopTrigger: {railcarsCapacity: 2}";
    struct Case {
        const char* what;
        std::string file;
        std::string fault;  ///< Empty: the level loads.
    };
    const Case cases[] = {
        {"a sound level", LevelFile(marker, train, mine, yard), ""},
        {"a marker without its clip", LevelFile("AnimationPlayer: {playAutomatically: false}", train, mine, yard),
         "World.yaml:10: TrainContainer: its route marker 'Marker' has no route clip \"Anim\""},
        {"no marker", LevelFile(marker, "TrainContainer: {MAIN_TRAIN: true, createTrainOnStart: false}", mine, yard),
         "World.yaml:10: TrainContainer: railcarAnimationTemplate names no route marker"},
        {"an unloading stop that takes nothing", LevelFile(marker, train, mine, "TrainStopTrigger: {railcarsCapacity: 0}"),
         "World.yaml:16: TrainStopTrigger: railcarsCapacity is 0"},
        {"a loading stop left at the default", LevelFile(marker, train, "TrainStopTrigger: {loadAnimation: true}", yard),
         "World.yaml:13: TrainStopTrigger: railcarsCapacity is 0"},
        {"two stops of one name", LevelFile(marker, train, mine, yard, "Mine"), "two stops are named 'Mine'"},
    };
    for (const auto& c : cases) {
        const std::string error = Load("World", c.file);
        if (c.fault.empty()) {
            EXPECT_EQ(error, "") << c.what;
        } else {
            EXPECT_NE(error.find(c.fault), std::string::npos) << c.what << ": " << error;
        }
        if (auto* world = Engine::SceneObject::FindNamed("World")) {
            Engine::DestroyNow(*world);
        }
    }
}

TEST_F(DeliveryLevelFileTest, ACatalogueWhoseLeadIsNoLocomotiveOrWhoseTemplateIsAnotherRailcarFailsToLoad) {
    const auto catalogue = [](const std::string& entries, const std::string& loco) {
        return "name: Delivery\n"
               "components:\n"
               "  - TrainGameManager: {RAILCARS_USED_IN_THIS_GAME: [" + entries + "]}\n"
               "children:\n"
               "  - name: Catalogue\n"
               "    active: false\n"
               "    children:\n"
               "      - {name: Loco, components: [RailcarController: {railcarType: " + loco + "}]}\n"
               "      - {name: Hopper, components: [RailcarController: {railcarType: hopper}]}\n";
    };
    const std::string loco = "{template_: {ref: Catalogue/Loco}, type: locomotive}";
    const std::string hopper = "{template_: {ref: Catalogue/Hopper}, type: hopper}";
    struct Case {
        const char* what;
        std::string file;
        std::string fault;
    };
    const Case cases[] = {
        {"a locomotive and a hopper", catalogue(loco + ", " + hopper, "locomotive"), ""},
        {"the lead built as a hopper", catalogue(loco + ", " + hopper, "hopper"),
         "Delivery.yaml:3: TrainGameManager: the catalogue's locomotive is built from 'Loco', a hopper"},
        {"no locomotive at all", catalogue(hopper, "locomotive"), "the catalogue has no locomotive to lead the train"},
        {"an entry with no template", catalogue(loco + ", {type: flatcar}", "locomotive"),
         "the catalogue's flatcar has no railcar template"},
    };
    for (const auto& c : cases) {
        const std::string error = Load("Delivery", c.file);
        if (c.fault.empty()) {
            EXPECT_EQ(error, "") << c.what;
        } else {
            EXPECT_NE(error.find(c.fault), std::string::npos) << c.what << ": " << error;
        }
        if (auto* manager = Engine::SceneObject::FindNamed("Delivery")) {
            Engine::DestroyNow(*manager);
        }
    }
}

/// The shipped Amberlo, with the stand-ins of the phone's services; the consent question its start asks is
/// answered at the end.
class ShippedAmberloTest : public ShippedScreensTest {
protected:
    void SetUp() override {
        ShippedScreensTest::SetUp();
        UseGame("Amberlo");
        MultiProject::MultiProjectTypeConfig::ForgetInstance();
    }
};

/// The shipped Amberlo from a fresh install, at its first level.
class ShippedDeliveryTest : public ShippedAmberloTest {
protected:
    void SetUp() override {
        ShippedAmberloTest::SetUp();
        Engine::Frame::Start("Main");
        RunSeconds(3);
    }

    /// The boards that write translations of their own, each shown with its words written: the tip's welcome, the
    /// result page's panel and the railcar board with its locked covers.
    void ShowTheBoardsThatWriteTranslations() {
        auto* tutorial = TrainGameTutorial::Instance();
        auto* page = TrainResultPage::Instance();
        auto* railcars = AddRailcarManager::Instance();
        ASSERT_TRUE(tutorial && page && railcars && TrainGameManager::Instance());
        tutorial->ApplyTutorialValues(static_cast<int>(TrainGameTutorial::TutorialStep::welcome));
        tutorial->ShowBoard();
        page->UpdatePanel(0, 1, 2);
        page->resultPageBoardAnim->object().SetActive(true);
        railcars->InitButtons();
        railcars->ShowBoard();
        RunFrames(3);
    }

    static const Engine::Texture* TextureOf(const Engine::SceneObject& object) {
        const auto* image = object.GetComponent<Engine::Image>();
        return image ? image->sprite.texture : nullptr;
    }
    /// Whether `object` shows `picture`, at the width of its own picture component or at the boards' width.
    static bool Shows(const Engine::SceneObject& object, const std::string& picture) {
        const auto* texture = TextureOf(object);
        const auto* own = object.GetComponent<UiPicture>();
        return texture != nullptr && own != nullptr && own->picture == picture &&
               (texture == static_cast<const Engine::Texture*>(UiPicture::Load(picture, own->pixelWidth)) ||
                texture == static_cast<const Engine::Texture*>(UiPicture::Load(picture, Delivery::kPicturePixels)));
    }
};

// The slots' pictures used to be set while the board slept, and its pictures' own defaults (a hopper) replaced
// them as it first woke.
TEST_F(ShippedDeliveryTest, TheRailcarBoardShowsEachSlotsRailcarOnceItWakes) {
    auto* manager = TrainGameManager::Instance();
    auto* board = AddRailcarManager::Instance();
    ASSERT_NE(manager, nullptr);
    ASSERT_NE(board, nullptr);
    board->ShowBoard();
    RunFrames(3);
    const auto& catalogue = manager->RAILCARS_USED_IN_THIS_GAME;
    ASSERT_GE(catalogue.size(), 4u);
    for (size_t i = 1; i < catalogue.size(); ++i) {
        const auto* picture = board->buttonsParent->Child(i).Find("Picture/Image");
        ASSERT_NE(picture, nullptr);
        EXPECT_TRUE(picture->ActiveInHierarchy());
        EXPECT_TRUE(Shows(*picture, catalogue[i].GetSprite())) << catalogue[i].GetName();
    }
}

// The wheel gives the prize of the sector its turn reads; the sector drawn under the pointer at that turn must be
// that one, lit and showing that prize, on a wheel that wakes for the first time. The light is that sector's
// wedge, from the disc's middle out under the pointer: it used to be a square over the prize, half outside it.
TEST_F(ShippedDeliveryTest, TheWheelsPrizeIsTheOneDrawnUnderItsPointer) {
    auto* wheel = SpinTheTrain::Instance();
    ASSERT_NE(wheel, nullptr);
    wheel->ShowBoard();
    RunFrames(3);
    auto* canvas = Engine::SceneObject::FindNamed("Canvas");
    ASSERT_NE(canvas, nullptr);
    const auto* pointer = canvas->Find("Boards/Wheel/Card/Pointer");
    ASSERT_NE(pointer, nullptr);
    const auto* manager = TrainGameManager::Instance();
    wheel->speed = 0;  // Each turn below stands while a frame reads it.
    for (const float turn : {10.0f, 50.0f, 75.0f, 150.0f, 200.0f, 265.0f, 310.0f, 355.0f}) {
        wheel->rotateTrans->SetLocalEulerAngles({0, 0, turn});
        RunFrames(1);
        const int sector = SpinTheTrain::GetPriceIndex(turn);
        size_t nearest = 0;
        float best = 1e9f;
        for (size_t s = 0; s < wheel->priceImages.size(); ++s) {
            const float d = Engine::Vec3::Distance(wheel->priceImages[s]->transform().Position(),
                                                   pointer->transform().Position());
            if (d < best) {
                best = d;
                nearest = s;
            }
        }
        EXPECT_EQ(static_cast<int>(nearest), sector) << "turned " << turn;
        EXPECT_TRUE(wheel->priceImagesHi[nearest]->Enabled()) << "turned " << turn;
        const Engine::Vec3 middle = wheel->rotateTrans->Position();
        const Engine::Vec3 toPointer = (pointer->transform().Position() - middle).Normalized();
        int lit = 0;
        for (const auto& light : wheel->priceImagesHi) {
            if (light->Enabled()) {
                ++lit;
                const auto& wedge = light->transform();
                EXPECT_LT(Engine::Vec3::Distance(wedge.Position(), middle), 1.0f) << "turned " << turn;
                EXPECT_GT(Engine::Vec3::Dot(wedge.Up(), toPointer), std::cos(30.0f * 3.14159265f / 180.0f))
                    << "turned " << turn;
            }
        }
        EXPECT_EQ(lit, 1) << "turned " << turn;
        const int prize = wheel->priceRailcarType[static_cast<size_t>(sector)];
        ASSERT_GE(prize, 0);
        EXPECT_TRUE(Shows(wheel->priceImages[static_cast<size_t>(sector)]->object(),
                          manager->RAILCARS_USED_IN_THIS_GAME[static_cast<size_t>(prize)].GetSprite()))
            << "turned " << turn;
    }
}

// The amount just added stayed under the balance for good ("+$100" over a balance spent long since): it flashes
// with the coins and fades.
TEST_F(ShippedDeliveryTest, TheAmountJustAddedFlashesUnderTheBalanceAndFades) {
    auto* wallet = TrainCoinsManager::Instance();
    ASSERT_NE(wallet, nullptr);
    auto* plus = wallet->addCoinsTextFieldEffect.Get();
    ASSERT_NE(plus, nullptr);
    const auto shown = [plus] { return plus->Enabled() && plus->color.a > 0.05f; };
    wallet->AddCoins(207, false);
    RunFrames(1);
    EXPECT_EQ(plus->GetText(), "+$207");
    EXPECT_TRUE(shown()) << "the amount shows as it is added";
    RunSeconds(3);
    EXPECT_FALSE(shown()) << "and is gone a moment later";
    EXPECT_EQ(wallet->GetCoins(), 207);
    wallet->AddCoins(180, false);
    RunFrames(1);
    EXPECT_EQ(plus->GetText(), "+$180");
    EXPECT_TRUE(shown()) << "the next amount flashes again";
}

// The wallet counted the level's chests but the play menu had nowhere to show the count.
TEST_F(ShippedDeliveryTest, TheChestCounterAppearsWithTheFirstOpenChestAndTicksWhenAllAreOpen) {
    auto* wallet = TrainCoinsManager::Instance();
    ASSERT_NE(wallet, nullptr);
    auto* panel = wallet->chestIndicatorAnim.Get();
    auto* progress = wallet->chestProgressText.Get();
    auto* tick = wallet->chestIndicatorCompleted.Get();
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(progress, nullptr);
    ASSERT_NE(tick, nullptr);
    const auto chests = Engine::SceneObject::FindAll<TrainChest>();
    ASSERT_EQ(chests.size(), 1u) << "the first level has one chest";
    EXPECT_FALSE(panel->object().ActiveInHierarchy()) << "no chest open yet";

    wallet->RegisterChest(false);  // As a second chest of the level would.
    chests.front()->OpenChest();
    RunSeconds(2);
    EXPECT_TRUE(panel->object().ActiveInHierarchy());
    EXPECT_EQ(progress->GetText(), "1 / 2");
    EXPECT_FALSE(tick->Enabled());
    EXPECT_EQ(wallet->GetCoins(), 180) << "a chest pays one unloaded railcar's income";

    wallet->AddOpenChest();
    RunFrames(1);
    EXPECT_EQ(progress->GetText(), "");
    EXPECT_TRUE(tick->Enabled()) << "every chest of the level is open";
}

/// Whether `shown` draws the sentence `logical` as its language reads: each of its lines is the drawing order (letters
/// joined, right to left) of the next words of the sentence, and together they hold all of them.
bool DrawnInOrder(const std::string& logical, const std::string& shown) {
    using Vantorel::Localization::Internal::LocalizedLabelController;
    std::vector<std::string> words;
    std::istringstream in(logical);
    for (std::string word; in >> word;) {
        words.push_back(word);
    }
    size_t next = 0;
    std::istringstream lines(shown);
    for (std::string line; std::getline(lines, line);) {
        std::string run;
        bool matched = false;
        while (!matched && next < words.size()) {
            run += (run.empty() ? "" : " ") + words[next++];
            matched = LocalizedLabelController::ApplyBidiToText(run) == line;
        }
        if (!matched) {
            return false;
        }
    }
    return next == words.size();
}

// The boards' translated texts, the tip's title, message and button, the result page's description and a locked
// railcar's cover, were plain texts: in Arabic their letters came out unjoined and in reverse order. Each is a label
// that is handed the translation as its own text and draws it joined and right to left, over as many lines as it
// takes.
TEST_F(ShippedDeliveryTest, TheBoardsTranslationsAreDrawnJoinedAndRightToLeftInArabic) {
    ASSERT_TRUE(Core::IsInitialized());
    Core::Localization()->SetActiveLanguage("Arabic");
    ShowTheBoardsThatWriteTranslations();
    ASSERT_FALSE(HasFatalFailure());
    auto* tutorial = TrainGameTutorial::Instance();
    auto* page = TrainResultPage::Instance();
    auto* railcars = AddRailcarManager::Instance();
    const auto* manager = TrainGameManager::Instance();

    struct Case {
        std::string what;
        Engine::Text* text;
        std::string logical;
    };
    std::vector<Case> cases = {
        {"the tip's title", tutorial->tutorialLabel.Get(), Delivery::Localized("tutorial_label")},
        {"the tip's message", tutorial->tutorialMessage.Get(), Delivery::Localized("train_tutorial_welcome")},
        {"the tip's button", tutorial->tutorialButtonText.Get(), Delivery::Localized("ok")},
        {"the result's description", page->descriptionText.Get(),
         Delivery::Localized(page->noAds ? "train_result_noAds" : "train_result_default")},
    };
    const auto& catalogue = manager->RAILCARS_USED_IN_THIS_GAME;
    for (size_t i = 1; i < catalogue.size() && i < railcars->lockedRailcarsTxts.size(); ++i) {
        if (!catalogue[i].hideInButtons && !manager->IsRailcarUnlocked(static_cast<int>(i))) {
            cases.push_back({"the cover of locked slot " + std::to_string(i), railcars->lockedRailcarsTxts[i].Get(),
                             Delivery::Localized("reach_level_sentence") + " " +
                                 std::to_string(catalogue[i].unlockAtLevel + 1) + " " +
                                 Delivery::Localized("to_unlock_sentence")});
        }
    }
    ASSERT_GT(cases.size(), 4u) << "the first level has a locked railcar";
    for (const auto& c : cases) {
        ASSERT_NE(Vantorel::Localization::Internal::LocalizedLabelController::ApplyBidiToText(c.logical), c.logical)
            << c.what << " has an Arabic translation";
        const auto* label = dynamic_cast<const Vantorel::UI::Label*>(c.text);
        ASSERT_NE(label, nullptr) << c.what << " is a label";
        EXPECT_TRUE(DrawnInOrder(c.logical, label->DisplayedText()))
            << c.what << ": " << label->DisplayedText() << " for " << c.logical;
    }
}

/// Shows `object` and everything above it, as its board does when it opens.
void ShowWithItsBoard(const Engine::SceneObject& object) {
    for (auto* at = const_cast<Engine::SceneObject*>(&object); at; at = at->Parent()) {
        at->SetActive(true);
    }
}

// The delivery boards' own words, the menu's upgrade cards, HOLD, AUTO and the level's banner, and the titles and
// buttons of the fleet, railcar, wheel, level and result boards, were plain texts in English whatever the language.
// Each is a label of its key now: it reads in the player's language, follows every change of it, and reads in
// English as it always did.
TEST_F(ShippedDeliveryTest, TheBoardsOwnWordsReadInThePlayersLanguage) {
    ASSERT_TRUE(Core::IsInitialized());
    auto* canvas = Engine::SceneObject::FindNamed("Canvas");
    ASSERT_NE(canvas, nullptr);
    const std::string p = "Boards/PlayMenu/";
    const std::string b = "Boards/";
    const std::pair<std::string, std::string> captions[] = {
        {p + "Upgrades/Engine/Name", "ENGINE"},
        {p + "Upgrades/Railcar/Name", "RAILCAR"},
        {p + "Upgrades/Income/Name", "INCOME"},
        {p + "Throttle/Hold/Label", "HOLD"},
        {p + "Cruise/Toggle/Label", "AUTO"},
        {p + "Banner/Card/Caption", "LEVEL"},
        {b + "Fleet/Card/Title", "YOUR TRAIN"},
        {b + "Fleet/Card/Apply/Label", "APPLY"},
        {b + "Fleet/Card/Cancel/Label", "CLOSE"},
        {b + "Railcars/Card/Title", "NEW RAILCAR"},
        {b + "Railcars/Card/Slots/Slot2/Buy/Label", "BUY"},
        {b + "Result/Card/Title", "DELIVERED!"},
        {b + "Result/Card/Continue/Label", "CONTINUE"},
        {b + "Wheel/Card/Title", "DAILY WHEEL"},
        {b + "Wheel/Card/Stop/Label", "STOP"},
        {b + "Wheel/Card/Won/Heading", "CONGRATULATIONS!"},
        {b + "Wheel/Card/Won/Close/Label", "GREAT!"},
        {b + "Wheel/Card/Tomorrow/Text", "COME BACK TOMORROW"},
        {b + "Wheel/Card/Tomorrow/Close/Label", "OK"},
        {b + "LevelsBoard/Card/Title", "LEVELS"},
        {b + "LevelsBoard/Card/Level2/Label", "LEVEL 2"},
        {b + "LevelsBoard/Card/Close/Label", "CLOSE"},
    };
    std::vector<const Vantorel::UI::Label*> labels;
    for (const auto& [path, english] : captions) {
        auto* object = canvas->Find(path);
        ASSERT_NE(object, nullptr) << path;
        ShowWithItsBoard(*object);
        labels.push_back(dynamic_cast<const Vantorel::UI::Label*>(object->GetComponent<Engine::Text>()));
        ASSERT_NE(labels.back(), nullptr) << path << " is a label";
    }
    // A board's card hides itself as it first wakes: shown once more, it stays.
    RunFrames(1);
    for (const auto* label : labels) {
        ShowWithItsBoard(label->object());
    }
    // None of the words is written alike in these, so each must differ from its English.
    for (const char* language : {"English", "Russian", "Arabic", "ChineseSimplified", "English"}) {
        Core::Localization()->SetActiveLanguage(language);
        RunFrames(2);
        for (size_t i = 0; i < labels.size(); ++i) {
            const auto& [path, english] = captions[i];
            if (std::string_view(language) == "English") {
                EXPECT_EQ(labels[i]->DisplayedText(), english) << path;
            } else {
                EXPECT_NE(labels[i]->DisplayedText(), english) << language << ": " << path;
                EXPECT_FALSE(labels[i]->DisplayedText().empty()) << language << ": " << path;
            }
        }
    }
}

// A board's words written by the code from translations, the tip's title, message and button, the result page's
// description and a locked railcar's cover, stayed in the language they were written in when the player changed
// it until the board wrote them again. They follow the change as the other labels do, and come back.
TEST_F(ShippedDeliveryTest, TheWordsABoardWroteFollowAChangeOfLanguage) {
    ASSERT_TRUE(Core::IsInitialized());
    Core::Localization()->SetActiveLanguage("English");
    ShowTheBoardsThatWriteTranslations();
    ASSERT_FALSE(HasFatalFailure());
    auto* tutorial = TrainGameTutorial::Instance();
    auto* page = TrainResultPage::Instance();
    auto* railcars = AddRailcarManager::Instance();
    const auto* manager = TrainGameManager::Instance();

    std::vector<std::pair<std::string, Engine::Text*>> written = {
        {"the tip's title", tutorial->tutorialLabel.Get()},
        {"the tip's message", tutorial->tutorialMessage.Get()},
        {"the tip's button", tutorial->tutorialButtonText.Get()},
        {"the result's description", page->descriptionText.Get()},
    };
    const auto& catalogue = manager->RAILCARS_USED_IN_THIS_GAME;
    for (size_t i = 1; i < railcars->lockedRailcarsTxts.size(); ++i) {
        if (i >= catalogue.size() ||
            (!catalogue[i].hideInButtons && !manager->IsRailcarUnlocked(static_cast<int>(i)))) {
            written.push_back({"the cover of slot " + std::to_string(i), railcars->lockedRailcarsTxts[i].Get()});
        }
    }
    ASSERT_GT(written.size(), 4u) << "the first level has a locked railcar";
    std::vector<std::string> english;
    for (const auto& [what, text] : written) {
        const auto* label = dynamic_cast<const Vantorel::UI::Label*>(text);
        ASSERT_NE(label, nullptr) << what << " is a label";
        ASSERT_FALSE(label->DisplayedText().empty()) << what;
        english.push_back(label->DisplayedText());
    }
    const std::string tipInEnglish = Delivery::Localized("train_tutorial_welcome");

    Core::Localization()->SetActiveLanguage("Russian");
    RunFrames(2);
    ASSERT_NE(Delivery::Localized("train_tutorial_welcome"), tipInEnglish);
    for (size_t i = 0; i < written.size(); ++i) {
        EXPECT_NE(written[i].second->GetText(), english[i]) << written[i].first << " in Russian";
    }
    std::string message = written[1].second->GetText();
    std::replace(message.begin(), message.end(), '\n', ' ');
    EXPECT_EQ(message, Delivery::Localized("train_tutorial_welcome"));

    Core::Localization()->SetActiveLanguage("English");
    RunFrames(2);
    for (size_t i = 0; i < written.size(); ++i) {
        EXPECT_EQ(written[i].second->GetText(), english[i]) << written[i].first << " back in English";
    }
}

// A label breaks a sentence only after a blank or a Chinese comma or full stop: a Chinese tip with neither was drawn
// on one line at two thirds of its size. Every tip's message, in every language, fits its box at three quarters of
// its size or more.
TEST_F(ShippedDeliveryTest, EveryTipIsDrawnAtThreeQuartersOfItsSizeOrMoreInEveryLanguage) {
    ASSERT_TRUE(Core::IsInitialized());
    auto* tutorial = TrainGameTutorial::Instance();
    ASSERT_TRUE(tutorial && tutorial->tutorialMessage);
    const auto* message = dynamic_cast<const Vantorel::UI::Label*>(tutorial->tutorialMessage.Get());
    const auto* button = dynamic_cast<const Vantorel::UI::Label*>(tutorial->tutorialButtonText.Get());
    ASSERT_NE(message, nullptr);
    ASSERT_NE(button, nullptr);
    tutorial->ShowBoard();
    for (const char* language : {"English", "Spanish", "Russian", "Arabic", "ChineseSimplified"}) {
        Core::Localization()->SetActiveLanguage(language);
        for (int step = 0; step < TrainGameTutorial::kStepCount; ++step) {
            if (tutorial->tutorialStepsMessageLocalizationKey[static_cast<size_t>(step)].empty()) {
                continue;
            }
            tutorial->ApplyTutorialValues(step);
            RunFrames(1);
            EXPECT_GE(message->fontSize * 4, message->DefaultFontSize() * 3)
                << language << ", step " << step << ": " << message->DisplayedText() << " at " << message->fontSize;
            // The button's caption too: "Next level" in Russian had shrunk to half its size on a narrow button.
            EXPECT_GE(button->fontSize * 4, button->DefaultFontSize() * 3)
                << language << ", step " << step << ": " << button->DisplayedText() << " at " << button->fontSize;
        }
    }
}

// The level board opened from the side while a tip is up, the level-completed card waiting for its Next level
// above all: the tip lay over the board and covered its first levels, which a tap could not reach. Every level
// and the close are the board's to tap, with the tip still up beneath it.
TEST_F(ShippedDeliveryTest, TheLevelBoardOpenedUnderATipCanTapEveryLevel) {
    auto* tutorial = TrainGameTutorial::Instance();
    auto* levels = TrainChooseLevelBoard::Instance();
    ASSERT_TRUE(tutorial && levels);
    auto* card = levels->boardAnim ? &levels->boardAnim->object() : nullptr;
    ASSERT_NE(card, nullptr);
    auto* accept = Engine::SceneObject::FindNamed("ConsentAccept");
    ASSERT_NE(accept, nullptr);
    accept->GetComponent<Engine::Button>()->Press();
    RunSeconds(1);
    for (const int step : {static_cast<int>(TrainGameTutorial::TutorialStep::welcome), TrainGameTutorial::LevelCompletedStep(1)}) {
        tutorial->ApplyTutorialValues(step);
        tutorial->ShowBoard();
        levels->ShowBoard();
        RunSeconds(1.5);
        ASSERT_TRUE(tutorial->tutorialBoardAnim->show) << "step " << step;
        std::vector<const Engine::SceneObject*> buttons;
        for (size_t i = 0; i < card->ChildCount(); ++i) {
            if (card->Child(i).Name().rfind("Level", 0) == 0 || card->Child(i).Name() == "Close") {
                buttons.push_back(&card->Child(i));
            }
        }
        ASSERT_GE(buttons.size(), 4u) << "step " << step;
        for (const auto* button : buttons) {
            const auto tap = Engine::EventSystem::FindTapPoint(*button);
            EXPECT_EQ(tap.result, Engine::TapPoint::Result::Visible)
                << "step " << step << ": " << button->Name() << " covered by "
                << (tap.coveredBy ? tap.coveredBy->Path() : std::string("nothing"));
        }
        levels->HideBoard();
        tutorial->HideBoard(true);
        RunSeconds(1.5);
    }
}

// The rating request asked "Enjoying the ride?" over an empty card whose only control was its close: there was
// nothing to rate with and no "later". It offers both, tappable: "Rate us" opens the game's review page and ends
// the request for good, "Later" closes it and leaves it to come again; neither shows with any other tip.
TEST_F(ShippedDeliveryTest, TheRatingRequestRatesOrAsksAgainLater) {
    auto* tutorial = TrainGameTutorial::Instance();
    ASSERT_TRUE(tutorial && tutorial->tutorialBoardAnim);
    auto* accept = Engine::SceneObject::FindNamed("ConsentAccept");
    ASSERT_NE(accept, nullptr);
    accept->GetComponent<Engine::Button>()->Press();
    // The first level's welcome comes first, 5 s after the start; the request is asked over it.
    RunSeconds(3);
    ASSERT_TRUE(tutorial->tutorialBoardAnim->show) << "the welcome is up";
    auto& card = tutorial->tutorialBoardAnim->object();
    const int rateMe = static_cast<int>(TrainGameTutorial::TutorialStep::rate_me);
    const std::string flag = "TutorialStep" + std::to_string(rateMe);
    struct Case {
        const char* button;
        int flagAfter;  ///< 0: never asked again; 1: asked again on a later level.
        bool reviewOpened;
    };
    for (const Case c : {Case{"Later", 1, false}, Case{"Rate", 0, true}}) {
        Engine::Store::SetInt(flag, 1);
        tutorial->ApplyTutorialValues(rateMe);
        tutorial->ShowBoard();
        RunSeconds(1.5);
        auto* button = card.Find(c.button);
        ASSERT_NE(button, nullptr) << c.button;
        const auto tap = Engine::EventSystem::FindTapPoint(*button);
        ASSERT_EQ(tap.result, Engine::TapPoint::Result::Visible)
            << c.button << " covered by " << (tap.coveredBy ? tap.coveredBy->Path() : std::string("nothing"));
        const size_t links = Engine::Device::OpenedLinks().size();
        button->GetComponent<Engine::Button>()->Press();
        RunSeconds(1.5);
        EXPECT_FALSE(tutorial->tutorialBoardAnim->show) << c.button;
        EXPECT_EQ(Engine::Store::GetInt(flag, -1), c.flagAfter) << c.button;
        EXPECT_EQ(Engine::Device::OpenedLinks().size() > links, c.reviewOpened) << c.button;
    }
    tutorial->ApplyTutorialValues(static_cast<int>(TrainGameTutorial::TutorialStep::get250));
    tutorial->ShowBoard();
    RunSeconds(1.5);
    for (const char* name : {"Rate", "Later", "Stars"}) {
        const auto* object = card.Find(name);
        ASSERT_NE(object, nullptr) << name;
        EXPECT_FALSE(object->ActiveInHierarchy()) << name << " shows with another tip";
    }
}

/// The shipped Amberlo back at its first level, whose orders were filled on an earlier visit, with the engine alone
/// and an empty wallet: the way back for a train whose railcars cannot carry what the second level asks for.
class ReplayedFirstLevelTest : public ShippedAmberloTest {
protected:
    void SetUp() override {
        ShippedAmberloTest::SetUp();
        for (int step = 0; step < 25; ++step) {
            Engine::Store::SetInt("TutorialStep" + std::to_string(step), 0);
        }
        Engine::Store::SetInt("PowerPlant_0_0_0", 2);
        Engine::Store::SetInt("ownedRailcars_5", 3);
        Engine::Store::SetString("trainString", "3");
        Engine::Frame::Start("Main");
    }
};

// The completed board came before the start's top-up, the start waited for the board, and the board led on to
// the second level: the engine came there with no coins for a railcar and nothing left to earn them with.
TEST_F(ReplayedFirstLevelTest, LeavingItBeforeItsStartToppedUpStillGivesTheEngineItsRailcarsCoins) {
    RunSeconds(4);
    auto* tutorial = TrainGameTutorial::Instance();
    auto* wallet = TrainCoinsManager::Instance();
    const auto* upgrades = TrainUpgradesManager::Instance();
    ASSERT_TRUE(tutorial && wallet && upgrades);
    ASSERT_TRUE(tutorial->tutorialBoardAnim && tutorial->tutorialBoardAnim->show) << "the level is found complete";
    EXPECT_EQ(wallet->GetCoins(), 0) << "the start is still waiting";
    const int price = upgrades->GetUpgradePrice(TrainUpgradesManager::kAddRailcar);
    ASSERT_GT(price, 0);
    tutorial->TutorialButtonDown();
    RunFrames(1);
    EXPECT_EQ(wallet->GetCoins(), price);
    EXPECT_EQ(Engine::Store::GetInt("train_coins", 0), price) << "stored as they come";
}

// The settings' "Mirror view" switch flipped and stored the setting, but the delivery scene's camera did not follow
// it, so the picture stayed as it was. The switch mirrors the picture and a second tap puts it back.
TEST_F(ShippedDeliveryTest, TheSettingsMirrorSwitchMirrorsThePicture) {
    CameraMirrorController::ForgetCache();
    auto* accept = Engine::SceneObject::FindNamed("ConsentAccept");
    ASSERT_NE(accept, nullptr);
    accept->GetComponent<Engine::Button>()->Press();
    RunSeconds(1);
    auto* camera = Engine::SceneObject::FindNamed("Rig")->Find("Main Camera");
    ASSERT_TRUE(camera && camera->GetComponent<Engine::Camera>());
    const auto& lens = *camera->GetComponent<Engine::Camera>();
    const Engine::Vec3 point{1, 0, 5};
    const float plain = lens.ProjectionMatrix().MultiplyPoint(point).x;
    auto* gear = Engine::SceneObject::FindNamed("PlayMenu")->Find("TopBar/Settings");
    ASSERT_NE(gear, nullptr);
    gear->GetComponent<Engine::Button>()->Press();
    RunSeconds(1.5);
    auto* mirror = Engine::SceneObject::FindNamed("Boards")->Find("Settings/Panel/Mirror/Switch");
    ASSERT_NE(mirror, nullptr);
    for (const bool mirrored : {true, false}) {
        const auto tap = Engine::EventSystem::FindTapPoint(*mirror);
        ASSERT_EQ(tap.result, Engine::TapPoint::Result::Visible);
        mirror->GetComponent<Engine::Button>()->Press();
        RunFrames(2);
        EXPECT_EQ(CameraMirrorController::CameraMirrorVerticalEnabled(), mirrored);
        EXPECT_NEAR(lens.ProjectionMatrix().MultiplyPoint(point).x, mirrored ? -plain : plain, 1e-5f)
            << (mirrored ? "mirrored" : "back");
    }
}

/// The shipped Amberlo's menu, the picture plain or mirrored by the settings' switch.
class DeliveryDragTest : public ShippedDeliveryTest, public ::testing::WithParamInterface<bool> {};

// In the mirrored picture a sideways drag turned the view against the finger: the rig turned by the finger's own
// way across the screen, which the mirror had turned round.
// A drag to the right takes the world under the finger to the right, in the plain picture and in the mirrored one.
TEST_P(DeliveryDragTest, ADragTurnsTheViewWithTheFinger) {
    const bool mirrored = GetParam();
    CameraMirrorController::ForgetCache();
    auto* accept = Engine::SceneObject::FindNamed("ConsentAccept");
    ASSERT_NE(accept, nullptr);
    accept->GetComponent<Engine::Button>()->Press();
    RunSeconds(1);
    if (mirrored) {
        CameraMirrorController::FlipMirrorCameraInVertically();
    }
    RunFrames(2);
    auto* camera = Engine::SceneObject::FindNamed("Rig")->Find("Main Camera");
    ASSERT_TRUE(camera && camera->GetComponent<Engine::Camera>());
    const auto& lens = *camera->GetComponent<Engine::Camera>();
    ASSERT_EQ(lens.PictureMirrored(), mirrored);
    // A point of the world ahead of the lens, and where the screen shows it before and after the drag.
    const Engine::Vec3 ahead = lens.transform().Position() + lens.transform().Forward() * 30;
    const float before = lens.WorldToScreenPoint(ahead).x;
    Engine::Input::PressAt({0.4f, 0.55f});
    RunFrames(2);
    for (int frame = 1; frame <= 10; ++frame) {
        Engine::Input::MoveTo({0.4f + 0.02f * static_cast<float>(frame), 0.55f});
        RunFrames(1);
    }
    Engine::Input::Release();
    RunFrames(1);
    EXPECT_GT(lens.WorldToScreenPoint(ahead).x - before, 5) << "the world goes the way the finger does";
}

INSTANTIATE_TEST_SUITE_P(Pictures, DeliveryDragTest, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "Mirrored" : "Plain"); });

}  // namespace
