// Interactive icons from a delivered queue: one live icon per promoted game, the picture loaded on a later frame
// with one impression, a tap that reports the click and opens the store page, and a lookup that gives up instead
// of going round a queue it cannot move.

#include <gtest/gtest.h>

#include "engine/render/texture.hpp"
#include "framework/crosspromo/icons/icon_display.hpp"
#include "framework/crosspromo/icons/interactive_icon.hpp"
#include "framework/crosspromo/icons/interactive_icons_controller.hpp"
#include "tests/framework/crosspromo/units/units_fixture.hpp"

namespace CrossPromoTests {
namespace {

using Vantorel::CrossPromo::InteractiveIcons::InteractiveIcon;

class InteractiveIconsTest : public UnitsTest {
protected:
    void SetUp() override {
        UnitsTest::SetUp();
        Engine::Texture2D picture(8, 8, {200, 40, 40, 255});
        ASSERT_TRUE(picture.SavePng(root / "creatives/icon.png"));
        std::ofstream(root / "creatives/broken.png") << "not a picture";
    }

    WaterfallEntry Icon(const std::string& game, const std::string& creative = "icon.png") const {
        return Entry(game, "default", creative);
    }
    std::shared_ptr<InteractiveIcon> Take(const std::string& placement = "default") {
        return std::dynamic_pointer_cast<InteractiveIcon>(service->GetAd(AdUnit::InteractiveIcon, placement));
    }
    static std::string Game(const std::shared_ptr<InteractiveIcon>& icon) {
        return icon ? icon->AdInfo().promotedAppId : "none";
    }
    InteractiveIconsController& Controller() {
        return dynamic_cast<InteractiveIconsController&>(*service->GetAdUnitController(AdUnit::InteractiveIcon));
    }
};

// Each game has at most one live icon; destroying an icon frees its game again.
TEST_F(InteractiveIconsTest, OneLiveIconPerGame) {
    Feed(AdUnit::InteractiveIcon, {Icon("arvenne"), Icon("brisk"), Icon("corvel")});
    auto first = Take();
    auto second = Take();
    auto third = Take();
    EXPECT_EQ(Game(first), "com.velmora.arvenne");
    EXPECT_EQ(Game(second), "com.velmora.brisk");
    EXPECT_EQ(Game(third), "com.velmora.corvel");
    EXPECT_EQ(Take(), nullptr);  // Every ready game is on screen already.
    EXPECT_NE(first->Id(), second->Id());
    EXPECT_EQ(Controller().Icons().size(), 3u);

    second->Destroy();
    EXPECT_TRUE(second->IsUnloaded());
    EXPECT_EQ(Game(Take()), "com.velmora.brisk");
    EXPECT_EQ(Take(), nullptr);
}

// A placement without its own queue borrows the default one but cannot move it: the second lookup finds the same
// game with an icon and gives up.
TEST_F(InteractiveIconsTest, ABorrowedQueueIsNotMoved) {
    Feed(AdUnit::InteractiveIcon, {Icon("arvenne"), Icon("brisk")});
    auto borrowed = Take("level_end");
    EXPECT_EQ(Game(borrowed), "com.velmora.arvenne");
    EXPECT_EQ(Take("level_end"), nullptr);
    EXPECT_EQ(Game(Take()), "com.velmora.brisk");  // The default placement's own lookups move the queue.
}

// The walk past games that have an icon moves the queue, and moving it turns the first game's creative set to one
// that is not on the device: from then on the walk only ever meets the second game and would never find the
// first one again. It gives up after one round of the queue.
TEST_F(InteractiveIconsTest, AWalkThatNeverComesBackEnds) {
    auto rotating = Icon("arvenne");
    auto missing = std::make_shared<Asset>();
    missing->RemoteUri = server.Url("/missing/arvenne-2.png");
    rotating.contents.push_back(std::make_shared<Content>(nullptr, missing));
    Feed(AdUnit::InteractiveIcon, {rotating, Icon("brisk")});
    auto first = Take();   // arvenne, which turns to its second set
    auto second = Take();  // brisk
    ASSERT_EQ(Game(first), "com.velmora.arvenne");
    ASSERT_EQ(Game(second), "com.velmora.brisk");
    Controller().AdvanceQueue("default");  // arvenne back on its first set,
    Controller().AdvanceQueue("default");  // and the queue at arvenne again.

    EXPECT_EQ(Take(), nullptr);
    EXPECT_EQ(Controller().Icons().size(), 2u);
}

TEST_F(InteractiveIconsTest, ShownOnceThePictureLoadsWithOneImpression) {
    Feed(AdUnit::InteractiveIcon, {Icon("arvenne"), Icon("brisk", "broken.png")});
    auto icon = Take();
    Watch(*icon);
    EXPECT_EQ(icon->Tex(), nullptr);  // Before Show: a warning and no picture.
    icon->Show();
    EXPECT_FALSE(icon->IsVisible());
    EXPECT_FALSE(icon->IsReady());  // Loads on a later frame.
    Settle(20);
    ASSERT_TRUE(icon->IsReady());
    EXPECT_EQ(icon->Tex()->Width(), 8);
    EXPECT_TRUE(icon->IsVisible());
    icon->Impress();
    icon->Show();  // A second load is a second display, not a second impression.
    Settle(20);
    EXPECT_EQ(Tracked("impression"), (std::vector<std::string>{"game=arvenne"}));
    EXPECT_EQ(seen, (std::vector<std::string>{"Shown", "Shown"}));

    icon->Hide();
    icon->Hide();
    EXPECT_FALSE(icon->IsVisible());
    EXPECT_EQ(seen.back(), "Hidden");
    EXPECT_EQ(std::ranges::count(seen, "Hidden"), 1);

    seen.clear();
    auto broken = Take();
    Watch(*broken);
    broken->Show();
    Settle(20);
    EXPECT_EQ(seen, (std::vector<std::string>{"ShowFailed"}));
    EXPECT_FALSE(broken->IsVisible());
    EXPECT_EQ(Tracked("impression").size(), 1u);
}

TEST_F(InteractiveIconsTest, ATapReportsTheClickAndOpensTheStorePage) {
    Feed(AdUnit::InteractiveIcon, {Icon("arvenne"), Icon("brisk")});
    auto icon = Take();
    Watch(*icon);
    icon->Show();
    Settle(20);
    icon->Click();
    Settle(40);
    EXPECT_EQ(Tracked("click"), (std::vector<std::string>{"game=arvenne"}));
    ASSERT_EQ(StoreCalls().size(), 1u);
    EXPECT_NE(StoreCalls().front().find("com.velmora.arvenne"), std::string::npos) << StoreCalls().front();
    EXPECT_EQ(seen, (std::vector<std::string>{"Shown", "Clicked"}));

    // An icon destroyed while its click is on its way to the tracking server hears nothing more; the click
    // itself still goes through. The server holds its answer until the icon is gone: an answer that came back
    // before the click awaited it would finish the click at once, while the icon still stood.
    auto gone = Take();
    int goneClicks = 0;
    gone->Clicked().Add([&] { ++goneClicks; });
    server.Hold();
    gone->Click();
    gone->Destroy();
    gone.reset();
    server.Release();
    Settle(40);
    EXPECT_EQ(goneClicks, 0);
    EXPECT_EQ(Tracked("click"), (std::vector<std::string>{"game=arvenne", "game=brisk"}));
}

}  // namespace
}  // namespace CrossPromoTests
