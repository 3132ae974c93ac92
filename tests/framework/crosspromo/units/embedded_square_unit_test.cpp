// The embedded square playing real clips on the virtual clock: one creative after another with an impression
// each, a looping or ending video when it plays on its own, taps that open the store one at a time and bring the
// next creative from the second tap on, a hide that happens once, and a tap that goes wrong only told.

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/console.hpp"
#include "engine/render/texture.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/video/video_player.hpp"
#include "framework/core/exceptions.hpp"
#include "framework/core/json.hpp"
#include "framework/crosspromo/units/embedded_square.hpp"
#include "tests/framework/crosspromo/units/units_fixture.hpp"

namespace CrossPromoTests {
namespace {

// Half a second of green, 32×32.
const fs::path kClip = fs::path(TEST_CLIPS) / "square.mp4";

class EmbeddedSquareTest : public UnitsTest {
protected:
    void SetUp() override {
        UnitsTest::SetUp();
        host = &Engine::SceneObject::Create("CrossPromoSquare");
        texture = std::make_unique<Engine::RenderTexture>(32, 32);
    }

    WaterfallEntry Square(const std::string& game) const {
        auto entry = Entry(game);
        entry.contents.front()->VideoAsset()->SetLocalUri(kClip.string());
        return entry;
    }
    std::shared_ptr<EmbeddedSquare> Take() {
        auto square = std::dynamic_pointer_cast<EmbeddedSquare>(service->GetAd(AdUnit::EmbeddedSquare, "default"));
        EXPECT_NE(square, nullptr);
        if (square) {
            Watch(*square);
        }
        return square;
    }
    void Show(EmbeddedSquare& square) {
        square.Show(texture.get(), host, [this](EmbeddedSquare&) { ++hideHandled; });
    }

    Engine::SceneObject* host = nullptr;
    std::unique_ptr<Engine::RenderTexture> texture;
    int hideHandled = 0;
};

TEST_F(EmbeddedSquareTest, CreativesFollowOneAnotherWithAnImpressionEach) {
    Feed(AdUnit::EmbeddedSquare, {Square("nimbrel"), Square("olvenna"), Square("ostrevin")});
    const auto square = Take();
    Show(*square);
    ASSERT_NE(square->VideoPlayer(), nullptr);
    EXPECT_EQ(square->VideoPlayer()->audioOutputMode, Engine::VideoAudioOutputMode::None);
    Settle(105);  // Four clips of half a second begin in 1.75 s.
    EXPECT_EQ(Tracked("impression"), (std::vector<std::string>{"game=nimbrel", "game=olvenna", "game=ostrevin",
                                                                "game=nimbrel"}));
    EXPECT_EQ(seen, (std::vector<std::string>(4, "Shown")));
    EXPECT_EQ(square->CurrentlyDisplayedAdInfo().placementIdentifier, "default");
}

// Playing on its own: a looping video counts once; one that may not loop hides the square when it ends.
TEST_F(EmbeddedSquareTest, ManualMode) {
    Feed(AdUnit::EmbeddedSquare, {Square("quillon")});
    const auto looping = Take();
    looping->SetAutoDisplayNextCreation(false);
    Show(*looping);
    Settle(2 * 60);
    EXPECT_TRUE(looping->VideoPlayer()->isLooping);
    EXPECT_EQ(Tracked("impression").size(), 1u);
    looping->Hide();

    seen.clear();
    const auto ending = Take();
    ending->SetAutoDisplayNextCreation(false);
    ending->SetLoopCreationInManualMode(false);
    ending->SetAutoExecuteImpression(false);
    Show(*ending);
    ending->Impress();
    ending->Impress();
    Settle(2 * 60);
    EXPECT_EQ(seen, (std::vector<std::string>{"Shown", "Hidden"}));
    EXPECT_TRUE(ending->IsDestroyed());
    EXPECT_EQ(ending->VideoPlayer(), nullptr);
    EXPECT_EQ(Tracked("impression").size(), 3u);
    EXPECT_EQ(hideHandled, 2);
}

TEST_F(EmbeddedSquareTest, TapsOpenTheStoreOneAtATimeAndBringTheNextCreativeFromTheSecondOn) {
    Feed(AdUnit::EmbeddedSquare, {Square("ruskell"), Square("sorvane")});
    const auto square = Take();
    square->SetAutoDisplayNextCreation(false);  // Only taps move it on.
    Show(*square);
    RunFrames(1);
    // The tracking server keeps its answer back, so that the first click is surely still running at the second
    // tap: on a busy machine the answer could otherwise arrive before the click awaits it, and the click end at once.
    server.Hold();
    square->Click();
    square->Click();  // While the first click runs: ignored.
    RunFrames(2);
    server.Release();
    Settle();
    EXPECT_EQ(Tracked("click"), (std::vector<std::string>{"game=ruskell"}));
    EXPECT_EQ(StoreCalls().size(), 1u);
    EXPECT_TRUE(square->CurrentlyDisplayedAdInfo().alreadyClicked);
    EXPECT_EQ(square->CurrentlyDisplayedAdInfo().promotedAppId, "com.velmora.ruskell");

    square->Click();
    Settle(20);  // Less than the configured half second.
    EXPECT_EQ(square->CurrentlyDisplayedAdInfo().promotedAppId, "com.velmora.ruskell");
    Settle(20);
    EXPECT_EQ(square->CurrentlyDisplayedAdInfo().promotedAppId, "com.velmora.sorvane");
    EXPECT_EQ(seen, (std::vector<std::string>{"Shown", "Clicked", "Clicked", "Shown"}));
}

TEST_F(EmbeddedSquareTest, AShowNeedsItsHandlerHostAndTextureAndAHideHappensOnce) {
    Feed(AdUnit::EmbeddedSquare, {Square("talvessa")});
    std::vector<std::string> errors;
    Vantorel::Exceptions::WouldThrow().Add([&](std::exception_ptr error) {
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            errors.push_back(e.what());
        }
    });
    const auto square = Take();
    square->Show(nullptr, nullptr, [](EmbeddedSquare&) {});
    square->Show(nullptr, host, nullptr);
    EXPECT_EQ(errors, (std::vector<std::string>{"host", "hideElementDisplayingAdHandler"}));
    EXPECT_EQ(square->VideoPlayer(), nullptr);

    Show(*square);
    RunFrames(1);
    square->Hide();
    square->Hide();
    square->Click();
    EXPECT_EQ(hideHandled, 1);
    EXPECT_EQ(seen, (std::vector<std::string>{"Shown", "Hidden"}));
    EXPECT_EQ(errors.size(), 4u);  // The second hide and the tap on a hidden square only report it.
    RunFrames(1);
    EXPECT_EQ(host->GetComponent<Engine::VideoPlayer>(), nullptr);
}

// With errors thrown, a tap on a square that is gone is caught within the tap and told as information, with the
// error's kind and message; nothing is raised.
TEST_F(EmbeddedSquareTest, ATapThatGoesWrongIsCaughtAndToldAsInformation) {
    Feed(AdUnit::EmbeddedSquare, {Square("trevanne")});
    const auto square = Take();
    Show(*square);
    RunFrames(1);
    square->Hide();

    std::vector<std::pair<Engine::LogType, std::string>> lines;
    const auto listening = Engine::Console::MessageLogged().Add(
        [&](const std::string& text, const std::string&, Engine::LogType type) { lines.emplace_back(type, text); });
    Vantorel::Exceptions::Initialize(nullptr);  // From here on errors are thrown.
    EXPECT_NO_THROW(square->Click());
    Vantorel::Exceptions::Initialize(Vantorel::Json::GetPropertyTreeFromJson(R"({"throwExceptions": "false"})"));
    Engine::Console::MessageLogged().Remove(listening);

    const auto told = std::ranges::find_if(
        lines, [](const auto& line) { return line.second.find("[CP] Exception during click.\n") != std::string::npos; });
    ASSERT_NE(told, lines.end());
    EXPECT_EQ(told->first, Engine::LogType::Info) << told->second;
    EXPECT_NE(told->second.find("logic_error: This ad is disposed"), std::string::npos) << told->second;
    EXPECT_EQ(seen, (std::vector<std::string>{"Shown", "Hidden"}));
}

}  // namespace
}  // namespace CrossPromoTests
