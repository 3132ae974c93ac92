// How one game of a queue answer becomes a unit's entry: the creatives the screen's orientation calls for, paired
// by position; the store target of the store that installed the game; and the items that are left out.

#include <gtest/gtest.h>

#include "engine/render/screen.hpp"
#include "standins/ads/stand_in_screens.hpp"
#include "tests/framework/crosspromo/waterfall/waterfall_road_fixture.hpp"

namespace CrossPromoTests {
namespace {

using Vantorel::CrossPromo::CrossPromoAnalytics;
using Vantorel::CrossPromo::CrossPromoAnalyticsItem;
using Vantorel::CrossPromo::CrossPromoAndroidTarget;
using Vantorel::CrossPromo::WaterfallSource::QueueAsset;
using Vantorel::CrossPromo::WaterfallSource::QueueItem;

// Builds a game from pairs of format and address, always with a Google Play target; tests that
// need other targets change them afterwards. Assets keep the order given, which matters because
// creatives are paired by position.
QueueItem Item(std::vector<std::pair<std::string, std::string>> assets) {
    QueueItem item;
    item.productName = "Corvanth";
    item.productId = "com.vantorel.Corvanth";
    int id = 1;
    for (const auto& [format, url] : assets) {
        // The asset takes the address first and the format second, the reverse of the pair. Ids
        // count up from "1", and the original name is the address with ".file" added, which a
        // later test checks.
        item.assets.push_back({url, format, std::to_string(id++), url + ".file", "1x1"});
    }
    item.clickTargets.googlePlay =
        CrossPromoAndroidTarget{"https://play.google.com/store/apps/details?id=com.vantorel.Corvanth", false,
                                "com.vantorel.Corvanth", "spring"};
    return item;
}

// Reduces an entry to the addresses of page and video for each content, so that a whole pairing
// can be compared at once. A "-" stands for a content without a page. The video is read without a
// check, since a converted entry is expected to have one in each content.
std::vector<std::pair<std::string, std::string>> Pairs(const WaterfallEntry& entry) {
    std::vector<std::pair<std::string, std::string>> pairs;
    for (const auto& content : entry.contents) {
        pairs.emplace_back(content->HtmlAsset() ? content->HtmlAsset()->RemoteUri : "-",
                           content->VideoAsset()->RemoteUri);
    }
    return pairs;
}

// Runs the conversion on a started source whose initialization is held at the consent question, so
// that it makes no queue requests of its own while the tests feed it items by hand.
class QueueConversionTest : public WaterfallRoadTest {
protected:
    void SetUp() override {
        WaterfallRoadTest::SetUp();
        // Must come before Start(): with a choice already set, the question would not hold the
        // source back.
        StandIns::ConsentDialog::choice.reset();  // The source is started but asks the server nothing.
        Start();
    }
    void TearDown() override {
        // The question waits no longer.
        RunUntil([] { return StandIns::ConsentDialogScreen::IsShown(); }, 10);
        // Can be answered only once the dialog is on screen, which is why the wait comes first.
        StandIns::ConsentDialogScreen::Answer(false);
        // Lets the source finish its initialization before the base class takes the framework
        // down.
        RunUntil([&] { return Source().IsInitialized(); }, 10);
        Engine::Device::SetInstallerPackageName("");
        WaterfallRoadTest::TearDown();
    }
};

TEST_F(QueueConversionTest, TheScreensOrientationPicksTheCreativesWhichArePairedByPosition) {
    using Engine::DeviceOrientation;
    using Engine::ScreenOrientation;
    // Three landscape pages and two portrait ones; portrait videos only.
    const QueueItem item = Item({{"htmlInterstitialFormatLandscape", "L1"},
                                 {"htmlInterstitialFormatLandscape", "L2"},
                                 {"htmlInterstitialFormatLandscape", "L3"},
                                 {"htmlInterstitialFormat", "P1"},
                                 {"htmlInterstitialFormat", "P2"},
                                 {"videoInterstitialFormat", "V1"},
                                 {"videoInterstitialFormat", "V2"}});
    struct Case {
        const char* what;
        int width, height;
        ScreenOrientation setting;
        DeviceOrientation held;
        bool landscape;
    };
    // The first two rows set the orientation setting and the device against the screen's shape, to
    // show that width and height decide on their own. On a square screen the setting decides, and
    // only with auto-rotation does the way the device is held count.
    const Case cases[] = {
        {"portrait screen", 540, 960, ScreenOrientation::LandscapeLeft, DeviceOrientation::LandscapeLeft, false},
        {"landscape screen", 960, 540, ScreenOrientation::Portrait, DeviceOrientation::Portrait, true},
        {"square, set to portrait", 600, 600, ScreenOrientation::Portrait, DeviceOrientation::LandscapeLeft, false},
        {"square, set to landscape", 600, 600, ScreenOrientation::LandscapeRight, DeviceOrientation::Portrait, true},
        {"square, rotating, held sideways", 600, 600, ScreenOrientation::AutoRotation,
         DeviceOrientation::LandscapeRight, true},
        {"square, rotating, held upright", 600, 600, ScreenOrientation::AutoRotation, DeviceOrientation::Portrait,
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // All three are set before the conversion, which reads them at the time of the call; the
        // item itself stays the same throughout.
        Engine::Screen::SetSize(c.width, c.height);
        Engine::Device::SetScreenOrientationSetting(c.setting);
        Engine::Device::SetOrientation(c.held);
        const auto entry = Source().ConvertToWaterfallEntry(&item, AdUnit::Interstitial);
        ASSERT_TRUE(entry);
        // Pairs are made up to the shorter list: of three landscape pages and two videos, L3 has
        // no partner and is dropped. The landscape cases still get the portrait videos, because
        // the item has no landscape ones.
        const std::vector<std::pair<std::string, std::string>> expected =
            c.landscape ? std::vector<std::pair<std::string, std::string>>{{"L1", "V1"}, {"L2", "V2"}}
                        : std::vector<std::pair<std::string, std::string>>{{"P1", "V1"}, {"P2", "V2"}};
        EXPECT_EQ(Pairs(*entry), expected);
    }
    // Screen and device settings are shared by the whole process, so the portrait values are put
    // back for the tests that follow.
    Engine::Screen::SetSize(540, 960);
    Engine::Device::SetScreenOrientationSetting(ScreenOrientation::Portrait);
    Engine::Device::SetOrientation(DeviceOrientation::Portrait);
}

TEST_F(QueueConversionTest, EachUnitTakesItsOwnFormats) {
    const QueueItem item = Item({{"sdBannerFormat", "sd"},
                                 {"hdEmbeddedFormat", "square"},
                                 {"smallInteractiveIconsFormat", "small"},
                                 {"bigInteractiveIconsFormat", "big"},
                                 {"htmlRewardedFormat", "page"},
                                 {"videoRewardedFormat", "clip"}});
    // The page that banners and icons are shown in; it comes from the server's address, not from
    // the item.
    const std::string container = server.BannerContainerUrl();
    struct Case {
        AdUnit unit;
        std::vector<std::pair<std::string, std::string>> contents;
        std::string creationId;
    };
    // Each unit builds its contents differently. A banner or an icon puts a picture into the
    // container page, an embedded square has no page, and a rewarded ad brings its own. The big
    // icon is taken over the small one, and only the banner has a creation id, which is the
    // container's address.
    const Case cases[] = {
        {AdUnit::Banner, {{container, "sd"}}, container},  // No hd banner: the sd one, in our container page.
        {AdUnit::EmbeddedSquare, {{"-", "square"}}, ""},
        {AdUnit::InteractiveIcon, {{container, "big"}}, ""},
        {AdUnit::Rewarded, {{"page", "clip"}}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Vantorel::CrossPromo::ToString(c.unit));
        const auto entry = Source().ConvertToWaterfallEntry(&item, c.unit);
        ASSERT_TRUE(entry);
        EXPECT_EQ(Pairs(*entry), c.contents);
        EXPECT_EQ(entry->creationId, c.creationId);
        EXPECT_EQ(entry->targetPlacement, "default");
        EXPECT_EQ(entry->mediaType, "app");
        // Checked before the dereference below.
        ASSERT_TRUE(entry->contents[0]->VideoAsset()->AssetInfo);
        // The name that Item() made from the address must reach the asset, so "sd" has the
        // original name "sd.file".
        EXPECT_EQ(entry->contents[0]->VideoAsset()->AssetInfo->originalName,
                  entry->contents[0]->VideoAsset()->RemoteUri + ".file");
    }
    // Interstitial formats are not the rewarded unit's: nothing to show.
    EXPECT_FALSE(Source().ConvertToWaterfallEntry(&item, AdUnit::Interstitial));
    // A unit without creatives is reported as lacking video, whatever kind of asset it would have
    // used.
    EXPECT_TRUE(Logged("The entry does not have video content! The entry will be skipped. ProductName: Corvanth."));
}

TEST_F(QueueConversionTest, TheStoreThatInstalledTheGameChoosesItsTarget) {
    QueueItem both = Item({{"hdEmbeddedFormat", "square"}});
    // Differs from the Google Play target in its bundle id, so that the id alone tells which of
    // the two was chosen.
    both.clickTargets.amazonStore = CrossPromoAndroidTarget{"amazon-page", true, "com.vantorel.Corvanth.amazon", ""};
    const QueueItem googleOnly = Item({{"hdEmbeddedFormat", "square"}});
    struct Case {
        const char* what;
        std::string installer;
        const QueueItem* item;
        std::string vendor;
        std::string bundleId;
        bool defaulted;  ///< The note that the platform's own store was missing.
    };
    // The note about the missing platform target belongs only to the last row, where an Amazon
    // install has to make do with Google Play.
    const Case cases[] = {
        {"Google Play install", "", &both, "com.android.vending", "com.vantorel.Corvanth", false},
        {"Amazon install, Amazon target", "com.amazon.venezia", &both, "com.amazon.venezia",
         "com.vantorel.Corvanth.amazon", false},
        {"Amazon install, Google Play only", "com.amazon.venezia", &googleOnly, "com.android.vending",
         "com.vantorel.Corvanth", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Engine::Device::SetInstallerPackageName(c.installer);
        // Without this, the note from one case could be found again in the next.
        log.clear();
        const auto entry = Source().ConvertToWaterfallEntry(c.item, AdUnit::EmbeddedSquare);
        ASSERT_TRUE(entry);
        EXPECT_EQ(entry->vendorBundleId, c.vendor);
        EXPECT_EQ(entry->bundleId, c.bundleId);
        // The internal id follows the chosen store's bundle id, not the product id of the item, so
        // it changes with the installer.
        EXPECT_EQ(entry->internalId, c.bundleId);
        EXPECT_EQ(Logged("Source platform is amazon, but click targets for this platform were not included."),
                  c.defaulted);
    }
    QueueItem none = Item({{"hdEmbeddedFormat", "square"}});
    none.clickTargets.googlePlay.reset();
    // The fallback goes one way only. An Amazon install may use a Google Play target, but here the
    // only store target is Amazon's and the game is skipped.
    none.clickTargets.amazonStore = CrossPromoAndroidTarget{"amazon-page", false, "a", ""};
    // The last case of the loop left the Amazon installer set, under which this target would have
    // been usable.
    Engine::Device::SetInstallerPackageName("");
    EXPECT_FALSE(Source().ConvertToWaterfallEntry(&none, AdUnit::EmbeddedSquare));
    EXPECT_TRUE(Logged("There is missing a click target. The entry will be skipped! ProductName: Corvanth."));
}

TEST_F(QueueConversionTest, TheEntryCarriesTheTargetsAndTheTrackingOfTheItem) {
    QueueItem item = Item({{"hdEmbeddedFormat", "square"}});
    // Replaces the "spring" that Item() sets, so that the conversion has to put in its own
    // default, checked below.
    item.clickTargets.googlePlay->utmSource = "";
    item.clickTargets.web = Vantorel::CrossPromo::CrossPromoWebTarget{"https://vantorel.example/corvanth"};
    // The web and App Store targets only add their own fields to the entry; its store address
    // still comes from Google Play.
    item.clickTargets.appStore = Vantorel::CrossPromo::CrossPromoAppStoreClickTarget{"", false, "1", "page-7"};
    // Clicks come first and impressions second. The lists differ in length and content, so a
    // mix-up would show in the checks below.
    item.analytics = CrossPromoAnalytics{std::vector<CrossPromoAnalyticsItem>{{"c1", "GET"}, {"c2", "GET"}},
                                         std::vector<CrossPromoAnalyticsItem>{{"i1", "GET"}}};
    const auto entry = Source().ConvertToWaterfallEntry(&item, AdUnit::EmbeddedSquare);
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->utmSource, "velmora_crosspromo");
    EXPECT_EQ(entry->webUrl, "https://vantorel.example/corvanth");
    EXPECT_EQ(entry->appStoreProductPageId, "page-7");
    EXPECT_EQ(entry->storeUrl, "https://play.google.com/store/apps/details?id=com.vantorel.Corvanth");
    EXPECT_EQ(entry->displayName, "Corvanth");
    EXPECT_EQ(entry->clickUrls, (std::vector<std::string>{"c1", "c2"}));
    EXPECT_EQ(entry->impressionUrls, (std::vector<std::string>{"i1"}));
    EXPECT_TRUE(Logged("[CPWaterfallSource] converted waterfall entry {"));

    // Tracking with one of its two lists missing is broken metadata; none at all is an untracked game.
    item.analytics->onImpression.reset();
    // Other broken items are logged and skipped, but this one throws, so a caller that converts a
    // whole queue has to expect an exception here.
    EXPECT_THROW(Source().ConvertToWaterfallEntry(&item, AdUnit::EmbeddedSquare), std::runtime_error);
    item.analytics.reset();
    // The same item converts again once its analytics are gone, so the exception came from the
    // half-filled tracking and nothing else.
    const auto untracked = Source().ConvertToWaterfallEntry(&item, AdUnit::EmbeddedSquare);
    ASSERT_TRUE(untracked);
    EXPECT_TRUE(untracked->clickUrls.empty());

    // The last three items each fail at a different point: no assets at all, an asset without an
    // address, and no item. Each gives an empty result and a message of its own, so the log need
    // not be cleared between them.
    QueueItem bare = Item({});
    EXPECT_FALSE(Source().ConvertToWaterfallEntry(&bare, AdUnit::EmbeddedSquare));
    EXPECT_TRUE(Logged("Malformed ad during processing id: com.vantorel.Corvanth. The ad does not contain assets"));
    QueueItem blank = Item({{"hdEmbeddedFormat", ""}});
    EXPECT_FALSE(Source().ConvertToWaterfallEntry(&blank, AdUnit::EmbeddedSquare));
    EXPECT_TRUE(Logged("The entry has malformed data."));
    // A null element is accepted as input and reported, not dereferenced.
    EXPECT_FALSE(Source().ConvertToWaterfallEntry(nullptr, AdUnit::EmbeddedSquare));
    EXPECT_TRUE(Logged("Queue returned missing element."));
}

}  // namespace
}  // namespace CrossPromoTests
