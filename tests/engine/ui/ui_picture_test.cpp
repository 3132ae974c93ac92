// The canvas on screen: fills, clipping and text in the scripts the game is translated into, read back from an
// off-screen frame.

#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/render/camera.hpp"
#include "engine/render/graphics.hpp"
#include "engine/render/texture.hpp"
#include "engine/scene/loop.hpp"
#include "engine/text/bidi.hpp"
#include "engine/text/utf.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_system.hpp"
#include "tests/engine/ui/ui_test.hpp"

namespace Engine::Testing {
namespace {

class UiPictureTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        ASSERT_TRUE(Graphics::Open({.width = 540, .height = 960})) << Graphics::Error();
        Frame::SetDrawing(true);
    }

    Color32 Pixel(int x, int y) {
        int width = 0;
        int height = 0;
        const auto pixels = Graphics::ReadFrame(width, height);
        return pixels.at(static_cast<size_t>(height - 1 - y) * width + x);
    }

    /// A plain image filling a box.
    Image& Fill(const char* name, Vec2 position, Vec2 size, Color color, SceneObject* parent = nullptr) {
        auto& image = Box(name, {0.5f, 0.5f}, position, size, parent).object().AddComponent<Image>();
        image.color = color;
        return image;
    }
};

bool Red(Color32 c) {
    return c.r > 200 && c.g < 60 && c.b < 60;
}
bool Dark(Color32 c) {
    return c.r < 40 && c.g < 40 && c.b < 40;
}

TEST_F(UiPictureTest, HorizontalAndRadialFillsCoverTheirShare) {
    Image* bar = nullptr;
    Image* dial = nullptr;
    StartCanvas([&] {
        bar = &Fill("Bar", {0, 400}, {800, 100}, Color::Red());  // x 70..470, y 655..705.
        bar->type = Image::Type::Filled;
        bar->fillMethod = Image::FillMethod::Horizontal;
        bar->fillAmount = 0.25f;
        dial = &Fill("Dial", {0, -200}, {400, 400}, Color::Red());  // Centre (270, 380), 200 px across.
        dial->type = Image::Type::Filled;
        dial->fillMethod = Image::FillMethod::Radial360;
        dial->fillOrigin = 2;  // From the top, clockwise: a quarter is the top-right quadrant.
        dial->fillAmount = 0.25f;
    });
    RunFrames(1);
    EXPECT_TRUE(Red(Pixel(100, 680)));
    EXPECT_TRUE(Dark(Pixel(200, 680)));  // Past a quarter of the bar.
    EXPECT_TRUE(Red(Pixel(320, 430)));   // Top right of the dial.
    EXPECT_TRUE(Dark(Pixel(220, 430)));  // Top left.
    EXPECT_TRUE(Dark(Pixel(320, 330)));  // Bottom right.

    dial->SetFillAmount(0.75f);
    bar->SetFillAmount(1);
    RunFrames(1);
    EXPECT_TRUE(Red(Pixel(320, 330)));
    EXPECT_TRUE(Red(Pixel(220, 330)));
    EXPECT_TRUE(Dark(Pixel(220, 430)));  // The last quarter, top left, stays empty.
    EXPECT_TRUE(Red(Pixel(460, 680)));
}

TEST_F(UiPictureTest, RawImageShowsTheTextureThroughItsScrollingRectangle) {
    Texture2D stripes(2, 1);
    stripes.SetPixel(0, 0, {255, 0, 0, 255});
    stripes.SetPixel(1, 0, {0, 255, 0, 255});
    stripes.SetFilter(FilterMode::Point);
    stripes.SetWrap(TextureWrapMode::Repeat);
    RawImage* image = nullptr;
    StartCanvas([&] {
        image = &Box("Picture", {0.5f, 0.5f}, {}, {200, 200}).object().AddComponent<RawImage>();
        image->texture = &stripes;
        image->SetUvRect({0, 0, 0.5f, 1});  // The left half of the texture: red.
    });
    RunFrames(1);
    EXPECT_TRUE(Red(Pixel(270, 480)));
    image->SetUvRect({0.5f, 0, 0.5f, 1});
    RunFrames(1);
    const Color32 green = Pixel(270, 480);
    EXPECT_TRUE(green.g > 200 && green.r < 60) << int(green.r) << " " << int(green.g);
}

TEST_F(UiPictureTest, MaskClipsChildrenToItsBox) {
    StartCanvas([&] {
        auto& view = Box("View", {0.5f, 0.5f}, {}, {200, 200});  // x 220..320, y 430..530.
        view.object().AddComponent<RectMask2D>();
        Fill("Wide", {0, 0}, {800, 100}, Color::Red(), &view.object());
    });
    RunFrames(1);
    EXPECT_TRUE(Red(Pixel(270, 480)));
    EXPECT_TRUE(Dark(Pixel(200, 480)));
    EXPECT_TRUE(Dark(Pixel(340, 480)));
}

TEST_F(UiPictureTest, AColourWrittenStraightIntoTheFieldIsDrawn) {
    Image* image = nullptr;
    StartCanvas([&] { image = &Fill("Lamp", {0, 0}, {200, 200}, Color::Red()); });
    RunFrames(1);
    ASSERT_TRUE(Red(Pixel(270, 480)));
    image->color = Color::Black();
    RunFrames(1);
    EXPECT_TRUE(Dark(Pixel(270, 480)));
}

TEST_F(UiPictureTest, PlainFillsPicturesAndTextTakenInTurnEachKeepTheirOwnColour) {
    // Each kind of fill is drawn its own way: a plain colour after a picture or text must not take on the texture
    // last bound, a tinted picture multiplies it, text keeps its coverage.
    Texture2D yellow(1, 1);
    yellow.SetPixel(0, 0, {255, 255, 0, 255});
    yellow.SetFilter(FilterMode::Point);
    StartCanvas([&] {
        Fill("Plain", {0, -300}, {200, 200}, Color::Red());  // Centre (270, 330).
        auto& picture = Box("Picture", {0.5f, 0.5f}, {0, 0}, {200, 200}).object().AddComponent<RawImage>();
        picture.texture = &yellow;  // Centre (270, 480).
        picture.color = Color(0, 1, 1, 1);
        auto& label = Box("Label", {0.5f, 0.5f}, {0, 300}, {1000, 200}).object().AddComponent<Text>();
        label.fontSize = 80;
        label.alignment = TextAnchor::MiddleCenter;
        label.SetText("Again");  // Around y 630.
        Fill("After", {0, -600}, {200, 200}, Color(0, 0, 1, 1));  // Centre (270, 180), drawn after the text.
        Fill("Half", {300, -600}, {100, 100}, Color(1, 1, 1, 0.5f));  // Centre (420, 180), over the black.
    });
    RunFrames(1);
    const auto expect = [&](const char* what, int x, int y, int r, int g, int b) {
        const Color32 c = Pixel(x, y);
        EXPECT_NEAR(c.r, r, 1) << what;
        EXPECT_NEAR(c.g, g, 1) << what;
        EXPECT_NEAR(c.b, b, 1) << what;
    };
    expect("plain", 270, 330, 255, 0, 0);
    expect("tinted picture", 270, 480, 0, 255, 0);
    expect("plain after text", 270, 180, 0, 0, 255);
    expect("half clear plain", 420, 180, 128, 128, 128);
    int ink = 0;
    for (int x = 20; x < 520; ++x) {
        ink += Pixel(x, 630).r > 128 ? 1 : 0;
    }
    EXPECT_GT(ink, 20);
}

TEST_F(UiPictureTest, ALargeStretchOfAPictureThatSamplesOnlyWhiteIsDrawnAsItsColourAlone) {
    // A rounded panel's middle is its texture's white stretched across the box: drawn as the colour alone it
    // spares the texture's lookups and shows the same. A texel of another colour that the filter could reach keeps
    // the picture. The panel is 32 texels a side with borders of 8, drawn 200 pixels a side: its middle is two
    // triangles of 192 by 192 pixels, its border pieces too small to be worth a draw of their own.
    struct Case {
        const char* what;
        int x, y;
        Color32 texel;
        int plain;  ///< Triangles drawn as the colour alone, of the sliced picture's 18.
    };
    const Case cases[] = {
        {"white throughout", 16, 16, {255, 255, 255, 255}, 2},
        {"a grey texel in the middle", 16, 16, {128, 128, 128, 255}, 0},
        {"a half clear white texel in the middle", 20, 11, {255, 255, 255, 128}, 0},
        {"a red border texel beside the middle, which the filter blends into it", 7, 16, {255, 0, 0, 255}, 0},
        {"a red texel at the border's outer edge, which the middle never reaches", 0, 16, {255, 0, 0, 255}, 2},
    };
    Image* panel = nullptr;
    StartCanvas([&] {
        panel = &Fill("Panel", {0, 0}, {400, 400}, Color(0.2f, 0.4f, 0.6f, 1));  // x 170..370, y 380..580.
        panel->type = Image::Type::Sliced;
    });
    std::vector<std::unique_ptr<Texture2D>> textures;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto& texture = *textures.emplace_back(std::make_unique<Texture2D>(32, 32));
        texture.SetPixel(c.x, c.y, c.texel);
        panel->sprite = Sprite{&texture, {0, 0, 1, 1}, {8, 8, 8, 8}, 1};
        panel->SetVerticesDirty();
        RunFrames(2);  // The first uploads the texture: until then its texels are unknown.
        EXPECT_EQ(UiSystem::LastDrawn().plain, c.plain);
        EXPECT_EQ(UiSystem::LastDrawn().picture, 18 - c.plain);
    }
    ASSERT_EQ(UiSystem::LastDrawn().plain, 2);
    const Color32 middle = Pixel(270, 480);
    EXPECT_EQ(middle.r, 51);
    EXPECT_EQ(middle.g, 102);
    EXPECT_EQ(middle.b, 153);

    // A texel changed since the upload shows at once.
    Texture2D& drawn = *textures.back();
    drawn.SetFilter(FilterMode::Point);
    drawn.SetPixel(16, 16, {0, 0, 0, 255});  // Shown over x 270..282, y 480..492.
    RunFrames(1);
    EXPECT_EQ(UiSystem::LastDrawn().plain, 0);
    EXPECT_TRUE(Dark(Pixel(276, 486)));
    EXPECT_EQ(Pixel(260, 470).g, 102);
}

TEST_F(UiPictureTest, TextInFourScriptsIsDrawnLegibly) {
    StartCanvas([&] {
        const char* lines[] = {"Play again", "Играть снова", "العب مرة أخرى", "再玩一次"};
        for (int i = 0; i < 4; ++i) {
            auto& box = Box(lines[i], {0.5f, 0.5f}, {0, 450.0f - 300.0f * i}, {1000, 200});
            auto& text = box.object().AddComponent<Text>();
            text.fontSize = 80;
            text.fontStyle = FontStyle::Bold;
            text.alignment = TextAnchor::MiddleCenter;
            // Arabic is shaped and reordered before it is drawn, as the labels do it.
            text.SetText(Bidi::ToVisual(lines[i]));
            box.object().AddComponent<Outline>();
        }
    });
    RunFrames(1);
    const char* shot = std::getenv("VANTOREL_SHOT");
    if (shot) {
        Graphics::SaveFramePng(shot);
    }
    // Every line drew ink near its middle row, and nothing was left without a glyph.
    for (int i = 0; i < 4; ++i) {
        const int y = 480 + static_cast<int>((450.0f - 300.0f * i) * 0.5f);
        int ink = 0;
        for (int x = 20; x < 520; ++x) {
            const Color32 c = Pixel(x, y);
            ink += c.r > 128 ? 1 : 0;
        }
        EXPECT_GT(ink, 20) << "line " << i;
    }
    for (const char* name : {"Play again", "Играть снова", "再玩一次"}) {
        auto* text = SceneObject::FindNamed(name)->GetComponent<Text>();
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->LineCount(), 1) << name;
    }
}

}  // namespace
}  // namespace Engine::Testing
