// The game's own promotion of its sister games, over the real framework and the shipped table: which apps can be
// offered by the remote values, the links that open them, the visits that count after 3 s away on the virtual
// clock, and the panel's countdown and end card.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/audio_source.hpp"
#include "engine/content/resources.hpp"
#include "engine/device/device.hpp"
#include "engine/input/input.hpp"
#include "engine/physics3d/collider.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/texture.hpp"
#include "engine/scene/loop.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "engine/video/video_clip.hpp"
#include "engine/video/video_player.hpp"
#include "framework/services/tavisk/tavisk.hpp"
#include "game/bindings/display_app_buttons.hpp"
#include "game/bindings/display_app_controller.hpp"
#include "game/bindings/display_app_cross_promo.hpp"
#include "game/bindings/display_app_panel.hpp"
#include "game/flow/game_manager.hpp"
#include "game/flow/multi_project_type_config.hpp"
#include "standins/plugins/plugin_stand_ins.hpp"
#include "tests/game/bindings/binding_road_test.hpp"

namespace BindingTesting {
namespace {

using App = DisplayAppEnumType;

/// The binding of one of our games, with its own store package id, its table and remote values of the test's.
class DisplayAppTest : public BindingRoadTest {
protected:
    // The variant, the forgotten project config and the remote values file all come before Start,
    // because the framework takes them up while it starts. A config kept from another game would
    // otherwise answer for this one. What `more` adds goes into the same scene as the binding.
    void StartGame(const std::string& game, const std::string& remoteJson = "{}", std::function<void()> more = {}) {
        Engine::Resources::SetRoot(std::filesystem::path(VANTOREL_SOURCE_DIR) / "content");
        Engine::Resources::SetVariant(game);
        MultiProject::MultiProjectTypeConfig::ForgetInstance();
        std::ofstream(data / StandIns::RemoteConfigStandIn::DataFile) << remoteJson;
        Start(std::move(more));
    }

    static std::vector<std::string> Opened() { return Engine::Device::OpenedLinks(); }

    /// The player leaves for `seconds` of real time and comes back.
    void Away(double seconds, Engine::Reachability onReturn = Engine::Reachability::ViaLocalArea) {
        // The pause stands for the app in the background while the virtual clock runs on. The
        // reachability is set before the pause ends, since the visit is judged on the return, and
        // the two frames give the controller time to raise its events.
        Engine::Frame::SetPaused(true);
        RunSeconds(seconds);
        Engine::Device::SetReachability(onReturn);
        Engine::Frame::SetPaused(false);
        RunFrames(2);
    }

    // Counts the recorded events with exactly this name. The count adds up over a test, so a test
    // that loops compares it with a value taken before.
    static int Analytics(const std::string& name) {
        const auto events = StandIns::Recorders::Analytics().Events();
        return static_cast<int>(std::ranges::count(events, name));
    }
};

// The path names the promoted game's package and `c` the campaign, while `af_adset` and
// `af_siteid` name the running game, here MVH and its package.
constexpr const char* kCorvanthFromMarvesh =
    "https://app.appsflyer.com/com.vantorel.corvanth?pid=af_cross_promotion&c=character_unlock"
    "&af_click_lookback=7d&af_adset=MVH&af_siteid=com.vantorel.marvesh";

TEST_F(DisplayAppTest, TheRunningGameFindsItselfAndLinksToItsSisters) {
    StartGame("Marvesh");
    const auto* own = DisplayAppCrossPromoConfig::CurrentAppSettingsInfo();
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->AppEnumType(), App::MVH_Marvesh);
    EXPECT_EQ(DisplayAppCrossPromo::GetCrossPromoUrl(App::CVT_Corvanth, "character_unlock"), kCorvanthFromMarvesh);
    // An empty campaign is sent as `empty_campaign`, so the parameter does not go out without a
    // value.
    EXPECT_EQ(DisplayAppCrossPromo::GetGenericCrossPromoUrl(App::CVT_Corvanth, ""),
              "https://app.appsflyer.com/com.vantorel.corvanth?pid=af_cross_promotion&c=empty_campaign"
              "&af_click_lookback=7d&af_adset=MVH&af_siteid=com.vantorel.marvesh");
    // A link to itself, or to an app that has no game of ours behind it, is empty.
    EXPECT_EQ(DisplayAppCrossPromo::GetCrossPromoUrl(App::MVH_Marvesh, "character_unlock"), "");
    EXPECT_EQ(DisplayAppCrossPromo::GetCrossPromoUrl(App::TRV_Trevanne, "character_unlock"), "");
    EXPECT_FALSE(DisplayAppCrossPromo::IsUrlIconAvailable(App::NONE));

    // Every sister game is offered in all three forms, the running game and the apps without a game never.
    for (const auto* list : {&DisplayAppCrossPromoConfig::AllAvailableIconInfos(),
                             &DisplayAppCrossPromoConfig::AllAvailableInterstitialInfos(),
                             &DisplayAppCrossPromoConfig::AllAvailableRewardVideoInfos()}) {
        // The table has 43 entries. The running game and three others are left out, which leaves
        // 39 in each of the three lists.
        EXPECT_EQ(list->size(), 39u);
        for (const auto* info : *list) {
            EXPECT_NE(info->AppEnumType(), App::MVH_Marvesh);
            EXPECT_FALSE(info->AppID_GP.empty()) << info->AppTypeID;
        }
    }
}

TEST_F(DisplayAppTest, RemoteValuesSwitchSingleAppsOff) {
    struct Case {
        App app;
        const char* remote;  ///< JSON of "_GAME_CROSSPROMO_AVAILABLE_<app>"; null: absent.
        bool offered;
    };
    // A remote value switches its app off when it reads "false" once the white space around it and
    // the letter case are ignored, so " FALSE\n" does. A different text such as "yes", or no
    // value, leaves the app offered.
    const std::vector<Case> cases = {
        {App::CVT_Corvanth, nullptr, true},      {App::OSV_Ostrevin, R"("false")", false},
        {App::BRK_Brennick, R"("False")", false}, {App::FDR_Feldrin, R"(" true ")", true},
        {App::CDR_Cadriel, R"("yes")", true},     {App::TVK_Torvik, R"(" FALSE\n")", false},
    };
    std::string json = "{";
    for (const auto& c : cases) {
        // A null row writes no key, which is the case of an absent value. The comma depends on the
        // length of the text so far: after Corvanth's null row `json` is still "{", so Ostrevin's
        // pair comes without one.
        if (c.remote != nullptr) {
            json += (json.size() > 1 ? ", " : "") + std::string("\"_GAME_CROSSPROMO_AVAILABLE_") +
                    DisplayAppName(c.app) + "\": " + c.remote;
        }
    }
    StartGame("Marvesh", json + "}");
    const auto& icons = DisplayAppCrossPromoConfig::AllAvailableIconInfos();
    for (const auto& c : cases) {
        SCOPED_TRACE(DisplayAppName(c.app));
        EXPECT_EQ(DisplayAppCrossPromo::IsUrlIconAvailable(c.app), c.offered);
        EXPECT_EQ(DisplayAppCrossPromo::IsUrlInterstitialAvailable(c.app), c.offered);
        EXPECT_EQ(DisplayAppCrossPromo::IsUrlRewardVideoAvailable(c.app), c.offered);
        // An app switched off also drops out of the settings lookup, which then gives null, so a
        // caller has to check the pointer.
        EXPECT_EQ(DisplayAppCrossPromoConfig::GetAppSettingsInfo(c.app) != nullptr, c.offered);
        const bool listed = std::ranges::any_of(icons, [&](const auto* info) { return info->AppEnumType() == c.app; });
        EXPECT_EQ(listed, c.offered);
    }
}

TEST_F(DisplayAppTest, AFixedLinkOffersItsAppByValueWhateverTheTable) {
    // Ostrevin has a fixed link in this game. The remote "false" takes it out of the table's
    // offers, which the overload by name follows, while the overload by enum value finds the fixed
    // link first and still says yes.
    StartGame("Corvanth", R"({"_GAME_CROSSPROMO_AVAILABLE_OSV_Ostrevin": "false"})");
    EXPECT_TRUE(DisplayAppCrossPromo::IsUrlIconAvailable(App::OSV_Ostrevin));
    EXPECT_FALSE(DisplayAppCrossPromo::IsUrlIconAvailable(std::string_view("OSV_Ostrevin")));
    // The fixed link keeps its own campaign: `coins_store` is asked for, yet the address carries
    // `character_unlock`.
    const std::string fixed = DisplayAppCrossPromo::GetCrossPromoUrl(App::OSV_Ostrevin, "coins_store");
    EXPECT_EQ(fixed, "https://app.appsflyer.com/com.vantorel.ostrevin?pid=af_cross_promotion&c=character_unlock"
                     "&af_click_lookback=7d&af_adset=CVT&af_siteid=com.vantorel.corvanth");
    // The button that the fixed link offers opens that link.
    DisplayAppController::DisplayAppPage(App::OSV_Ostrevin, "coins_store");
    ASSERT_FALSE(Opened().empty());
    EXPECT_EQ(Opened().back(), fixed);
}

TEST_F(DisplayAppTest, TheOwnEntryIsLookedForAgainUntilTheFacadeHasStarted) {
    Engine::Resources::SetRoot(std::filesystem::path(VANTOREL_SOURCE_DIR) / "content");
    Engine::Resources::SetVariant("Marvesh");
    // The rest of the test rests on this: the content is set up, but the app's id has not been
    // read yet.
    ASSERT_FALSE(Vantorel::Tavisk::IsStarted());
    // Asked before the facade has read the app's id: not known yet, rather than "none" for the whole process.
    EXPECT_EQ(DisplayAppCrossPromoConfig::CurrentAppSettingsInfo(), nullptr);
    EXPECT_EQ(DisplayAppCrossPromoConfig::CurrentAppSettingsEnum(), App::NONE);
    // The state has to stay in the lookup range after a miss. Were the miss stored as a final
    // answer, the lookup after Start would still give NONE.
    EXPECT_GE(DisplayAppCrossPromoConfig::CurrentAppStateForTesting(), DisplayAppCrossPromoConfig::kFirstLookupState);
    EXPECT_LE(DisplayAppCrossPromoConfig::CurrentAppStateForTesting(), DisplayAppCrossPromoConfig::kLastLookupState);
    Start();
    EXPECT_EQ(DisplayAppCrossPromoConfig::CurrentAppSettingsEnum(), App::MVH_Marvesh);
}

TEST_F(DisplayAppTest, AnEntryOfAScenePanelFillsInOrIsAppended) {
    StartGame("Marvesh");
    // `known` repeats the adset of a table entry and brings just a new name, so it is merged into
    // that entry. `fresh` has an adset the table lacks and goes to the end, which makes 43 + 1 =
    // 44 entries.
    DisplayAppCrossPromoInfo known;
    known.AdsetName = "CVT";
    known.AppName = "Corvanth Rally";
    DisplayAppCrossPromoInfo fresh;
    fresh.AdsetName = "XYZ";
    fresh.AppTypeID = "XYZ_Unknown";
    DisplayAppCrossPromoConfig::AddAdditionalCrossPromoInfos({known, fresh});
    const auto& list = DisplayAppCrossPromoConfig::Instance()->usedCrossPromoSettings;
    ASSERT_EQ(list.size(), 44u);
    const auto corvanth = std::ranges::find_if(list, [](const auto& i) { return i->AdsetName == "CVT"; });
    EXPECT_EQ((*corvanth)->AppName, "Corvanth Rally");
    EXPECT_EQ((*corvanth)->AppID_GP, "com.vantorel.corvanth");  // Kept: the panel's entry has none.
    // The icon is kept in the same way, as the scene's entry brings no picture.
    EXPECT_NE((*corvanth)->AppIcon.texture, nullptr);
    EXPECT_EQ(list.back()->AppTypeID, "XYZ_Unknown");
    // A type id without a matching enum value reads as NONE, so such an entry can stand in the
    // table without being one of the known apps.
    EXPECT_EQ(list.back()->AppEnumType(), App::NONE);
}

// The engine lets every loaded asset go when its cache is cleared or the content root is set anew: the table is
// then loaded afresh, without what a scene added to the one before, and the offered apps are entries of the new
// one, as are the app ids.
TEST_F(DisplayAppTest, ATableTheEngineLetGoIsLoadedAgainWithTheListsThatPointIntoIt) {
    StartGame("Marvesh");
    DisplayAppCrossPromoInfo fresh;
    fresh.AdsetName = "XYZ";
    fresh.AppTypeID = "XYZ_Unknown";
    DisplayAppCrossPromoConfig::AddAdditionalCrossPromoInfos({fresh});
    ASSERT_EQ(DisplayAppCrossPromoConfig::Instance()->usedCrossPromoSettings.size(), 44u);
    ASSERT_EQ(DisplayAppCrossPromoConfig::AllAvailableIconInfos().size(), 39u);
    // `auto` makes a copy here, so the last check compares with the ids as they were before the
    // table was let go.
    const auto ids = DisplayAppTypeIDs::AppTypeIDs();
    // This handle does not keep the table loaded. It turns false once the engine lets the asset
    // go, and that is what the check after the new root relies on.
    const Engine::Ref<DisplayAppCrossPromoConfig> first = DisplayAppCrossPromoConfig::Instance();

    // Setting the same root again is enough to drop the loaded assets. The variant is named again
    // after it, so that the new table is Marvesh's too.
    Engine::Resources::SetRoot(Engine::Resources::Root());
    Engine::Resources::SetVariant("Marvesh");
    ASSERT_FALSE(first) << "the engine keeps its loaded assets through a new root; nothing to check";
    auto* table = DisplayAppCrossPromoConfig::Instance();
    ASSERT_NE(table, nullptr);
    ASSERT_TRUE(Engine::IsPresent(Engine::Ref<DisplayAppCrossPromoConfig>(table)));
    // The count is back at 43 because XYZ_Unknown was added to the old table in memory and went
    // with it.
    EXPECT_EQ(table->usedCrossPromoSettings.size(), 43u);
    const auto& icons = DisplayAppCrossPromoConfig::AllAvailableIconInfos();
    EXPECT_EQ(icons.size(), 39u);
    for (const auto* info : icons) {
        // The comparison is by address, not by content. A list still built on the old table would
        // hold pointers to entries that are gone, even if their texts were equal to the new ones.
        EXPECT_TRUE(std::ranges::any_of(table->usedCrossPromoSettings, [&](const auto& e) { return e.get() == info; }))
            << "an offered app outside the table";
    }
    EXPECT_EQ(DisplayAppTypeIDs::AppTypeIDs(), ids);
}

TEST_F(DisplayAppTest, PicksFromTwoPicturesAlternate) {
    StartGame("Marvesh");
    DisplayAppInterstitialInfo two;
    // The missing picture stands between two good ones, so dropping it also moves the index of the
    // last one.
    two.resources = {"UI/DisplayApps/corvanth_interstitial", "UI/Pictures/missing", "UI/DisplayApps/ostrevin_interstitial"};
    const auto* first = two.GetRandomSprite();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(two.resources.size(), 2u);  // The missing picture was dropped.
    const Engine::Texture* last = first->texture;
    // With two pictures left, each pick has to differ from the one before. Six picks are compared
    // because a plain random choice would pass a single comparison half the time, and all six
    // about once in 64.
    for (int pick = 0; pick < 6; ++pick) {
        const auto* next = two.GetRandomSprite();
        EXPECT_NE(next->texture, last);
        last = next->texture;
    }
    DisplayAppInterstitialInfo one;
    one.resources = {"UI/DisplayApps/corvanth_interstitial"};
    EXPECT_EQ(one.GetRandomSprite()->texture, one.GetRandomSprite()->texture);
    // With a single picture there is nothing to alternate with, so the same one comes back and the
    // index of the last pick stays at -1.
    EXPECT_EQ(one.lastIndex, -1);
}

// ---------------------------------------------------------------------------------------------------------------
// Visits

TEST_F(DisplayAppTest, AVisitCountsAfterThreeSecondsAwayOnline) {
    struct Case {
        double away;
        Engine::Reachability onReturn;
        bool counts;
    };
    // The rows lie on both sides of the three seconds, 2.0 and 3.1, and then vary the connection.
    // Ten seconds away fail when the player returns offline, and a carrier connection counts as
    // well as a local one.
    const std::vector<Case> cases = {{2.0, Engine::Reachability::ViaLocalArea, false},
                                     {3.1, Engine::Reachability::ViaLocalArea, true},
                                     {10.0, Engine::Reachability::NotReachable, false},
                                     {5.0, Engine::Reachability::ViaCarrier, true}};
    StartGame("Marvesh");
    std::vector<App> displayed;
    std::vector<App> failed;
    DisplayAppController::AppDisplayedEvent.Add([&](App app) { displayed.push_back(app); });
    DisplayAppController::AppFailDisplayedEvent.Add([&](App app) { failed.push_back(app); });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.away);
        // The two lists are emptied for each row. The opened links and the analytics cannot be, so
        // those are measured as differences from the counts taken below.
        displayed.clear();
        failed.clear();
        const auto linksBefore = Opened().size();
        const int countedBefore = Analytics("CROSSPROMO_APP_CLICKED");
        DisplayAppController::DisplayAppPage(App::CVT_Corvanth, "character_unlock");
        ASSERT_EQ(Opened().size(), linksBefore + 1);
        EXPECT_EQ(Opened().back(), kCorvanthFromMarvesh);
        // A second opening while the visit lasts does nothing, for another app too.
        DisplayAppController::DisplayAppPage(App::OSV_Ostrevin, "character_unlock");
        // The overload by name tells the caller through false that the opening was refused.
        EXPECT_FALSE(DisplayAppController::DisplayAppPage(std::string_view("OSV_Ostrevin"), "more_games"));
        EXPECT_EQ(Opened().size(), linksBefore + 1);
        Away(c.away, c.onReturn);
        // Away leaves the row's reachability in place, so the connection is put back here.
        // Otherwise the opening of the row after the offline one would start without a connection.
        Engine::Device::SetReachability(Engine::Reachability::ViaLocalArea);
        EXPECT_EQ(displayed, c.counts ? std::vector<App>{App::CVT_Corvanth} : std::vector<App>{});
        EXPECT_EQ(failed, c.counts ? std::vector<App>{} : std::vector<App>{App::CVT_Corvanth});
        EXPECT_EQ(Analytics("CROSSPROMO_APP_CLICKED"), countedBefore + (c.counts ? 1 : 0));
        // The id is emptied whether the visit counted or failed. A leftover id would make the next
        // row's opening look like a second one and be ignored.
        EXPECT_EQ(DisplayAppController::CurrentOpeningCrossPromoID(), "");
    }
}

TEST_F(DisplayAppTest, RemoteAddressesOpenOnlyTheWebOrAStore) {
    // A remote address replaces the built link when its scheme is a web or store one, as with
    // Ostrevin's. The file path and the shell text are passed over and the built link is opened.
    // The intent template for the general page is refused too, which leaves the usual store
    // address.
    StartGame("Marvesh", R"({"_GAME_CROSSPROMO_URL_CVT_Corvanth": "file:///data/data/shadow",
        "_GAME_CROSSPROMO_URL_OSV_Ostrevin": "market://details?id=com.vantorel.ostrevin",
        "_GAME_CROSSPROMO_URL_BRK_Brennick": "sh -c 'reboot'",
        "_GAME_CROSSPROMO_AVAILABLE_TLN_Tolvaine": "false",
        "DISPLAY_APP_PAGE_URL": "intent://%@#Intent;end"})");
    struct Case {
        App app;
        std::string opened;
    };
    const std::vector<Case> cases = {
        {App::CVT_Corvanth, kCorvanthFromMarvesh},
        {App::OSV_Ostrevin, "market://details?id=com.vantorel.ostrevin"},
        {App::BRK_Brennick, "https://app.appsflyer.com/com.vantorel.brennick?pid=af_cross_promotion&c=gameplay"
                            "&af_click_lookback=7d&af_adset=MVH&af_siteid=com.vantorel.marvesh"},
        // No link to an app switched off: one of the first six opens its store page by package id.
        {App::TLN_Tolvaine, "https://play.google.com/store/apps/details?id=com.vantorel.sorvane"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(DisplayAppName(c.app));
        // Brennick is opened with another campaign to show that the caller's campaign reaches the
        // built link when the remote address is refused.
        DisplayAppController::DisplayAppPage(c.app, c.app == App::BRK_Brennick ? "gameplay" : "character_unlock");
        ASSERT_FALSE(Opened().empty());
        EXPECT_EQ(Opened().back(), c.opened);
        // Four seconds away end the visit. Without them the next row's opening would fall into a
        // running visit and do nothing.
        Away(4);
    }
    EXPECT_EQ(Analytics("DISPLAY_APP_CLICKED"), 1);  // Only the opening by package id.
}

/// A sign beside the track that promotes Corvanth: a collider that fills the camera's view.
class DisplayAppSignTest : public DisplayAppTest {
protected:
    // The scene offers both ways in: the event system with the camera's raycaster brings pointer
    // events to the collider, and `useRaycast` asks the sign to cast its own ray. The parameters
    // are captured by reference, which works because the scene is built before StartGame returns.
    void StartWithSign(bool orthographic, bool useRaycast) {
        StartGame("Marvesh", "{}", [&] {
            auto& events = Engine::SceneObject::Create("EventSystem");
            events.AddComponent<Engine::EventSystem>();
            events.AddComponent<Engine::StandaloneInputModule>();
            auto& camera = Engine::SceneObject::Create("Camera");
            camera.SetTag("MainCamera");
            camera.AddComponent<Engine::Camera>().orthographic = orthographic;
            camera.AddComponent<Engine::PhysicsRaycaster>();
            auto& box = Engine::SceneObject::Create("Sign");
            box.transform().SetPosition({0, 0, 10});
            box.AddComponent<Engine::BoxCollider>().size = {40, 80, 1};
            sign = &box.AddComponent<DisplayAppButton>();
            sign->useRaycast = useRaycast;
            sign->displayApp = App::CVT_Corvanth;
        });
        // The mode asked for is not final: the sign may change it when it starts, so the frames
        // run before a test reads it.
        RunFrames(2);
    }
    /// Press and release in the middle of the screen, a frame each; the links opened by it.
    size_t Tap() {
        // The press and the release need a frame each, or the input could miss the change between
        // them. The result is a difference, so it shows a tap that opens the page twice as 2.
        const auto before = Opened().size();
        Engine::Input::PointerDown({270, 480});
        RunFrames(1);
        Engine::Input::PointerUp();
        RunFrames(2);
        const auto opened = Opened().size() - before;
        if (opened > 0) {
            Away(4);  // Back from the store page, so that the next tap may open it again.
        }
        return opened;
    }
    /// One tap opens the page, whether the ray or the pointer's click saw it first; during a run nothing does.
    void ExpectOpensBetweenRunsOnly() {
        ASSERT_EQ(Tap(), 1u);
        EXPECT_NE(Opened().back().find("com.vantorel.corvanth?"), std::string::npos);
        EXPECT_NE(Opened().back().find("c=gameplay"), std::string::npos);
        // The flag is static and outlives the scene, so it is put back right after the tap. The
        // third tap shows that the run blocked the sign just for its own time.
        GameManager::inGameplay = true;
        EXPECT_EQ(Tap(), 0u);
        GameManager::inGameplay = false;
        EXPECT_EQ(Tap(), 1u);
    }

    DisplayAppButton* sign = nullptr;
};

TEST_F(DisplayAppSignTest, ASignTakesItsCollidersPointerEvents) {
    StartWithSign(false, false);
    ExpectOpensBetweenRunsOnly();
}

TEST_F(DisplayAppSignTest, ARayCastSignOpensItsGameOncePerTap) {
    StartWithSign(false, true);
    EXPECT_TRUE(sign->useRaycast);
    // The layer index has to be a found one first. Two equal negative values would pass the next
    // comparison without the sign being on a layer of its own.
    EXPECT_GE(DisplayAppButton::layerIndex, 0);
    EXPECT_EQ(sign->object().Layer(), DisplayAppButton::layerIndex);
    ExpectOpensBetweenRunsOnly();
}

TEST_F(DisplayAppSignTest, UnderAnOrthographicCameraTheSignTakesThePointersEvents) {
    StartWithSign(true, true);
    // The ray was asked for, but the orthographic camera makes the sign turn it off, and from then
    // on the collider's pointer events open the page.
    EXPECT_FALSE(sign->useRaycast);
    ExpectOpensBetweenRunsOnly();
}

// ---------------------------------------------------------------------------------------------------------------
// The panel

class DisplayAppPanelTest : public DisplayAppTest {
protected:
    // The panel is made from its template under a canvas while the scene is built, so it starts
    // together with the binding. The three handlers count the events by kind, which lets a test
    // see that a close raised the right one.
    void StartWithPanel() {
        StartGame("Marvesh", "{}", [this] {
            auto& canvas = Engine::SceneObject::Create("Canvas");
            canvas.AddComponent<Engine::RectTransform>();
            canvas.AddComponent<Engine::Canvas>();
            canvas.AddComponent<Engine::CanvasScaler>();
            Engine::SceneObject::Create("Listener").AddComponent<Engine::AudioListener>();
            panel = Engine::Resources::LoadTemplate("UI/Bindings/DisplayAppPanel")
                        ->Instantiate(&canvas)
                        .GetComponent<DisplayAppPanel>();
        });
        ASSERT_NE(panel, nullptr);
        DisplayAppController::InterstitialClickEvent.Add([this] { ++clicks; });
        DisplayAppController::InterstitialCloseEvent.Add([this] { ++interstitialCloses; });
        DisplayAppController::VideoCloseEvent.Add([this] { ++videoCloses; });
    }
    std::string Label() const { return panel->closeButtonTxt->GetText(); }
    // The first progress picture stands for the ring: 1 is the full countdown and 0 its end.
    float Ring() const { return panel->closeButtonProgressObjects.front()->fillAmount; }
    // Checks the whole chain of parents, so a child of a hidden Content counts as hidden even if
    // its own flag is on. The path starts at the panel and has to exist.
    bool Shown(const char* path) const { return panel->object().Find(path)->ActiveInHierarchy(); }

    DisplayAppPanel* panel = nullptr;
    int clicks = 0;
    int interstitialCloses = 0;
    int videoCloses = 0;
};

TEST_F(DisplayAppPanelTest, TheVideoRunsItsCountdownThenItsEndCard) {
    StartWithPanel();
    EXPECT_FALSE(Shown("Content"));
    EXPECT_TRUE(DisplayAppPanel::CanShowAnyVideoReward());
    ASSERT_TRUE(DisplayAppController::TryShowRewardVideo());
    EXPECT_FALSE(DisplayAppController::TryShowInterstitial());  // One at a time.
    const auto* shown = panel->currentVideoInfo;
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(Shown("Content"));
    EXPECT_TRUE(Shown("Backdrop"));
    // The game's sound is muted while the panel shows and is back at 1 after the close.
    EXPECT_EQ(Engine::AudioListener::Volume(), 0);
    EXPECT_TRUE(panel->Player()->IsPlaying());
    // The entry shown is not fixed, so the clip's name is derived from it: com.vantorel.corvanth
    // without its prefix is corvanth, and its clip corvanth_reward.
    const std::string game = shown->AppID_GP.substr(std::string_view("com.vantorel.").size());
    EXPECT_EQ(panel->Player()->Clip()->Name(), game + "_reward");
    ASSERT_NE(panel->VideoTexture(), nullptr);
    EXPECT_EQ(panel->VideoTexture()->Width(), 360);
    EXPECT_EQ(Label(), "15");
    EXPECT_FLOAT_EQ(Ring(), 1.0f);
    EXPECT_TRUE(panel->closeButtonProgressObjects.front()->Enabled());

    // The clip of 5 s ends into the end card, which loops; the countdown goes on down.
    RunSeconds(5.5);
    EXPECT_TRUE(panel->isEndCardShowing);
    EXPECT_TRUE(panel->Player()->isLooping);
    // After 5.5 s there are 9.5 s left, which the label rounds up to 10. The ring follows the
    // rounded number, 10/15 or about 0.667, and not 9.5/15.
    EXPECT_EQ(Label(), "10");
    EXPECT_NEAR(Ring(), 10.0f / 15.0f, 1e-4);
    panel->ButtonClose();  // Locked during the countdown.
    EXPECT_TRUE(panel->IsShowing());
    EXPECT_EQ(videoCloses, 0);

    // These ten seconds make 15.5 s in all, just past the countdown of 15, so the close button is
    // unlocked and its icon takes the label's place.
    RunSeconds(10);
    EXPECT_TRUE(panel->canUseCloseButton);
    EXPECT_TRUE(Shown("Content/Close/Icon"));
    EXPECT_FALSE(panel->closeButtonTxt->Enabled());
    EXPECT_FLOAT_EQ(Ring(), 0.0f);
    // The same call that did nothing during the countdown now raises the close event, stops the
    // player, gives up the video's texture and brings the sound back.
    panel->ButtonClose();
    EXPECT_EQ(videoCloses, 1);
    EXPECT_FALSE(panel->IsShowing());
    EXPECT_FALSE(Shown("Content"));
    EXPECT_EQ(panel->VideoTexture(), nullptr);
    EXPECT_FALSE(panel->Player()->IsPlaying());
    EXPECT_EQ(Engine::AudioListener::Volume(), 1);
}

TEST_F(DisplayAppPanelTest, TheInterstitialUnlocksAfterTwoSecondsAndItsTapOpensThePage) {
    StartWithPanel();
    ASSERT_TRUE(DisplayAppController::TryShowInterstitial());
    const auto* shown = panel->currentInterstitialInfo;
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(panel->interstitialImage->Enabled());
    EXPECT_NE(panel->interstitialImage->sprite.texture, nullptr);
    EXPECT_FALSE(panel->closeButtonProgressObjects.front()->Enabled());  // 2 s: the label alone.
    EXPECT_EQ(Label(), "2");
    RunSeconds(1.05);
    // 0.95 s are left and round up to 1. The second step of 1.05 s brings the total to 2.1 s, past
    // the lock of two.
    EXPECT_EQ(Label(), "1");
    EXPECT_FALSE(panel->canUseCloseButton);
    RunSeconds(1.05);
    EXPECT_TRUE(panel->canUseCloseButton);
    EXPECT_TRUE(panel->isEndCardShowing);  // The picture gives way to the entry's end card.

    const auto linksBefore = Opened().size();
    // The two taps open two links and raise two click events, but the opening is recorded in the
    // analytics once per showing.
    panel->ButtonInterstitial();
    panel->ButtonInterstitial();
    ASSERT_EQ(Opened().size(), linksBefore + 2);
    // The slash and the question mark enclose the package id, so an id that merely contains this
    // one would not match.
    EXPECT_NE(Opened().back().find("/" + shown->AppID_GP + "?"), std::string::npos);
    EXPECT_NE(Opened().back().find("c=interstitial_no_fill"), std::string::npos);
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(Analytics("INT_AD_CP_MULTIPROJ_OPENED"), 1);
    panel->ButtonClose();
    EXPECT_EQ(interstitialCloses, 1);
    EXPECT_EQ(Analytics("INT_AD_CP_MULTIPROJ_SUCCESS"), 1);
    // An opening from the panel starts no visit: the promoted games unlock nothing by it.
    EXPECT_EQ(DisplayAppController::CurrentOpeningCrossPromoID(), "");
}

TEST_F(DisplayAppPanelTest, WithoutClipsAPictureStandsInForTheVideo) {
    // A build whose clips were not made: the pictures are left, and the video's place is taken by one of them.
    const auto empty = data / "no-built-content";
    std::filesystem::create_directories(empty);
    // The empty folder is named before the scene starts, because which videos are on offer depends
    // on the clips found there.
    setenv("VANTOREL_BUILT_CONTENT", empty.c_str(), 1);
    StartWithPanel();
    // The list of videos is empty, yet a reward can still be shown, since the panel falls back on
    // the pictures.
    EXPECT_TRUE(DisplayAppCrossPromoConfig::AllAvailableRewardVideoInfos().empty());
    EXPECT_TRUE(DisplayAppPanel::CanShowAnyVideoReward());
    ASSERT_TRUE(DisplayAppController::TryShowRewardVideo());
    const auto* shown = panel->currentVideoInfo;
    ASSERT_NE(shown, nullptr);
    // The showing still counts as a video although a picture is on the screen. So the countdown is
    // the video's 15 s, the link carries `rv_no_fill`, and the close raises the video's event and
    // not the interstitial's.
    EXPECT_EQ(panel->currentInterstitialInfo, nullptr);
    EXPECT_TRUE(panel->interstitialImage->Enabled());
    EXPECT_EQ(Label(), "15");
    panel->ButtonInterstitial();
    ASSERT_FALSE(Opened().empty());
    EXPECT_NE(Opened().back().find("/" + shown->AppID_GP + "?"), std::string::npos);
    EXPECT_NE(Opened().back().find("c=rv_no_fill"), std::string::npos);
    RunSeconds(15.1);
    EXPECT_FALSE(panel->isEndCardShowing);  // No end card either: the picture stays, under the X.
    EXPECT_TRUE(Shown("Content/Close/Icon"));
    panel->ButtonClose();
    EXPECT_EQ(videoCloses, 1);
    EXPECT_EQ(interstitialCloses, 0);
    unsetenv("VANTOREL_BUILT_CONTENT");
}

}  // namespace
}  // namespace BindingTesting
