// The menu and the store of every playable game, as shipped: the menu names the game with a tagline that fits what
// it plays, each vehicle of its garage has a picture of its own, and the store's tab and the mystery box name what
// the game sells, in its family's words.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/content/resources.hpp"
#include "engine/core/format.hpp"
#include "engine/scene/loop.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/text/text_layout.hpp"
#include "engine/ui/text.hpp"
#include "framework/localization/label.hpp"
#include "game/economy/store/car_select_button.hpp"
#include "game/economy/store/car_select_panel.hpp"
#include "game/flow/multi_project_type_config.hpp"
#include "game/screens/board_manager.hpp"
#include "game/vehicles/roster/new_car_counter_manager.hpp"
#include "engine/ui/selectable.hpp"
#include "tests/game/screens/shipped_screens_fixture.hpp"
#include "tests/support/engine_test.hpp"

namespace {

// One row of the table at the end of the suite. The three keys and the tagline are compared with a
// label's locale key, so the checks hold in whatever language is set; the title is compared with
// the drawn text itself. The game's name also becomes the suffix of the test's name, so it has to
// be unique among the rows and made of letters and digits.
struct Shop {
    const char* game;
    const char* tabKey;     ///< The vehicle tab's word.
    const char* newKey;     ///< The mystery box's "new vehicle" line.
    const char* firstStat;  ///< The first bar's name.
    const char* title;      ///< The name over the menu.
    const char* tagline;    ///< The tagline's key.
};

// Runs each of its tests once per row of the table, with GetParam() giving the row.
class OwnLookTest : public ShippedMainTest<Shop> {
protected:
    // Goes from the named board down the path to its label and returns the label's key. If the
    // board, the object or the label is absent it returns a text instead, for example "<no label
    // at Title/Tagline>", so a moved object shows up as a readable mismatch and not as a null
    // dereference.
    static std::string KeyAt(const char* board, const char* path) {
        const auto* root = Engine::SceneObject::FindNamed(board);
        const auto* object = root ? root->Find(path) : nullptr;
        const auto* label = object ? object->GetComponent<Vantorel::UI::Label>() : nullptr;
        return label ? label->LocaleKey() : std::string("<no label at ") + path + ">";
    }
};

TEST_P(OwnLookTest, EveryVehicleHasItsOwnPictureAndTheStoreSaysWhatItSells) {
    // The true lets the search reach objects that are switched off. The loop below dereferences
    // the result, hence an ASSERT and not an EXPECT.
    const auto* garage = Engine::SceneObject::FindFirst<NewCarCounterManager>(true);
    ASSERT_NE(garage, nullptr);
    // Lives across the whole loop, so a picture is compared with those of all vehicles before it.
    std::set<std::string> pictures;
    for (const auto& vehicle : garage->carParameters) {
        EXPECT_FALSE(vehicle.picture.empty()) << vehicle.name << " has no picture";
        // The roster stores the picture's name without its extension; the resource is looked up
        // with ".svg" added.
        EXPECT_TRUE(Engine::Resources::Exists(vehicle.picture + ".svg")) << vehicle.name << ": " << vehicle.picture;
        // insert() gives false in second when the name is already in the set, so the failure names
        // the later of two vehicles with one picture.
        EXPECT_TRUE(pictures.insert(vehicle.picture).second) << vehicle.name << " shares its picture";
    }
    EXPECT_EQ(KeyAt("CoinsStore", "TopBar/Vehicles/Label"), GetParam().tabKey);
    // The row is called Speed in each game, also where the first bar shows another stat: launchers
    // keep the object and change only the key, to store_stat_power.
    EXPECT_EQ(KeyAt("CoinsStore", "Tabs/Vehicles/Panel/Scroll/Viewport/Content/Car/Speed/Name"), GetParam().firstStat);
    EXPECT_EQ(KeyAt("MysteryBoxPopup", "Panel/Car/Label"), GetParam().newKey);
}

TEST_P(OwnLookTest, TheMenuNamesTheGameWithATaglineThatFitsIt) {
    const auto* name = Engine::SceneObject::FindNamed("PlayMenu");
    const auto* text = name ? name->Find("Title/Name") : nullptr;
    ASSERT_NE(text, nullptr);
    const auto* label = text->GetComponent<Engine::Text>();
    EXPECT_EQ(label->text, GetParam().title);
    EXPECT_EQ(KeyAt("PlayMenu", "Title/Tagline"), GetParam().tagline);
    // The whole name is drawn, on a small screen as on a large one: a name too long for the box at the smallest
    // size wraps, and the box, one line high, cuts off all but its first word.
    auto settings = label->Settings();
    // Copies one char into one char32_t, which is right for plain ASCII only: a letter of several
    // UTF-8 bytes would become several wrong characters and upset the count below.
    const std::u32string letters(label->text.begin(), label->text.end());  // The names are plain letters.
    // The scales stand in for screens of different size. The layout is made anew for each, so no
    // quads carry over from the scale before.
    for (const float scale : {0.5f, 0.75f, 1.0f, 1.5f}) {
        settings.pixelsPerUnit = scale;
        Engine::TextLayout layout;
        Engine::TextGenerator::Generate(letters, settings, layout);
        // A drawn character takes one quad and a space takes none: "SORVANE FPV" has eleven
        // characters and must give ten quads. Fewer means that part of the name was cut off.
        // EXPECT lets the remaining scales run after a failure.
        EXPECT_EQ(layout.quads.size(), static_cast<size_t>(std::count_if(letters.begin(), letters.end(), [](char32_t c) {
                      return c != U' ';
                  })))
            << label->text << " loses letters at a scale of " << scale << ", size " << layout.fontSizeUsed;
    }
}

// A new playable game needs a row here to be covered. Titles and taglines may repeat:
// TorvikChinese shows the same title as Torvik, and Corvanth and Krosswen share a tagline. The
// lambda at the end turns the game's name into the test's name, so a failure tells which game it
// concerns.
INSTANTIATE_TEST_SUITE_P(
    PlayableGames, OwnLookTest,
    ::testing::Values(
        Shop{"Marvesh", "store_tab_vehicles", "mystery_new_car", "car_select_speed", "MARVESH", "how_far_can_you_jump"},
        Shop{"Corvanth", "store_tab_vehicles", "mystery_new_car", "car_select_speed", "CORVANTH", "tagline_rally"},
        Shop{"Ostrevin", "store_tab_vehicles", "mystery_new_car", "car_select_speed", "OSTREVIN", "tagline_ostrevin"},
        Shop{"Feldrin", "store_tab_vehicles", "mystery_new_car", "car_select_speed", "FELDRIN", "tagline_feldrin"},
        Shop{"Ulvarin", "store_tab_vehicles", "mystery_new_car", "car_select_speed", "ULVARIN", "tagline_ulvarin"},
        Shop{"Wexlian", "store_tab_vehicles", "mystery_new_car", "car_select_speed", "WEXLIAN", "tagline_wexlian"},
        Shop{"Yarrowen", "store_tab_vehicles", "mystery_new_car", "car_select_speed", "YARROWEN", "tagline_yarrowen"},
        Shop{"Gastellan", "store_tab_vehicles", "mystery_new_car", "car_select_speed", "GASTELLAN", "tagline_towing"},
        Shop{"Ruskell", "store_tab_vehicles", "mystery_new_car", "car_select_speed", "RUSKELL", "tagline_scrapyard"},
        Shop{"Brennick", "store_tab_vehicles", "mystery_new_car", "car_select_speed", "BRENNICK", "tagline_crush"},
        Shop{"Cadriel", "store_tab_vehicles", "mystery_new_car", "car_select_speed", "CADRIEL", "tagline_canyon"},
        Shop{"Krosswen", "store_tab_vehicles", "mystery_new_car", "car_select_speed", "KROSSWEN", "tagline_rally"},
        Shop{"Kaspern", "store_tab_bikes", "mystery_new_bike", "car_select_speed", "KASPERN", "tagline_trail"},
        Shop{"Seftavi", "store_tab_bikes", "mystery_new_bike", "car_select_speed", "SEFTAVI", "tagline_bikes"},
        Shop{"Fennoch", "store_tab_sleds", "mystery_new_sled", "car_select_speed", "FENNOCH", "tagline_bikes"},
        Shop{"Lorquin", "store_tab_carts", "mystery_new_cart", "car_select_speed", "LORQUIN", "tagline_carts"},
        Shop{"Torvik", "store_tab_bikes", "mystery_new_bike", "car_select_speed", "TORVIK", "tagline_bikes"},
        Shop{"TorvikChinese", "store_tab_bikes", "mystery_new_bike", "car_select_speed", "TORVIK", "tagline_bikes"},
        Shop{"Sorvane", "store_tab_flyers", "mystery_new_flyer", "car_select_speed", "SORVANE", "tagline_flyers"},
        Shop{"SorvaneFPV", "store_tab_flyers", "mystery_new_flyer", "car_select_speed", "SORVANE FPV",
             "tagline_flyers_fpv"},
        Shop{"Nimbrel", "store_tab_flyers", "mystery_new_flyer", "car_select_speed", "NIMBREL", "tagline_leap"},
        Shop{"Virelle", "store_tab_flyers", "mystery_new_flyer", "car_select_speed", "VIRELLE", "tagline_flyers"},
        Shop{"Talvessa", "store_tab_launchers", "mystery_new_launcher", "store_stat_power", "TALVESSA",
             "tagline_throws"},
        Shop{"Mirobel", "store_tab_launchers", "mystery_new_launcher", "store_stat_power", "MIROBEL", "tagline_mirobel"},
        Shop{"Zephon", "store_tab_launchers", "mystery_new_launcher", "store_stat_power", "ZEPHON", "tagline_zephon"},
        Shop{"Durnalt", "store_tab_launchers", "mystery_new_launcher", "store_stat_power", "DURNALT", "tagline_durnalt"},
        Shop{"Olvenna", "store_tab_launchers", "mystery_new_launcher", "store_stat_power", "OLVENNA", "tagline_olvenna"},
        Shop{"Hestrel", "store_tab_launchers", "mystery_new_launcher", "store_stat_power", "HESTREL", "tagline_hestrel"},
        Shop{"Bralvin", "store_tab_launchers", "mystery_new_launcher", "store_stat_power", "BRALVIN", "tagline_bralvin"},
        Shop{"Gravold", "store_tab_launchers", "mystery_new_launcher", "store_stat_power", "GRAVOLD", "tagline_gravold"}),
    [](const auto& info) { return std::string(info.param.game); });

// The race's store, as shipped: each locked type's coins button shows its price once the store is up.
class RaceStoreTest : public ShippedScreensTest {
protected:
    // The order matters: the game is chosen first, then the held config instance is dropped so
    // that the scene does not come up with that of another game, and only then is Main started.
    void SetUp() override {
        ShippedScreensTest::SetUp();
        UseGame("Lunaveth");
        MultiProject::MultiProjectTypeConfig::ForgetInstance();
        Engine::Frame::Start("Main");
        RunFrames(2);
    }
};

TEST_F(RaceStoreTest, ALockedTypeShowsItsPriceOnItsCoinsButton) {
    auto* panel = UI::CarSelect::CarSelectPanel::Instance();
    ASSERT_NE(panel, nullptr);
    // A fresh install meets the consent question first, so the test has to answer it before it can
    // open the store.
    auto* accept = Engine::SceneObject::FindNamed("ConsentAccept");
    ASSERT_NE(accept, nullptr);
    accept->GetComponent<Engine::Button>()->Press();
    // Gives what follows the consent time to settle before another board is asked for.
    RunFrames(120);
    BoardManager::Instance()->ShowBoard(BoardManager::Board::carSelect);
    RunFrames(90);
    // Counts the cards that were really checked. Without the check after the loop, a store with no
    // locked card would pass with nothing tested.
    int locked = 0;
    for (const auto& card : panel->CarButtons()) {
        // State 0 is the locked one; cards in another state are passed over.
        if (card->ButtonStateValue() != 0) {
            continue;
        }
        ++locked;
        // An ASSERT, since the next line reads element 0.
        ASSERT_EQ(card->priceTexts.size(), 1u);
        const auto* price = dynamic_cast<const Vantorel::UI::Label*>(card->priceTexts[0].Get());
        ASSERT_NE(price, nullptr);
        // Looks at the parents too: a label that is on under a hidden button would not be seen by
        // the player.
        EXPECT_TRUE(price->object().ActiveInHierarchy());
        // The expected text comes from the card's own price, so prices can be rebalanced without
        // touching this test.
        EXPECT_EQ(price->DisplayedText(), Engine::Format("{0:N0}", card->CoinsPrice()));
    }
    EXPECT_GT(locked, 0) << "a fresh install has locked types";
}

}  // namespace
