// The labels' sizes as shipped: a label fits its text into its rectangle from its `defaultFontSize` down, so every
// label of every game starts from the size its layout gives its text, the play menu's PLAY is drawn at it, and the
// buttons whose long words now fill their labels keep those labels clear of the icons beside them.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/content_node.hpp"
#include "engine/content/resources.hpp"
#include "engine/content/template.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"
#include "framework/localization/label.hpp"
#include "game/economy/wallet/coins_manager.hpp"
#include "tests/game/screens/shipped_screens_fixture.hpp"

namespace {

namespace fs = std::filesystem;
using Engine::SceneObject;
using Engine::Content::Node;

constexpr std::string_view kLabelType = "Vantorel.UI.Label";

std::string Read(const fs::path& path) {
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

/// "file:line: what" for every label in a resolved object tree whose fitting size is not its authored one.
void CollectWrongSizes(const Node& object, std::vector<std::string>& wrong) {
    if (const Node* components = object.Find("components"); components && components->IsList()) {
        for (const Node& component : components->items) {
            const Node* fields = component.Find(kLabelType);
            if (fields == nullptr) {
                continue;
            }
            const Node* authored = fields->Find("fontSize");
            const Node* fitsFrom = fields->Find("defaultFontSize");
            const std::string at =
                (component.file ? *component.file : std::string("?")) + ":" + std::to_string(component.line) + ": ";
            if (authored == nullptr) {
                wrong.push_back(at + "no fontSize");
            } else if (fitsFrom == nullptr) {
                wrong.push_back(at + "fontSize " + authored->scalar.str() + " but no defaultFontSize");
            } else if (fitsFrom->scalar.str() != authored->scalar.str()) {
                wrong.push_back(at + "fontSize " + authored->scalar.str() + " but defaultFontSize " +
                                fitsFrom->scalar.str());
            }
        }
    }
    if (const Node* children = object.Find("children"); children && children->IsList()) {
        for (const Node& child : children->items) {
            CollectWrongSizes(child, wrong);
        }
    }
}

class LabelSizesTest : public ShippedScreensTest {};

// Every layout and scene that carries a label, in each game as that game reads it (its own files first, extensions
// and overrides applied): a label left without `defaultFontSize` fits from the class's 32 whatever its layout says.
TEST_F(LabelSizesTest, EveryLabelOfEveryGameFitsFromItsAuthoredSize) {
    Engine::Resources::SetRoot(VANTOREL_CONTENT_ROOT);
    const auto games = Engine::Resources::KnownVariants();
    ASSERT_GE(games.size(), 40u);
    std::vector<std::string> wrong;
    size_t layouts = 0;
    for (const auto& game : games) {
        UseGame(game.c_str());
        for (const auto& folder : Engine::Resources::Folders()) {
            const fs::path root = fs::path(VANTOREL_CONTENT_ROOT) / folder;
            if (!fs::is_directory(root)) {
                continue;
            }
            for (const auto& entry : fs::recursive_directory_iterator(root)) {
                const fs::path& file = entry.path();
                if (!entry.is_regular_file() || file.extension() != ".yaml" ||
                    Read(file).find(kLabelType) == std::string::npos) {
                    continue;
                }
                const std::string path = fs::relative(file, root).replace_extension().generic_string();
                const auto found = Engine::Resources::Locate(path + ".yaml");
                if (!found || !fs::equivalent(*found, file)) {
                    continue;  // The game reads a file of its own by this name.
                }
                if (path.starts_with("scenes/")) {
                    // A scene's own objects; those it makes from templates are checked in their templates' files.
                    const Node scene = Engine::Content::ParseFile(file, path);
                    const Node* objects = scene.Find("objects");
                    ASSERT_TRUE(objects && objects->IsList()) << game << ": " << path;
                    for (const Node& object : objects->items) {
                        CollectWrongSizes(object, wrong);
                    }
                    ++layouts;
                    continue;
                }
                const Engine::Template* layout = Engine::Resources::LoadTemplate(path);
                ASSERT_NE(layout, nullptr) << game << ": " << path;
                CollectWrongSizes(layout->Root(), wrong);
                ++layouts;
            }
        }
    }
    EXPECT_GT(layouts, 200u) << "the games' menus, boards and screens";
    std::sort(wrong.begin(), wrong.end());
    wrong.erase(std::unique(wrong.begin(), wrong.end()), wrong.end());
    EXPECT_TRUE(wrong.empty()) << wrong.size() << " labels, the first: " << (wrong.empty() ? "" : wrong.front());
}

// The play menu in English: PLAY and the tap-to-play hint are drawn at the sizes their layout gives them, less
// only the little that their rectangles' heights take off, where the class's 32 drew both smaller than meant.
TEST_F(LabelSizesTest, ThePlayMenusButtonsAreDrawnAtTheirLayoutsSizes) {
    UseGame("Marvesh");
    SceneObject* menu = nullptr;
    StartWithScene("Main", [&menu] {
        auto& canvas = SceneObject::Create("Canvas");
        canvas.AddComponent<Engine::RectTransform>();
        canvas.AddComponent<Engine::Canvas>();
        SceneObject::Create("Wallet").AddComponent<CoinsManager>();
        menu = &Engine::Resources::LoadTemplate("UI/Boards/PlayMenu")->Instantiate(&canvas);
    });
    RunFrames(2);
    ASSERT_NE(menu, nullptr);
    const struct {
        const char* path;
        int authored;
    } cases[] = {{"Play/Label", 56}, {"PreRun/TapToPlay/Hint/Label", 40}};
    for (const auto& c : cases) {
        SceneObject* object = menu->Find(c.path);
        ASSERT_NE(object, nullptr) << c.path;
        auto* label = object->GetComponent<Vantorel::UI::Label>();
        ASSERT_NE(label, nullptr) << c.path;
        for (SceneObject* shown = object; shown != menu; shown = shown->Parent()) {
            shown->SetActive(true);  // What the menu's flow brings in, such as PLAY after the first run.
        }
        RunFrames(1);
        ASSERT_TRUE(label->IsInitialized()) << c.path;
        EXPECT_LE(label->fontSize, c.authored) << c.path;
        EXPECT_GE(label->fontSize, c.authored * 95 / 100) << c.path << ": \"" << label->DisplayedText() << "\"";
    }
}

// A label drawn at its layout's size fills more of its rectangle, so a rectangle that reached under its button's
// icon or a neighbour put long words on top of them ("ИГРАТЬ" on the play arrow, "احصل" on x4, the store's title
// on the coins, the next level's on its arrow): each label of the buttons and bars below keeps clear of the
// pictures and texts beside it.
TEST_F(LabelSizesTest, TheButtonsLabelsKeepClearOfTheirIconsAndNeighbours) {
    const struct {
        const char* game;
        const char* board;
        const char* label;
        std::vector<const char*> beside;  ///< Its siblings.
    } cases[] = {
        {"Marvesh", "UI/Boards/PlayMenu", "Play/Label", {"Icon"}},
        {"Lunaveth", "UI/Boards/PlayMenu", "Play/Label", {"Icon"}},
        {"Marvesh", "UI/Boards/ResultPage", "Video/Get", {"Icon", "Multiplier"}},
        {"Marvesh", "UI/Boards/ResultPage", "NextLevel/Label", {"Arrow"}},
        {"Marvesh", "UI/Boards/CoinsStore", "TopBar/Title", {"Close", "Coins"}},
        {"Marvesh",
         "UI/Boards/CoinsStore",
         "Tabs/Currency/Panel/Scroll/Viewport/Content/Coins/Offer/Title",
         {"Icon", "Watch"}},
        {"Marvesh",
         "UI/Boards/CoinsStore",
         "Tabs/Currency/Panel/Scroll/Viewport/Content/Gems/Offer/Title",
         {"Icon", "Watch"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.game) + " " + c.board + " " + c.label);
        UseGame(c.game);
        SceneObject* board = nullptr;
        StartWithScene("Main", [&board, &c] {
            auto& canvas = SceneObject::Create("Canvas");
            canvas.AddComponent<Engine::RectTransform>();
            canvas.AddComponent<Engine::Canvas>();
            SceneObject::Create("Wallet").AddComponent<CoinsManager>();
            board = &Engine::Resources::LoadTemplate(c.board)->Instantiate(&canvas);
        });
        RunFrames(2);
        ASSERT_NE(board, nullptr);
        SceneObject* label = board->Find(c.label);
        ASSERT_NE(label, nullptr);
        const Engine::Rect box = Engine::RectTransform::Of(*label)->ScreenRect();
        // At least 4 units of the screen between them.
        const Engine::Rect kept{box.x - 3.5f, box.y - 3.5f, box.width + 7, box.height + 7};
        for (const char* name : c.beside) {
            SceneObject* other = label->Parent()->Find(name);
            ASSERT_NE(other, nullptr) << name;
            const Engine::Rect beside = Engine::RectTransform::Of(*other)->ScreenRect();
            EXPECT_FALSE(kept.Overlaps(beside)) << name << ": the label spans " << box.x << ".." << box.x + box.width
                                                << ", it " << beside.x << ".." << beside.x + beside.width;
        }
    }
}

}  // namespace
