// The links out of the game: the social buttons with their remote switches, app and web links and the follow on
// return; the legal links; which links may open at all; the version label and the screenshot.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/device/device.hpp"
#include "engine/render/texture.hpp"
#include "engine/ui/selectable.hpp"
#include "engine/ui/text.hpp"
#include "framework/foundation/file_utility.hpp"
#include "game/bindings/qs_plugins_binding.hpp"
#include "game/flow/application_pause_helper.hpp"
#include "game/flow/remote_value.hpp"
#include "game/screens/link_opener.hpp"
#include "game/screens/settings/legal_buttons.hpp"
#include "game/screens/settings/screenshot_controller.hpp"
#include "game/screens/settings/version_info.hpp"
#include "game/screens/social_controller.hpp"
#include "tests/game/flow/flow_test.hpp"
#include "tests/game/flow/shipped_framework.hpp"

namespace {

using Engine::Device;
using Engine::SceneObject;
using Utils::Socials::SocialButton;
using Utils::Socials::SocialController;
using Social = Utils::Socials::SocialTypeEnum;

// Every link test watches the device's record of opened links instead of a browser. The record can
// already hold links when a test begins, so tests take the count first and compare against it. The
// social tests add remote values, pauses and running time, which together decide whether an app
// link, a web link or nothing opens. The legal buttons are tried with and without the framework,
// and the version and screenshot tests work on files under the test's own folder.
size_t Opened() {
    return Device::OpenedLinks().size();
}
// An empty record gives an empty string, as back() on an empty list is undefined. The last link
// alone can't show that something opened twice, so tests pair it with the count.
std::string LastOpened() {
    const auto links = Device::OpenedLinks();
    return links.empty() ? std::string() : links.back();
}

TEST(LinkOpenerTest, OnlyWebAppAndStoreLinksOpen) {
    struct Case {
        const char* url;
        bool safe;
    };
    // The scheme is matched in either case, and the shape counts too: "https:" and "http:/" lack
    // the two slashes, "://" lacks the scheme, and a space or line break refuses an otherwise good
    // link.
    const Case cases[] = {
        {"https://www.example.com/page", true}, {"HTTP://example.com", true},    {"fb://page/123", true},
        {"market://details?id=a.b", true},      {"javascript:alert(1)", false},  {"file:///etc/passwd", false},
        {"https://a.com/x y", false},           {"https://a.com/\n; rm -rf", false}, {"", false},
        {"https:", false},                      {"intent://x#Intent;end", false}, {"://nothing", false},
        {"http:/example.com", false},           {"itms-apps://itunes.example.com/app/id1", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LinkOpener::IsSafe(c.url), c.safe) << c.url;
    }
    // A refusal must show twice: Open returns false, and the count proves that the link never
    // reached the device.
    const size_t before = Opened();
    EXPECT_FALSE(LinkOpener::Open("javascript:alert(1)"));
    EXPECT_EQ(Opened(), before);
    EXPECT_TRUE(LinkOpener::Open("https://example.com"));
    EXPECT_EQ(LastOpened(), "https://example.com");
}

class SocialTest : public FlowTesting::FlowTest {
protected:
    // The ready flag is set before the scene starts, since the components may look at it from
    // their first frame. Passing false leaves the controller waiting, so a test can raise the flag
    // itself later. The returned controller belongs to the scene.
    SocialController& Build(bool ready = true) {
        QSPluginsBinding::IsReady = ready;
        SocialController* made = nullptr;
        StartWithScene("Main", [&] {
            SceneObject::Create("Pause").AddComponent<Utils::ApplicationPauseHelper>();
            made = &SceneObject::Create("Socials").AddComponent<SocialController>();
            // These are the build's defaults: a network not listed, such as Twitter, is off unless
            // a remote value turns it on.
            made->enabledButtons = {Social::FACEBOOK, Social::YOUTUBE};
        });
        RunFrames(2);
        return *made;
    }
    // The whole map is sent each time, so values set earlier in the same test stay in force beside
    // the new one.
    void SetRemote(const std::string& key, const std::string& value) {
        remote[key] = value;
        Utils::RemoteValue::RemoteConfigFetchedSuccess(remote);
    }
    // True is the game going to the background, false its return.
    static void Away(bool away) { Utils::ApplicationPauseHelper::ChangePaused(away); }

    Utils::RemoteValue::RemoteValues remote;
};

TEST_F(SocialTest, AButtonShowsByItsRemoteSwitchElseByTheBuildsDefault) {
    Build();
    EXPECT_TRUE(SocialController::GetButtonState(Social::FACEBOOK));
    EXPECT_FALSE(SocialController::GetButtonState(Social::TWITTER));
    // The remote value wins in both directions: Twitter goes from off to on, Facebook from on to
    // off.
    SetRemote("_GAME_SOCIAL_BUTTON_TWITTER", "true");
    SetRemote("_GAME_SOCIAL_BUTTON_FACEBOOK", "false");
    EXPECT_TRUE(SocialController::GetButtonState(Social::TWITTER));
    EXPECT_FALSE(SocialController::GetButtonState(Social::FACEBOOK));
    // YouTube has no remote value here, so its state rests on the default alone, which the company
    // name now turns off.
    SocialController::appCompanyName = "Someone Else";
    EXPECT_FALSE(SocialController::GetButtonState(Social::YOUTUBE)) << "defaults are on only in the maker's builds";
}

TEST_F(SocialTest, AnAppLinkThatLeavesTheGameOpensNoWebLinkAndAStayAwayCountsAsAFollow) {
    auto& social = Build();
    std::vector<Social> followed;
    // The handler writes into a local list, and the event comes from Away(false), while that list
    // is still alive.
    SocialController::IsSocialRewardClaimEvent.Add(social, [&](Social type) { followed.push_back(type); });
    const size_t before = Opened();
    social.ShowSocial(Social::FACEBOOK);
    EXPECT_EQ(LastOpened(), "fb://page/vantorelstudio");
    social.ShowSocial(Social::YOUTUBE);  // A second tap while the first opens.
    Away(true);
    // Two seconds serve both checks: they pass the 1.5 s that make a follow, and they outlast the
    // wait after which the web link would have opened had the game stayed in front.
    RunSeconds(2);
    Away(false);
    EXPECT_EQ(Opened(), before + 1) << "neither the web page nor the second network";
    EXPECT_EQ(followed, std::vector<Social>{Social::FACEBOOK});
    EXPECT_EQ(social.currentOpeningSocial, Social::NONE);
}

TEST_F(SocialTest, AnAppLinkThatDoesNotLeaveIsFollowedByTheWebLinkAndAQuickReturnIsNoFollow) {
    auto& social = Build();
    int follows = 0;
    SocialController::IsSocialRewardClaimEvent.Add(social, [&](Social) { ++follows; });
    social.ShowSocial(Social::FACEBOOK);
    // The game never went to the background, so 0.6 s is enough for the web link to follow the app
    // link.
    RunSeconds(0.6);
    EXPECT_EQ(LastOpened(), "https://www.facebook.com/vantorelstudio");
    Away(true);
    RunSeconds(0.5);
    Away(false);
    EXPECT_EQ(follows, 0) << "back in under 1.5 s";
    // This works only if the quick return also cleared the network being opened; otherwise the tap
    // would be ignored like a second tap.
    social.ShowSocial(Social::YOUTUBE);  // The next tap works again.
    EXPECT_EQ(LastOpened(), "https://www.youtube.com/@vantorelstudio") << "no app link for it: the web at once";
}

TEST_F(SocialTest, AShortAppTableAndAnUnsafeRemoteLinkOpenNothingHarmful) {
    auto& social = Build();
    EXPECT_EQ(social.GetAppUrl(Social::DISCORD), "");
    // Cutting the table to two entries puts Discord past its end, which must give an empty link,
    // not a read outside the list.
    social.webUrls.resize(2);
    EXPECT_EQ(social.GetWebUrl(Social::DISCORD), "");
    SetRemote("_GAME_SOCIAL_WEB_URL_TWITTER", "file:///etc/passwd");
    const size_t before = Opened();
    // The remote link is refused when opened, and the controller must then drop its opening state,
    // or later taps would stay blocked.
    social.ShowSocial(Social::TWITTER);
    EXPECT_EQ(Opened(), before);
    EXPECT_EQ(social.currentOpeningSocial, Social::NONE) << "nothing opened: the next tap may try again";
    social.ShowSocial(Social::DISCORD);
    EXPECT_EQ(Opened(), before);
}

TEST_F(SocialTest, ButtonsMadeBeforeTheRemoteValuesRefreshOnceTheyCome) {
    // The controller is built while the plugins are not ready, so the button is made before the
    // state it depends on is settled.
    auto& social = Build(false);
    SetRemote("_GAME_SOCIAL_BUTTON_TWITTER", "true");
    // The switch acts on the button's parent, so the test needs a row around it and reads the
    // row's state.
    auto& parent = SceneObject::Create("Row");
    auto& object = SceneObject::Create("Twitter", &parent);
    object.AddComponent<Engine::Button>();
    auto& button = object.AddComponent<SocialButton>();
    button.socialType = Social::TWITTER;
    SocialController::appCompanyName = "Someone Else";
    RunFrames(1);
    EXPECT_TRUE(parent.ActiveSelf());
    // The new value comes before the ready flag. The row must go off by itself in the following
    // frames, with no call from the test to the button.
    SetRemote("_GAME_SOCIAL_BUTTON_TWITTER", "false");
    QSPluginsBinding::IsReady = true;
    RunFrames(2);
    EXPECT_TRUE(SocialController::IsReady);
    EXPECT_FALSE(parent.ActiveSelf());
    (void)social;
}

class SettingsLinksTest : public FlowTesting::FlowTest {};

TEST_F(SettingsLinksTest, AnAuthoredLegalLinkOpensAndWithoutTheFrameworkNothingDoes) {
    StartWithScene("Main");
    auto& privacy = SceneObject::Create("Privacy").AddComponent<PrivacyPolicyButton>();
    auto& terms = SceneObject::Create("Terms").AddComponent<TermsOfServiceButton>();
    // A link set on the button is opened as it is, so this one needs no service; the terms button
    // has none set and depends on the framework.
    privacy.urlToOpen = "https://example.com/privacy";
    const size_t before = Opened();
    privacy.ButtonClick();
    EXPECT_EQ(LastOpened(), "https://example.com/privacy");
    terms.ButtonClick();
    EXPECT_EQ(Opened(), before + 1) << "no metadata service, no link";
    // An empty address still leaves the ready flag up: ready means the question is settled, not
    // that there is a link.
    EXPECT_EQ(SettingsPanel::PrivacyPolicyUrl(), "");
    EXPECT_TRUE(SettingsPanel::isPrivacyPolicyReady);
    SceneObject::Create("Consent").AddComponent<UsercentricsButton>().ButtonClick();  // No consent service: nothing.
}

// The shipped configuration named no legal links, so the settings' "Privacy policy" and "Terms of service" did
// nothing when tapped. Each opens a page of its own on the web.
class ShippedLegalLinksTest : public FlowTesting::ShippedFrameworkTest {};

// Neither button is given a link here, so both addresses have to come from the started framework.
TEST_F(ShippedLegalLinksTest, ThePrivacyPolicyAndTheTermsOpenTheirOwnPages) {
    StartFramework();
    StartWithScene("Main");
    auto& privacy = SceneObject::Create("Privacy").AddComponent<PrivacyPolicyButton>();
    auto& terms = SceneObject::Create("Terms").AddComponent<TermsOfServiceButton>();
    const size_t before = Opened();
    privacy.ButtonClick();
    // A failed assertion stops the test here, as the last link would otherwise be one opened
    // earlier.
    ASSERT_EQ(Opened(), before + 1) << "the privacy policy opens";
    const std::string policy = LastOpened();
    terms.ButtonClick();
    ASSERT_EQ(Opened(), before + 2) << "the terms of service open";
    // Searching backwards from position 0 can match only at the start, so 0 means that the link
    // begins with the scheme.
    EXPECT_EQ(policy.rfind("https://", 0), 0u) << policy;
    EXPECT_EQ(LastOpened().rfind("https://", 0), 0u) << LastOpened();
    EXPECT_NE(LastOpened(), policy);
}

TEST_F(SettingsLinksTest, VersionsAreTidiedAndTheLabelShowsThemWithTheSdkVersion) {
    VersionInfo info;
    struct Case {
        const char* given;
        const char* stored;
    };
    // A comma becomes a dot, a lone number gains ".0", an empty string becomes "0.0", and a
    // version with three parts stays as it is.
    for (const Case c : {Case{"1,4", "1.4"}, Case{"2", "2.0"}, Case{"", "0.0"}, Case{"1.2.3", "1.2.3"}}) {
        info.SetVersionString(c.given);
        EXPECT_EQ(info.versionString, c.stored) << c.given;
    }
    info.SetBundleVersionCode("");
    EXPECT_EQ(info.bundleVersionCode, "0");

    StartWithScene("Main");
    auto& label = SceneObject::Create("Version").AddComponent<VersionInfoLabel>();
    // The label reads version, bundle code in brackets, then the SDK version on a second line.
    EXPECT_EQ(label.LabelText(), "0.0 (0)\n2.2.0") << "a build without the asset";
    EXPECT_EQ(VersionInfo::BuildVersionValue(), 0);

    Write("VersionInfo/VersionInfoConfig.yaml",
          "VersionInfo: {versionString: \"1.4\", buildNumberString: \"12\", bundleVersionCode: \"37\"}\n");
    // The label has already been read without the asset, so both the resource cache and the kept
    // instance must be dropped before the new file can be seen.
    Engine::Resources::ClearCache();
    VersionInfo::ForgetInstance();
    // With the flag off the second line goes. The build number 12 appears nowhere; the brackets
    // hold the bundle code, 37.
    label.addVersionTavisk = false;
    EXPECT_EQ(label.LabelText(), "1.4 (37)");
    EXPECT_EQ(VersionInfo::BuildVersionValue(), 37);
    EXPECT_EQ(VersionInfo::VersionValue(), (std::vector<long long>{1, 4}));
}

class ScreenshotTest : public FlowTesting::FlowTest {
protected:
    void SetUp() override {
        FlowTest::SetUp();
        // The data path is set before the controller exists, so the picture is saved under the
        // test's own folder.
        Vantorel::Utility::AppEnvironment::SetPersistentDataPath((root / "data").string());
        StartWithScene("Main");
        controller = &SceneObject::Create("Shots").AddComponent<Utils::Screenshot::ScreenshotController>();
        controller->screenshotSize = {8, 8};
        content = &SceneObject::Create("Staged");
        // The staged content starts off, so finding it on during the shot proves that the
        // controller switched it on.
        content->SetActive(false);
        controller->screenshotContent = *content;
    }
    Utils::Screenshot::ScreenshotController* controller = nullptr;
    SceneObject* content = nullptr;
};

TEST_F(ScreenshotTest, TheShareButtonTakesOnePictureAndSavesItOnce) {
    const auto file = root / "data" / "screenshot.png";
    controller->OpenSharePanel();
    EXPECT_TRUE(content->ActiveSelf()) << "staged while the picture is taken";
    RunFrames(6);
    EXPECT_FALSE(content->ActiveSelf());
    ASSERT_NE(controller->screenshotTexture.get(), nullptr);
    EXPECT_EQ(controller->screenshotTexture.get()->Width(), 8);
    ASSERT_TRUE(std::filesystem::exists(file));
    const auto* first = controller->screenshotTexture.get();
    // With the file deleted, a second save would show itself by bringing it back. The kept pointer
    // does the same for the texture: a new picture would have another address.
    std::filesystem::remove(file);
    controller->OpenSharePanel();
    RunFrames(6);
    EXPECT_EQ(controller->screenshotTexture.get(), first) << "the first picture is reused";
    EXPECT_FALSE(std::filesystem::exists(file)) << "and not saved again";
}

TEST_F(ScreenshotTest, APictureAskedForWhileOneIsTakenAnswersAtOnceWithNone) {
    int answers = 0;
    Engine::Texture2D* got = nullptr;
    controller->TakeScreenshot([&](Engine::Texture2D* t) {
        ++answers;
        got = t;
    });
    bool empty = false;
    // The first request is still waiting for its frame. The flag starts false, so true right after
    // the call proves that the second callback ran at once and got null.
    controller->TakeScreenshot([&](Engine::Texture2D* t) { empty = t == nullptr; });
    EXPECT_TRUE(empty);
    RunFrames(2);
    // The first request is not disturbed by the refused one: it is answered once, with a texture.
    EXPECT_EQ(answers, 1);
    EXPECT_NE(got, nullptr);
}

TEST_F(ScreenshotTest, ScalingSamplesTheSourceBilinearly) {
    Engine::Texture2D source(2, 1, {0, 0, 0, 255});
    source.SetPixel(1, 0, {200, 100, 0, 255});
    // Column 2 of 4 falls at 0.5 between the two source pixels, so red is half of 200 and green
    // half of 100. Taking the nearest pixel would give 0 or 200.
    const auto scaled = Utils::Screenshot::ScreenshotController::ScaleTexture(source, 4, 1);
    ASSERT_EQ(scaled->Width(), 4);
    EXPECT_EQ(scaled->GetPixel(0, 0).r, 0);
    EXPECT_EQ(scaled->GetPixel(2, 0).r, 100) << "half way";
    EXPECT_EQ(scaled->GetPixel(2, 0).g, 50);
}

}  // namespace
