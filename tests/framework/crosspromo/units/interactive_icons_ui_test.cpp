// The icon views over a running service: the overlay's row of icons on a document inside the safe area, with a
// picture per game and a tap that opens the store page; single displays that load in priority order and move on
// after a tap; a container that fades out with its last display; and displays gone before their turn.

#include <gtest/gtest.h>

#include "engine/document/ui_document.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/graphics.hpp"
#include "engine/render/material.hpp"
#include "engine/render/renderer.hpp"
#include "engine/scene/loop.hpp"
#include "engine/input/input.hpp"
#include "engine/render/screen.hpp"
#include "engine/render/texture.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/rect_transform.hpp"
#include "framework/crosspromo/icons/icon_display.hpp"
#include "framework/crosspromo/icons/interactive_icon.hpp"
#include "framework/crosspromo/icons/interactive_icons_controller.hpp"
#include "framework/crosspromo/icons/interactive_icons_ui.hpp"
#include "tests/framework/crosspromo/units/units_fixture.hpp"

namespace CrossPromoTests {
namespace {

using namespace Vantorel::CrossPromo::InteractiveIconsUI;
using Engine::Elements::VisualElement;

constexpr const char* kOverlay = R"(
root:
  - SafeArea: {name: Safe}
    children:
      - VisualElement: {name: Row, style: {flex-direction: row, height: 80}}
        children:
          - VisualElement: {name: First, class: [icon], style: {width: 60, height: 60, margin: 4}}
          - VisualElement: {name: Second, class: [icon], style: {width: 60, height: 60, margin: 4}}
          - VisualElement: {name: Third, class: [icon], style: {width: 60, height: 60, margin: 4}}
)";

class InteractiveIconsUiTest : public UnitsTest {
protected:
    void SetUp() override {
        UnitsTest::SetUp();
        for (const auto& [game, color] : std::vector<std::pair<std::string, Engine::Color32>>{
                 {"arvenne", {220, 60, 40, 255}}, {"brisk", {40, 160, 220, 255}}, {"corvel", {80, 200, 90, 255}}}) {
            Engine::Texture2D picture(16, 16, color);
            ASSERT_TRUE(picture.SavePng(root / "creatives" / (game + ".png")));
        }
        savedSafeArea = Engine::Screen::SafeArea();
    }
    void TearDown() override {
        Engine::Screen::SetSafeArea(savedSafeArea);
        UnitsTest::TearDown();
    }

    void FeedGames(const std::vector<std::string>& games) {
        std::vector<WaterfallEntry> entries;
        for (const auto& game : games) {
            entries.push_back(Entry(game, "default", game + ".png"));
        }
        Feed(AdUnit::InteractiveIcon, entries);
    }
    InteractiveIconsController& Controller() {
        return dynamic_cast<InteractiveIconsController&>(*service->GetAdUnitController(AdUnit::InteractiveIcon));
    }

    /// The overlay on a document of the layout above, one panel unit a screen pixel unless `dpi` says otherwise.
    InteractiveIconsUiOverlay& Overlay(float referenceDpi = 0, bool overrideSize = false) {
        layout = Engine::VisualTreeAsset::Parse(kOverlay, "overlay");
        auto& host = Engine::SceneObject::Create("IconOverlay");
        host.SetActive(false);
        auto settings = std::make_shared<Engine::PanelSettings>();
        settings->referenceDpi = referenceDpi > 0 ? referenceDpi : Engine::Screen::Dpi();
        document = &host.AddComponent<Engine::UIDocument>();
        document->SetVisualTree(&layout);
        document->SetPanelSettings(settings);
        auto& overlay = host.AddComponent<InteractiveIconsUiOverlay>();
        overlay.overrideIconSizeInLayout = overrideSize;
        host.SetActive(true);
        return overlay;
    }
    VisualElement* Element(const std::string& name) { return document->RootVisualElement()->Q(name); }
    bool Drawn(VisualElement* element) {
        return element->Object() && element->Object()->ActiveInHierarchy() && element->Computed().visible;
    }
    void TapOn(VisualElement* element) {
        const Engine::Rect box = Engine::RectTransform::Of(*element->Object())->ScreenRect();
        Engine::Input::PointerDown({box.x + box.width / 2, box.y + box.height / 2});
        RunFrames(1);
        Engine::Input::PointerUp();
        Settle(40);
    }

    /// A single display on the canvas with its picture and its fade.
    InteractiveIconsUiSingleDisplay& Single(const std::string& name, int priority, Engine::SceneObject* parent) {
        auto& object = Engine::SceneObject::Create(name, parent);
        object.AddComponent<Engine::RectTransform>();
        auto& display = object.AddComponent<InteractiveIconsUiSingleDisplay>();
        display.priority = priority;
        display.image = object.AddComponent<Engine::RawImage>();
        display.canvasGroup = object.AddComponent<Engine::CanvasGroup>();
        return display;
    }
    static std::string Game(const InteractiveIconsUiSingleDisplay& display) {
        return display.Ad() ? display.Ad()->AdInfo().promotedAppId : "none";
    }

    Engine::VisualTreeAsset layout;
    Engine::UIDocument* document = nullptr;
    Engine::Rect savedSafeArea;
};

TEST_F(InteractiveIconsUiTest, OverlayShowsOneGamePerIconInsideTheSafeAreaAndOpensTheTappedOne) {
    const float width = static_cast<float>(Engine::Screen::Width());
    const float height = static_cast<float>(Engine::Screen::Height());
    Engine::Screen::SetSafeArea({10, 30, width - 30, height - 30 - 50});  // A notch of 50 at the top.
    FeedGames({"arvenne", "brisk"});
    auto& overlay = Overlay();
    RunFrames(1);
    EXPECT_EQ(overlay.Icons().size(), 3u);
    EXPECT_FALSE(Drawn(Element("First")));  // Hidden until the pictures are there.

    overlay.ShowAll();
    Settle(20);
    ASSERT_EQ(overlay.Ads().size(), 3u);  // One slot per icon element; the third finds no further game.
    EXPECT_EQ(overlay.Ads()[0]->AdInfo().promotedAppId, "com.velmora.arvenne");
    EXPECT_EQ(overlay.Ads()[1]->AdInfo().promotedAppId, "com.velmora.brisk");
    EXPECT_EQ(overlay.Ads()[2], nullptr);
    EXPECT_TRUE(Drawn(Element("First")));
    EXPECT_NE(Element("First")->Computed().backgroundImage, nullptr);
    EXPECT_EQ(Element("First")->Computed().backgroundImage->Width(), 16);
    EXPECT_EQ(Element("Third")->Computed().backgroundImage, nullptr);
    auto impressions = Tracked("impression");  // Sent side by side: in either order.
    std::ranges::sort(impressions);
    EXPECT_EQ(impressions, (std::vector<std::string>{"game=arvenne", "game=brisk"}));

    // The safe area holds the row clear of the notch and the rounded corners, in panel units.
    const auto* safe = Element("Safe");
    EXPECT_EQ(safe->pickingMode, Engine::Elements::PickingMode::Ignore);
    EXPECT_NEAR(safe->Computed().margin.left, 10, 0.01f);
    EXPECT_NEAR(safe->Computed().margin.top, 50, 0.01f);
    EXPECT_NEAR(safe->Computed().margin.right, 20, 0.01f);
    EXPECT_NEAR(safe->Computed().margin.bottom, 30, 0.01f);
    EXPECT_GE(Element("First")->Layout().y, 50);
    EXPECT_GE(Element("First")->Layout().x, 10);

    TapOn(Element("Second"));
    EXPECT_EQ(Tracked("click"), (std::vector<std::string>{"game=brisk"}));
    ASSERT_EQ(StoreCalls().size(), 1u);
    EXPECT_NE(StoreCalls().front().find("com.velmora.brisk"), std::string::npos);

    overlay.HideAll();
    RunFrames(1);
    EXPECT_FALSE(Drawn(Element("First")));
    overlay.ShowAll();  // Prepared already: the same icons again, no new impressions.
    Settle(5);
    EXPECT_TRUE(Drawn(Element("First")));
    EXPECT_EQ(Tracked("impression").size(), 2u);

    overlay.UnloadAll();
    RunFrames(1);
    EXPECT_FALSE(Drawn(Element("First")));
    EXPECT_TRUE(Controller().Icons().empty());
    TapOn(Element("Second"));  // An element whose icon is gone clicks nothing.
    EXPECT_EQ(Tracked("click").size(), 1u);
}

TEST_F(InteractiveIconsUiTest, IconSizeFromMillimetres) {
    FeedGames({"arvenne"});
    auto& overlay = Overlay(96, true);
    RunFrames(1);
    EXPECT_NEAR(Element("First")->Computed().width->value, 96 * 15 / 25.4f, 0.01f);  // ≈ 56.7
    EXPECT_NEAR(Element("Third")->Computed().height->value, 56.69f, 0.01f);
    EXPECT_EQ(overlay.Icons().size(), 3u);
}

TEST_F(InteractiveIconsUiTest, SingleDisplaysLoadInPriorityOrderAndMoveOnAfterATap) {
    auto& canvasObject = Engine::SceneObject::Create("IconCanvas");
    canvasObject.AddComponent<Engine::RectTransform>();
    canvasObject.AddComponent<Engine::Canvas>();
    auto& containerObject = Engine::SceneObject::Create("Icons", &canvasObject);
    containerObject.AddComponent<Engine::RectTransform>();
    auto& later = Single("Later", 2, &containerObject);
    auto& sooner = Single("Sooner", 1, &containerObject);
    auto& container = containerObject.AddComponent<IconContainer>();
    container.canvasGroup = containerObject.AddComponent<Engine::CanvasGroup>();
    EXPECT_EQ(container.Icons().size(), 2u);
    Settle(5);
    EXPECT_FALSE(later.IsVisible());  // Nothing to show yet: both wait.
    EXPECT_EQ(InteractiveIconsUiSingleDisplay::WaitingForFirstIcon(), 2u);

    FeedGames({"arvenne", "brisk", "corvel"});
    Settle(20);
    EXPECT_EQ(Game(sooner), "com.velmora.arvenne");  // The lower priority loads first.
    EXPECT_EQ(Game(later), "com.velmora.brisk");
    EXPECT_TRUE(sooner.IsVisible());
    EXPECT_EQ(sooner.image->texture, sooner.Ad()->Tex());
    EXPECT_EQ(sooner.canvasGroup->alpha, 1);
    EXPECT_EQ(container.canvasGroup->alpha, 1);

    Engine::PointerEventData tap;
    sooner.OnPointerClick(tap);
    Settle(40);
    EXPECT_EQ(Tracked("click"), (std::vector<std::string>{"game=arvenne"}));
    EXPECT_EQ(Game(sooner), "com.velmora.corvel");  // Neither the tapped game nor the neighbour's.
    EXPECT_TRUE(sooner.IsVisible());

    // Hidden during a load: it stays hidden when the picture comes, until it is shown again.
    sooner.NextAd();
    sooner.Hide();
    Settle(10);
    EXPECT_FALSE(sooner.IsVisible());
    EXPECT_EQ(sooner.canvasGroup->alpha, 0);
    sooner.Show();
    Settle(10);
    EXPECT_TRUE(sooner.IsVisible());

    // The container fades only when its last display hides.
    sooner.Hide();
    EXPECT_EQ(container.canvasGroup->alpha, 1);
    later.Hide();
    EXPECT_EQ(container.canvasGroup->alpha, 0);
    EXPECT_FALSE(container.canvasGroup->interactable);
}

// A display destroyed while it waits for its first icon, even the one whose start began the first load, is passed
// over when the icons come, and the others still get theirs.
TEST_F(InteractiveIconsUiTest, DisplaysGoneBeforeTheirTurnArePassedOver) {
    auto& canvasObject = Engine::SceneObject::Create("IconCanvas");
    canvasObject.AddComponent<Engine::RectTransform>();
    canvasObject.AddComponent<Engine::Canvas>();
    auto& gone = Single("Gone", 1, &canvasObject);
    auto& kept = Single("Kept", 2, &canvasObject);
    Settle(5);
    Engine::DestroyNow(gone.object());
    FeedGames({"arvenne", "brisk"});
    Settle(20);
    EXPECT_EQ(Game(kept), "com.velmora.arvenne");
    EXPECT_EQ(Controller().Icons().size(), 1u);

    kept.NextAd();
    Settle(20);
    EXPECT_EQ(Game(kept), "com.velmora.brisk");
}

/// The overlay drawn over a game scene, through the off-screen frame.
class DrawnIconsTest : public InteractiveIconsUiTest {
protected:
    void SetUp() override {
        InteractiveIconsUiTest::SetUp();
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        ASSERT_TRUE(Engine::Graphics::Open({.width = 360, .height = 640})) << Engine::Graphics::Error();
        Engine::Screen::SetSize(360, 640);
        Engine::Frame::SetDrawing(true);
    }
    Engine::Color32 Pixel(int x, int yFromTop) {
        int width = 0;
        int height = 0;
        const auto pixels = Engine::Graphics::ReadFrame(width, height);
        return pixels.at(static_cast<size_t>(yFromTop) * width + x);
    }
    static bool Near(Engine::Color32 a, Engine::Color32 b, int slack = 12) {
        return std::abs(a.r - b.r) <= slack && std::abs(a.g - b.g) <= slack && std::abs(a.b - b.b) <= slack;
    }
};

TEST_F(DrawnIconsTest, IconsDrawOverTheGameAndLeaveItVisibleAround) {
    auto& cameraObject = Engine::SceneObject::Create("Camera");
    cameraObject.SetTag("MainCamera");
    auto& camera = cameraObject.AddComponent<Engine::Camera>();
    camera.clearFlags = Engine::CameraClear::SolidColor;
    camera.backgroundColor = Engine::Color{0.1f, 0.15f, 0.3f, 1};
    auto& ground = Engine::SceneObject::Create("Ground");
    ground.transform().SetPosition({0, -3, 8});
    auto& renderer = ground.AddComponent<Engine::MeshRenderer>();
    renderer.shape.box = {12, 2, 2};
    renderer.GetMaterial().SetShader(Engine::Shader::Find("Unlit/Color"));
    renderer.GetMaterial().SetMainColor(Engine::Color{0.9f, 0.8f, 0.3f, 1});

    Engine::Screen::SetSafeArea({0, 0, 360, 600});  // A notch of 40 at the top.
    FeedGames({"arvenne", "brisk", "corvel"});
    auto& overlay = Overlay();
    RunFrames(1);
    overlay.ShowAll();
    Settle(20);
    RunFrames(1);
    if (const char* shot = std::getenv("VANTOREL_SHOT")) {
        Engine::Graphics::SaveFramePng(shot);
    }
    // The row starts below the notch: 40 of safe margin, 4 of the icon's own; each icon is 60 wide with 4 a side.
    EXPECT_TRUE(Near(Pixel(34, 74), {220, 60, 40, 255})) << "the first game's icon";
    EXPECT_TRUE(Near(Pixel(102, 74), {40, 160, 220, 255})) << "the second";
    EXPECT_TRUE(Near(Pixel(170, 74), {80, 200, 90, 255})) << "the third";
    EXPECT_TRUE(Near(Pixel(300, 300), {26, 38, 77, 255}, 16)) << "the game's sky beside and below the row";
    EXPECT_TRUE(Near(Pixel(34, 20), {26, 38, 77, 255}, 16)) << "the notch stays clear";

    overlay.HideAll();
    RunFrames(2);
    EXPECT_TRUE(Near(Pixel(34, 74), {26, 38, 77, 255}, 16)) << "hidden: only the game";
}

}  // namespace
}  // namespace CrossPromoTests
