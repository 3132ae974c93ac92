/*
 * Checks the content that ships with the game: rosters, character models, store tabs and the
 * first-run board. One fixture puts the roster and the store tabs into a bare scene, and the other
 * starts the real "Main" scene of a chosen variant. Both set the content root and the variant
 * before anything is loaded, since the templates are read through them. The tests then press
 * buttons or select characters as a player would, and read the result from the scene objects, the
 * wallet and the stored keys.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/content/resources.hpp"
#include "engine/content/template.hpp"
#include "engine/core/store.hpp"
#include "engine/render/material.hpp"
#include "engine/render/renderer.hpp"
#include "engine/scene/loop.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/selectable.hpp"
#include "engine/ui/text.hpp"
#include "game/characters/character_contaigner.hpp"
#include "game/characters/character_loader.hpp"
#include "game/characters/character_manager.hpp"
#include "game/characters/outfit_item.hpp"
#include "game/characters/outfit_manager.hpp"
#include "game/characters/ragdoll_skeleton.hpp"
#include "game/economy/store/characters_panel.hpp"
#include "game/economy/store/outfit_items_panel.hpp"
#include "game/economy/store/store_tabs.hpp"
#include "game/economy/wallet/coins_manager.hpp"
#include "game/flow/multi_project_type_config.hpp"
#include "tests/support/engine_test.hpp"

namespace {

using Engine::SceneObject;
using Game::Character::CharacterLoader;
using Game::Character::Outfit::OutfitItem;
using Game::Character::Outfit::OutfitManager;

class ShippedRosterTest : public Engine::Testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Engine::Resources::SetRoot(VANTOREL_CONTENT_ROOT);
        Engine::Resources::SetVariant("Marvesh");
    }

    /// The roster, a wallet, and the store's rider and outfit tabs on a canvas.
    void Store(int coins) {
        // The wallet and the roster are made before the two tabs, so the panels find both when
        // they start. The tabs go under a canvas because they are UI templates. The frames run
        // afterwards let the panels make their buttons, which the tests then look up.
        StartWithScene("Main", [coins] {
            auto& wallet = SceneObject::Create("Wallet").AddComponent<CoinsManager>();
            wallet.AddCoins(coins, true, false);
            Engine::Resources::LoadTemplate("Characters/CharacterRoster")->Instantiate();
            auto& canvas = SceneObject::Create("Canvas");
            canvas.AddComponent<Engine::Canvas>();
            Engine::Resources::LoadTemplate("UI/Store/CharactersTab")->Instantiate(&canvas);
            Engine::Resources::LoadTemplate("UI/Store/OutfitsTab")->Instantiate(&canvas);
        });
        RunFrames(2);
    }
};

TEST_F(ShippedRosterTest, EveryCharacterOfTheRosterIsAWholeModel) {
    StartWithScene("Main", [] { Engine::Resources::LoadTemplate("Characters/CharacterRoster")->Instantiate(); });
    RunFrames(1);
    auto& roster = *CharacterManager::Instance();
    ASSERT_EQ(roster.Characters().size(), 3u);
    for (auto& character : roster.Characters()) {
        // The field is still empty while Icon() yields a texture, so the picture is fetched when
        // it is asked for and not together with the roster. Keep this check ahead of the Icon()
        // call, which is the first request for it.
        EXPECT_EQ(character.icon.texture, nullptr) << character.name << ": no card shows it yet";
        EXPECT_NE(character.Icon().texture, nullptr) << character.name << " has its card picture";
        auto model = Engine::Resources::LoadTemplate("Characters/" + character.name);
        ASSERT_TRUE(model) << character.name;
        SceneObject& made = model->Instantiate();
        auto* container = made.GetComponent<CharacterContaigner>();
        ASSERT_NE(container, nullptr) << character.name;
        EXPECT_TRUE(container->character && container->characterTpos && container->ragdollMainRigid &&
                    container->ragdollChest && container->ragdollHead)
            << character.name;
        // The two trees must match in structure, because the ragdoll copies the pose from node to
        // node. A node added to the body alone, or to the ragdoll alone, makes this fail.
        EXPECT_TRUE(CheckModelChilds::CheckModels(container->character->transform(),
                                                  container->characterTpos->transform(), true))
            << character.name << ": the ragdoll takes the model's pose node by node";
        std::vector<InjuryScript*> bones;
        container->characterTpos->FindAllInChildren(bones, true);
        // The exact count catches a bone that lost its script, which the loop below could not
        // notice, as it looks at the scripts that were found. The object's path in the message
        // tells which bone lacks its mesh.
        EXPECT_EQ(bones.size(), 11u) << character.name;
        for (auto* bone : bones) {
            EXPECT_TRUE(bone->boneMesh) << character.name << ": " << bone->object().Path();
        }
        auto* overlay = made.GetComponent<RagdollSkeleton>();
        ASSERT_NE(overlay, nullptr) << character.name << " carries its skeleton overlay";
        EXPECT_TRUE(overlay->bodyMesh && overlay->bodyTransparentMaterial && overlay->bodyTransparentMateria2)
            << character.name;
        std::vector<OutfitItem*> parts;
        made.FindAllInChildren(parts, true);
        // A model with no outfit parts passes, since the loop has nothing to check. A part that is
        // present must resolve to an outfit item.
        for (auto* part : parts) {
            EXPECT_NE(part->outfitItem(), nullptr) << character.name << ": " << part->object().Path();
        }
    }
}

// Follows the coins through one purchase: the wallet starts at 2000, the racer costs 1,000, and
// 1000 remain. The outfit half then buys a hat, wears it at the first tap and takes it off at the
// second.
TEST_F(ShippedRosterTest, TheStoreTabBuysARiderAndAnOutfitItem) {
    Store(2000);
    auto* riders = CharactersPanel::Instance();
    auto* outfits = OutfitItemsPanel::Instance();
    ASSERT_TRUE(riders && outfits);
    EXPECT_EQ(riders->GetAvailableCount(), 1) << "the racer for coins; the astronaut costs gems";
    const auto buttons = SceneObject::FindAll<CharacterSelectButton>();
    ASSERT_EQ(buttons.size(), 3u);
    CharacterSelectButton* racer = nullptr;
    // The racer's button is found by its prefsName, so the test does not depend on the order in
    // which FindAll returns the three buttons.
    for (auto* button : buttons) {
        if (button->characterParams()->prefsName == "racer") {
            racer = button;
        }
    }
    ASSERT_NE(racer, nullptr);
    ASSERT_TRUE(racer->icon);
    EXPECT_NE(racer->icon->sprite.texture, nullptr) << "the card draws its picture when it is made";
    auto* price = racer->object().Find("Price/Value")->GetComponent<Engine::Text>();
    EXPECT_EQ(price->text, "1,000") << "a copied button shows its own price";
    // One tap does the whole purchase: it unlocks, selects and pays, and the card changes from its
    // lock to its riding mark without a frame being run.
    racer->button->onClick.Invoke();
    EXPECT_EQ(Engine::Store::GetInt("char_u_racer"), 1);
    EXPECT_EQ(Engine::Store::GetString("char_s"), "racer");
    EXPECT_EQ(CoinsManager::Instance()->CoinsValue(), 1000u);
    EXPECT_FALSE(racer->object().Find("Lock")->ActiveSelf());
    EXPECT_TRUE(racer->object().Find("Riding")->ActiveSelf());

    EXPECT_EQ(outfits->GroupContainers().size(), 5u) << "one container a slot";
    OutfitSelectButton* hat = nullptr;
    for (auto* button : SceneObject::FindAll<OutfitSelectButton>()) {
        if (button->itemParams()->itemType == OutfitEnums::OutfitItemEnum::winterHat) {
            hat = button;
        }
    }
    ASSERT_NE(hat, nullptr);
    ASSERT_TRUE(hat->icon);
    EXPECT_NE(hat->icon->sprite.texture, nullptr) << "the card draws its picture when it is made";
    hat->button->onClick.Invoke();
    // The two keys work differently. "it_u_3" marks item 3 as owned, while "it_s_0" holds the
    // number of the item worn in slot 0. Wearing the hat writes 3 there, and taking it off writes
    // -1, since 0 could be read as an item's number.
    EXPECT_EQ(Engine::Store::GetInt("it_u_3"), 1);
    EXPECT_EQ(Engine::Store::GetInt("it_s_0"), 3) << "worn at once";
    EXPECT_TRUE(hat->object().Find("Riding")->ActiveSelf());
    hat->button->onClick.Invoke();
    EXPECT_EQ(Engine::Store::GetInt("it_s_0"), -1) << "a second tap takes it off";
}

TEST_F(ShippedRosterTest, TheFirstChoiceOffersTwoRidersThatAreNotPromotedApps) {
    // With no coins in the wallet, the second rider cannot have been bought, so its unlocked state
    // must come from the choice itself.
    Store(0);
    auto* riders = CharactersPanel::Instance();
    auto& parent = SceneObject::Create("Choice");
    const auto buttons = riders->GetInstanceOfTwoFirstButtons(&parent.transform());
    ASSERT_EQ(buttons.size(), 2u);
    // The second call still returns two buttons, but the parent keeps two children and not four,
    // so the pair is made once and handed out again.
    EXPECT_EQ(riders->GetInstanceOfTwoFirstButtons(&parent.transform()).size(), 2u);
    EXPECT_EQ(parent.ChildCount(), 2u) << "made once";
    auto* second = buttons[1]->object().GetComponent<CharacterSelectButton>();
    EXPECT_TRUE(second->characterParams()->IsUnlocked()) << "free for the choice";
    EXPECT_FALSE(Engine::Store::HasKey("char_u_" + second->characterParams()->prefsName)) << "in memory only";
    // The choice stores which rider is selected under "char_s". The unlock is a separate matter,
    // and the check above shows that making the buttons did not store it.
    second->button->onClick.Invoke();
    EXPECT_EQ(Engine::Store::GetString("char_s"), second->characterParams()->prefsName);
}

TEST_F(ShippedRosterTest, TheChoiceBoardAndTheStoreTabLoad) {
    for (const char* path :
         {"UI/Boards/CharacterFirstChoose", "UI/Store/CharactersTab", "UI/Store/OutfitsTab", "UI/Store/RiderButton",
          "UI/Store/OutfitButton", "Characters/Racer", "Characters/Astronaut"}) {
        // An expectation and not an assertion, so one run reports every path that fails to load.
        EXPECT_TRUE(Engine::Resources::LoadTemplate(path)) << path;
    }
}

/// What tells a rider apart at a glance: the suit's colour, and the headgear's shape and colour.
std::string Look(SceneObject& model) {
    // Returns the main colour as "r,g,b", or "none" if the part, its renderer or its material is
    // missing. Two models that both lack a part therefore read the same there.
    auto colour = [&](const char* path) {
        auto* part = model.Find(path);
        auto* mesh = part ? part->GetComponent<Engine::MeshRenderer>() : nullptr;
        if (!mesh || !mesh->material) {
            return std::string("none");
        }
        const auto c = mesh->material->MainColor();
        return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b);
    };
    // The helmet and its renderer must exist at this path, because the shape is read from them
    // directly. Of a box or a cylinder the y value goes into the text, so a box with y 0.5 gives
    // "box0.500000", and two boxes that differ in x alone give the same word.
    auto* hat = model.Find("Pelvis/Chest/Head/Helmet")->GetComponent<Engine::MeshRenderer>();
    const std::string shape = hat->shape.box ? "box" + std::to_string(hat->shape.box->y)
                              : hat->shape.cylinder ? "cylinder" + std::to_string(hat->shape.cylinder->y)
                                                    : "other";
    return colour("Pelvis/Chest/Chest Skin") + " / " + shape + " " + colour("Pelvis/Chest/Head/Helmet");
}

/// The shipped scene "Main" of a variant, past its start logo.
class ShippedStoreTest : public Engine::Testing::EngineTest {
protected:
    void Start(const char* variant) {
        Engine::Resources::SetRoot(VANTOREL_CONTENT_ROOT);
        Engine::Resources::SetVariant(variant);
        // The config instance is dropped after the variant is set and before the scene starts, so
        // that an instance made for an earlier test's variant does not decide what this scene
        // shows.
        MultiProject::MultiProjectTypeConfig::ForgetInstance();
        Engine::Frame::Start("Main");
        RunSeconds(3);
    }

    /// Whether the object at `path` under the store board shows.
    static bool Shown(const char* path) {
        // A path that does not exist counts as not shown, so a false result covers both a hidden
        // object and an absent one. The store board must exist already, which is why the tests
        // assert its instance first.
        auto* object = StoreTabs::Instance()->object().Find(path);
        return object && object->ActiveInHierarchy();
    }
};

TEST_F(ShippedStoreTest, TalvessasStoreSellsRidersAndOutfitsAndTheFirstChoiceOffersRiders) {
    Start("Talvessa");
    auto* store = StoreTabs::Instance();
    ASSERT_NE(store, nullptr);
    store->ShowStoreTab(StoreTabEnum::Character, CoinsStoreTypeEnum::None, 0);
    RunFrames(2);
    EXPECT_TRUE(Shown("TopBar/Riders") && Shown("TopBar/Outfits"));
    ASSERT_NE(CharactersPanel::Instance(), nullptr);
    ASSERT_NE(OutfitItemsPanel::Instance(), nullptr);
    EXPECT_EQ(SceneObject::FindAll<OutfitSelectButton>(true).size(), 7u) << "one button an outfit item";
    EXPECT_TRUE(Shown("Tabs/Characters/Panel/Riders/List/racer")) << "the opened tab shows its riders";

    // The pair can be made without a parent. Both the count and the component of the first button
    // are checked, because vehicle buttons would also come as a pair but would not carry a
    // CharacterSelectButton.
    const auto choice = CharactersPanel::Instance()->GetInstanceOfTwoFirstButtons(nullptr);
    ASSERT_EQ(choice.size(), 2u) << "the first-run board offers riders, not launchers";
    EXPECT_NE(choice[0]->object().GetComponent<CharacterSelectButton>(), nullptr);
}

TEST_F(ShippedStoreTest, EachOutfitRowSitsUnderTheNameOfItsSlotAndAllFiveFitOnOnePage) {
    Start("Talvessa");
    auto* store = StoreTabs::Instance();
    ASSERT_NE(store, nullptr);
    store->ShowStoreTab(StoreTabEnum::Outfit, CoinsStoreTypeEnum::None, 0);
    RunSeconds(1);
    auto* panel = OutfitItemsPanel::Instance();
    ASSERT_NE(panel, nullptr);
    auto* viewport = panel->object().Find("Panel/Outfits");
    ASSERT_NE(viewport, nullptr);
    // The visible area of the tab in screen units. The cards and captions below are measured in
    // the same units, so they can be compared although they sit under different parents.
    const Engine::Rect page = Engine::RectTransform::Of(*viewport)->ScreenRect();
    const std::map<OutfitEnums::OutfitGroupEnum, std::string> captions{
        {OutfitEnums::OutfitGroupEnum::head, "Head"},     {OutfitEnums::OutfitGroupEnum::chest, "Chest"},
        {OutfitEnums::OutfitGroupEnum::back, "Back"},     {OutfitEnums::OutfitGroupEnum::elbow, "Elbows"},
        {OutfitEnums::OutfitGroupEnum::knee, "Knees"}};
    ASSERT_EQ(panel->GroupContainers().size(), captions.size());
    for (const auto& row : panel->GroupContainers()) {
        std::vector<OutfitSelectButton*> cards;
        row->FindAllInChildren(cards, false);
        ASSERT_FALSE(cards.empty());
        // The row's slot is read from its first card, so an empty row must stop the test before
        // this. The slot then gives the caption's object name, for example "Elbows" for the elbow
        // group.
        const auto slot = cards.front()->itemParams()->groupType;
        SCOPED_TRACE(captions.at(slot));
        auto* caption = panel->object().Find("Panel/Outfits/Slots/Captions/" + captions.at(slot));
        ASSERT_NE(caption, nullptr);
        const Engine::Rect name = Engine::RectTransform::Of(*caption)->ScreenRect();
        for (const auto* card : cards) {
            const Engine::Rect drawn = Engine::RectTransform::Of(card->object())->ScreenRect();
            // Just above its row's cards, clear of them, over the row's middle.
            EXPECT_GE(name.y, drawn.Max().y - 0.5f);
            // Screen y grows upwards here, so Max().y is a card's top edge and name.y the
            // caption's lower one. For a card whose top is at 300, the caption may start anywhere
            // from 299.5 to 306: half a unit of overlap is allowed for rounding, and a larger gap
            // would detach it from its row.
            EXPECT_LE(name.y, drawn.Max().y + 6);
            // The far corner is pulled in by one unit on both axes, so a card that ends flush with
            // the edge of the page still counts as inside.
            EXPECT_TRUE(page.Contains(drawn.Min()) && page.Contains(drawn.Max() - Engine::Vec2{1, 1}))
                << "on the tab's one page";
        }
        EXPECT_NEAR(name.Center().x, page.Center().x, 2);
    }
}

TEST_F(ShippedStoreTest, AGameWithoutRidersKeepsItsStoreAndOffersVehiclesFirst) {
    Start("Marvesh");
    auto* store = StoreTabs::Instance();
    ASSERT_NE(store, nullptr);
    store->ShowStoreTab(StoreTabEnum::Vehicle, CoinsStoreTypeEnum::None, 0);
    RunFrames(2);
    EXPECT_TRUE(Shown("TopBar/Vehicles") && Shown("TopBar/Currency"));
    // Both tabs must be hidden for this to pass, as either one showing makes the condition true.
    EXPECT_FALSE(Shown("TopBar/Riders") || Shown("TopBar/Outfits"));
    EXPECT_EQ(CharactersPanel::Instance(), nullptr) << "so the first-run board offers vehicles";
    EXPECT_EQ(OutfitItemsPanel::Instance(), nullptr);
    auto* vehicles = store->object().Find("TopBar/Vehicles");
    ASSERT_NE(vehicles, nullptr);
    EXPECT_GT(Engine::RectTransform::Of(*vehicles)->Size().x, 200) << "two tabs share the bar";
}

// The first-run board's title said "PICK YOUR RIDE" over two stuntmen, and in the other languages "choose your
// vehicle" ("ELIGE TU VEHÍCULO", "اختر مركبتك", "选择你的座驾"): it names what its two buttons offer now, riders
// where the store sells them, else vehicles.
struct FirstChoice {
    // The variant to start, passed on to Start().
    const char* game;
    // Stored under "SelectedLanguage" before the scene starts.
    const char* language;
    // The exact text expected on the board, capitals and accents included.
    const char* title;
};

// Takes Start() from the store fixture and the game, language and title from the parameter, so a
// new case needs one more line in the list of values.
class FirstChoiceTitleTest : public ShippedStoreTest, public ::testing::WithParamInterface<FirstChoice> {};

TEST_P(FirstChoiceTitleTest, TheFirstChoiceTitleNamesWhatItOffers) {
    // The language is stored ahead of Start(), because the board is already on screen with its
    // title when Start() returns.
    Engine::Store::SetString("SelectedLanguage", GetParam().language);
    Start(GetParam().game);
    auto* board = SceneObject::FindNamed("CharacterFirstChoose");
    ASSERT_NE(board, nullptr);
    ASSERT_TRUE(board->ActiveInHierarchy()) << "a first start offers the choice";
    auto* title = board->Find("Panel/Title");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->GetComponent<Engine::Text>()->GetText(), GetParam().title);
}

INSTANTIATE_TEST_SUITE_P(Games, FirstChoiceTitleTest,
                         ::testing::Values(FirstChoice{"Bralvin", "English", "PICK YOUR CHARACTER"},
                                           FirstChoice{"Fennoch", "English", "PICK YOUR CHARACTER"},
                                           FirstChoice{"Istrand", "Spanish", "ELIGE TU PERSONAJE"},
                                           FirstChoice{"Cadriel", "English", "PICK YOUR RIDE"},
                                           FirstChoice{"Nimbrel", "Spanish", "ELIGE TU VEHÍCULO"}),
                         [](const auto& info) {
                             // Joins game and language into names such as "IstrandSpanish".
                             // GoogleTest needs each name to be unique and made of letters, digits
                             // or underscores, so a second case with the same game and language
                             // would need something more in its name.
                             return std::string(info.param.game) + std::string(info.param.language);
                         });

TEST_F(ShippedStoreTest, FennochsSledCarriesTheRiderChosenInTheStore) {
    Start("Fennoch");
    auto* store = StoreTabs::Instance();
    ASSERT_NE(store, nullptr);
    store->ShowStoreTab(StoreTabEnum::Character, CoinsStoreTypeEnum::None, 0);
    RunFrames(2);
    EXPECT_TRUE(Shown("Tabs/Characters/Panel/Riders/List/musher")) << "the store's rider tab sells the sled riders";
    const auto loaders = SceneObject::FindAll<CharacterLoader>();
    ASSERT_EQ(loaders.size(), 1u) << "the player's sled dresses its rider";
    SceneObject& holder = loaders[0]->animationContaigner->object();
    auto* roster = CharacterManager::Instance();
    ASSERT_TRUE(roster && roster->IsCharacterContaignerLoaded());
    EXPECT_EQ(roster->GetSelectedCharacter()->prefsName, "sledder");
    // The look is kept as text, because the body it was read from is replaced when the musher is
    // selected.
    const std::string sledder = Look(holder);

    CharacterManager::CharaterParameters* musher = nullptr;
    for (auto& character : roster->Characters()) {
        if (character.prefsName == "musher") {
            musher = &character;
        }
    }
    ASSERT_NE(musher, nullptr);
    EXPECT_TRUE(roster->SelectCharacter(musher));
    RunFrames(5);
    ASSERT_TRUE(roster->IsCharacterContaignerLoaded());
    // A fresh copy of the template gives the expected look, so the test holds no colours or sizes
    // of its own and survives a repainted musher. The copy's "Model" child is the part compared
    // with the rider on the sled.
    const auto model = Engine::Resources::LoadTemplate("Characters/Musher");
    SceneObject& shipped = model->Instantiate();
    EXPECT_EQ(Look(holder), Look(*shipped.Find("Model"))) << "the rider on the sled wears the musher";
    EXPECT_NE(Look(holder), sledder);
    std::vector<Engine::MeshRenderer*> parts;
    holder.FindAllInChildren(parts, true);
    size_t chests = 0;
    for (auto* part : parts) {
        // Each match adds 1. If the sledder's body had stayed beside the musher's, there would be
        // two chests, which Look() would not show, as it reads one part per path.
        chests += part->object().Name() == "Chest Skin";
    }
    EXPECT_EQ(chests, 1u) << "the sledder's body is gone";
}

TEST_F(ShippedStoreTest, FennochsSledRidersAreWholeModelsThatDifferAtAGlance) {
    Start("Fennoch");
    auto& roster = CharacterManager::Instance()->Characters();
    ASSERT_EQ(roster.size(), 4u);
    EXPECT_EQ(roster[0].prefsName, "sledder");
    EXPECT_TRUE(roster[0].isDefaultUnlocked) << roster[0].name << " rides from the start";
    std::set<std::string> looks;
    for (size_t i = 0; i < roster.size(); ++i) {
        auto& character = roster[i];
        // The first rider is the free one, so the price and the missing unlock key are checked
        // from the second on.
        if (i > 0) {
            // The first-run board frees the second rider for its choice, in memory only; the price stays.
            EXPECT_GT(character.price, 0) << character.name << " is bought";
            EXPECT_FALSE(Engine::Store::HasKey("char_u_" + character.prefsName)) << character.name;
        }
        EXPECT_NE(character.Icon().texture, nullptr) << character.name << " has its card picture";
        auto model = Engine::Resources::LoadTemplate("Characters/" + character.name);
        ASSERT_TRUE(model) << character.name;
        SceneObject& made = model->Instantiate();
        auto* container = made.GetComponent<CharacterContaigner>();
        ASSERT_NE(container, nullptr) << character.name;
        // These must hold before the test goes on, since the body and the ragdoll are dereferenced
        // right below.
        ASSERT_TRUE(container->character && container->characterTpos && container->ragdollMainRigid &&
                    container->ragdollChest && container->ragdollHead)
            << character.name;
        EXPECT_TRUE(CheckModelChilds::CheckModels(container->character->transform(),
                                                  container->characterTpos->transform(), true))
            << character.name << ": the ragdoll takes the model's pose node by node";
        const std::string look = Look(*container->character);
        EXPECT_EQ(look, Look(*container->characterTpos)) << character.name << ": the ragdoll looks like the rider";
        // insert() reports false in second when the same text is already in the set. Four riders
        // must therefore give four different looks, and the message names the later one of a
        // matching pair.
        EXPECT_TRUE(looks.insert(look).second) << character.name << " looks like another rider: " << look;
    }
}

}  // namespace
