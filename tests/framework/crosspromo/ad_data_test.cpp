// One ad's records: what an entry without creative sets becomes, the tracking addresses with the creative's id
// and name, the rotation of creative sets, which sets are usable, and the snapshot a shown ad carries.

#include <gtest/gtest.h>

#include "framework/core/json.hpp"
#include "framework/crosspromo/ad_data.hpp"

namespace CrossPromoTests {
namespace {

using namespace Vantorel::CrossPromo;

// Checks ad records built from hand-filled waterfall entries, with no fixture, server or frames
// involved. Most tests fill a WaterfallEntry, turn it into an ad through
// AdData::FromWaterfallEntry and read back what the ad answers, while the usability test builds
// Content objects directly. The ad answers through its current creative set, so rotating it
// changes which video's details the tracking addresses carry. The last test copies an ad into a
// DisplayedAdInfo and checks that copy's text and JSON forms. At makes an asset that is given a
// remote address and nothing else.
std::shared_ptr<Asset> At(const std::string& url) {
    return std::make_shared<Asset>(url);
}

TEST(AdData, AnEntryWithoutCreativeSetsTakesItsAddressesAndAStore) {
    WaterfallEntry entry;
    entry.internalId = "com.velmora.corvanth";
    entry.displayName = "Corvanth";
    entry.hostAssetUrl = "https://cp.example/h.html";
    entry.contentAssetsUrl = {{"video", "https://cp.example/v.mp4"}};
    const auto ad = AdData::FromWaterfallEntry(entry);
    ASSERT_EQ(ad->contents.size(), 1u);
    EXPECT_EQ(ad->remoteHostAssetUrl(), "https://cp.example/h.html");
    EXPECT_EQ(ad->remoteContentAssetUrl(), "https://cp.example/v.mp4");
    // The entry names no store here, so this value is filled in by the conversion. The next entry
    // names one and keeps it.
    EXPECT_EQ(ad->vendorBundleId, "com.android.vending");
    // The page has a remote address but no local file yet, and readiness asks for the local file.
    EXPECT_FALSE(ad->HostAssetReady());

    // Without "video" the set has a video asset with no address: nothing to fetch, so it counts as ready.
    entry.contentAssetsUrl = {{"picture", "https://cp.example/p.png"}};
    entry.vendorBundleId = "com.amazon.venezia";
    const auto pictureOnly = AdData::FromWaterfallEntry(entry);
    ASSERT_NE(pictureOnly->CurrentContent(), nullptr);
    EXPECT_TRUE(pictureOnly->remoteContentAssetUrl().empty());
    EXPECT_TRUE(pictureOnly->ContentAssetReady());
    EXPECT_EQ(pictureOnly->vendorBundleId, "com.amazon.venezia");

    // Neither sets nor addresses: no content at all, and nothing to wait for.
    entry.contentAssetsUrl.clear();
    // hostAssetUrl is still set from the top of the test, so clearing contentAssetsUrl is enough
    // to leave the ad without a set. Both readiness checks then answer true, so a caller that
    // needs a creative must also test CurrentContent for null.
    const auto empty = AdData::FromWaterfallEntry(entry);
    EXPECT_EQ(empty->CurrentContent(), nullptr);
    EXPECT_TRUE(empty->ContentAssetReady() && empty->HostAssetReady());
}

TEST(AdData, TrackingAddressesCarryTheCreativesIdAndNameAsTheyAre) {
    WaterfallEntry entry;
    entry.clickUrls = {"https://t.example/c?x=1", "https://t.example/c2"};
    entry.impressionUrls = {"https://t.example/i"};
    auto video = At("https://cp.example/v.mp4");
    // The second and third values, the id and the file name, are the ones that turn up in af_ad_id
    // and af_ad below.
    video->AssetInfo = std::make_shared<AssetInfo>(AssetInfo{"video", "777", "spring jump.mp4", "12"});
    entry.contents = {std::make_shared<Content>(nullptr, video), std::make_shared<Content>(nullptr, At("https://b"))};
    auto ad = AdData::FromWaterfallEntry(entry);
    EXPECT_EQ(ad->ClickUrls(), (std::vector<std::string>{"https://t.example/c?x=1&af_ad_id=777&af_ad=spring jump.mp4",
                                                         "https://t.example/c2&af_ad_id=777&af_ad=spring jump.mp4"}));
    EXPECT_EQ(ad->impressionUrls(), (std::vector<std::string>{"https://t.example/i&af_ad_id=777&af_ad=spring jump.mp4"}));
    // The second set's video has no description: the raw addresses.
    ad->RotateContent();
    EXPECT_EQ(ad->ClickUrls(), entry.clickUrls);
    // With two sets the index goes from 0 to 1 and this second rotation wraps it back to 0.
    ad->RotateContent();
    EXPECT_EQ(ad->ContentIndex, 0);
}

TEST(AdData, ACreativeSetIsUsableWithAVideoAddressAndNoPageWithoutOne) {
    // Each case holds page, video and expected answer. A null page is accepted, because a set may
    // be a video alone, but a page with an empty address spoils the set even beside a good video.
    // The video must exist and have an address.
    const struct {
        std::shared_ptr<Asset> html, video;
        bool valid;
    } cases[] = {
        {At("h"), At("v"), true}, {nullptr, At("v"), true}, {At(""), At("v"), false},
        {At("h"), At(""), false}, {At("h"), nullptr, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Content(c.html, c.video).IsValid(), c.valid)
            << (c.html ? c.html->RemoteUri : "null") << " " << (c.video ? c.video->RemoteUri : "null");
    }
    EXPECT_FALSE(Content().IsValid());
    const auto remote = Content(nullptr, At("v")).RemoteAssets();
    // The Html key is present even though the set has no page; its value is what is empty. A
    // reader of this map has to test the value, not the key.
    EXPECT_FALSE(remote.at("Html").has_value());
    EXPECT_EQ(remote.at("video"), "v");
}

TEST(DisplayedAdInfo, TheSnapshotCopiesTheAdAndWritesEveryFieldForTheLog) {
    WaterfallEntry entry;
    entry.internalId = "com.velmora.torvik";
    entry.displayName = "Torvik";
    entry.creationId = "c9";
    entry.mediaType = "video";
    entry.clickUrls = {"https://t/c"};
    entry.storeUrl = "https://play.google.com/store/apps/details?id=com.velmora.torvik";
    const auto ad = AdData::FromWaterfallEntry(entry);
    auto info = DisplayedAdInfo::FromAdData(*ad, "menu");
    EXPECT_EQ(info.placementIdentifier, "menu");
    EXPECT_EQ(info.promotedAppId, "com.velmora.torvik");
    EXPECT_EQ(info.promotedAppName, "Torvik");
    EXPECT_EQ(info.promotedMediaType, "video");
    EXPECT_EQ(info.vendorBundleId, "com.android.vending");
    EXPECT_FALSE(info.alreadyClicked || info.alreadyImpressed || info.isInstalled);
    const auto text = info.ToString();
    EXPECT_TRUE(text.starts_with("placementIdentifier: menu, creationId: c9, promotedAppId: com.velmora.torvik, "))
        << text;
    // The space belongs to the opening bracket, so an empty list still reads "[ ]".
    EXPECT_NE(text.find("clickTrackingUrls [ https://t/c], impressionTrackingUrls [ ], "), std::string::npos) << text;
    // An unset schemaUri is written as (null) in this text but as a plain null in the JSON below.
    EXPECT_NE(text.find("schemaUri: (null), isInstalled: False, "), std::string::npos) << text;

    // Each shown ad keeps its own flags.
    auto other = info;
    other.alreadyClicked = true;
    EXPECT_FALSE(info.alreadyClicked);

    const auto json = Vantorel::Json::SerializeToString(info);
    EXPECT_NE(json.find(R"("promotedAppName":"Torvik")"), std::string::npos) << json;
    EXPECT_NE(json.find(R"("schemaUri":null)"), std::string::npos) << json;
}

}  // namespace
}  // namespace CrossPromoTests
