/*
 * Checks how a roster of characters is sorted, unlocked, selected and turned into a model on the
 * rider. The roster tests build a small roster in memory, act on it, then compare its entries, the
 * wallet, the stored keys and the events raised. The loader tests add a rider and two written
 * templates, and run frames because a model arrives some frames after its selection. Selection is
 * what links the two halves: it raises the state event, stores the id under "char_s" and leads to
 * a graft that ends in the loaded event.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/store.hpp"
#include "engine/scene/transform.hpp"
#include "game/characters/character_contaigner.hpp"
#include "game/characters/character_loader.hpp"
#include "game/characters/character_manager.hpp"
#include "tests/game/characters/characters_test.hpp"
#include "game/bindings/display_app_controller.hpp"

namespace {

using Engine::SceneObject;
using Game::Character::CharacterLoader;
using Parameters = CharacterManager::CharaterParameters;
using Currency = OutfitEnums::OutfitCurrencyEnum;

// One id serves as both name and prefsName. The name picks the template "Characters/<name>", while
// prefsName ends the stored key, as in "char_u_racer", so a test can use the same word for both.
// The defaults give a locked character sold for coins and tied to no promoted app.
Parameters Character(std::string id, int price, Currency currency = Currency::coins, bool free = false,
                     DisplayAppEnumType app = DisplayAppEnumType::NONE) {
    Parameters character;
    character.name = id;
    character.prefsName = id;
    character.price = price;
    character.currency = currency;
    character.isDefaultUnlocked = free;
    character.crossPromoType = app;
    return character;
}

struct Listener : Engine::Tracked {};

class RosterTest : public CharacterTesting::CharactersTest {
protected:
    /// A roster of `characters`, created as a scene creates it.
    static CharacterManager& Roster(std::vector<Parameters> characters) {
        auto& holder = SceneObject::Create("Characters");
        // The holder stays inactive until the list is filled, so the component is not switched on
        // with an empty roster. Tests must therefore pass every character here, and should expect
        // the order of the list to change once it is active.
        holder.SetActive(false);
        auto& roster = holder.AddComponent<CharacterManager>();
        roster.characters = std::move(characters);
        holder.SetActive(true);
        return roster;
    }

    // Returns the ids in the roster's present order, not in the order the test passed them, which
    // makes it the way to see the result of the sort.
    static std::vector<std::string> Ids(CharacterManager& roster) {
        std::vector<std::string> ids;
        for (const auto& character : roster.Characters()) {
            ids.push_back(character.prefsName);
        }
        return ids;
    }

    /// Selection events as "id:on" or "id:off".
    std::vector<std::string> selections;
    Listener listener;
    // Call this before the action under test, since a selection made earlier leaves no entry. A
    // forced reselection of the current character adds two entries, first ":off" and then ":on".
    void Listen() {
        CharacterManager::CharacterSelectedStateEvent.Add(listener, [this](Parameters& character, bool on) {
            selections.push_back(character.prefsName + (on ? ":on" : ":off"));
        });
    }
};

// The seven entries cover each sort key. promoB's app is met first and has two entries, so they
// fill places 0 and 1, and promoA's app takes place 2. Then come the free one, the coin prices 100
// and 900, and last the gem one, although its price of 5 is the lowest of those on sale.
TEST_F(RosterTest, TheRosterIsSortedOnceWithPromotedAppsFirstThenFreeThenCoinsThenPrice) {
    StartWithScene("Main");
    auto& roster = Roster({Character("gem", 5, Currency::gems), Character("dear", 900), Character("cheap", 100),
                           Character("free", 0, Currency::coins, true),
                           Character("promoB", 0, Currency::coins, false, DisplayAppEnumType::MVH_Marvesh),
                           Character("promoA", 0, Currency::coins, false, DisplayAppEnumType::TLN_Tolvaine),
                           Character("promoA2", 0, Currency::coins, false, DisplayAppEnumType::MVH_Marvesh)});
    const auto ids = Ids(roster);
    ASSERT_EQ(ids.size(), 7u);
    EXPECT_EQ(std::vector<std::string>(ids.begin() + 3, ids.end()),
              (std::vector<std::string>{"free", "cheap", "dear", "gem"}));
    EXPECT_EQ(ids[2], "promoA") << "the app met second sorts after the first";
    // promoB and promoA2 share a sort key, so the test does not fix which of them comes first. It
    // checks the price of 0 that both have, and that no other kind of entry got into these two
    // places.
    EXPECT_EQ(roster.Characters()[0].price, 0);
    EXPECT_EQ(roster.Characters()[1].price, 0) << "entries of one app share its key";
    EXPECT_FALSE(roster.itemsNeedSort);
}

// Neither character is free, so the one that sorts first, "a" at 100 before "b" at 200, gets the
// flag. The flag stays out of the store, so the key must still be absent.
TEST_F(RosterTest, ARosterWithoutAFreeCharacterFreesItsFirstInMemory) {
    StartWithScene("Main");
    auto& roster = Roster({Character("b", 200), Character("a", 100)});
    EXPECT_TRUE(roster.Characters()[0].isDefaultUnlocked);
    EXPECT_EQ(roster.Characters()[0].prefsName, "a");
    EXPECT_FALSE(Engine::Store::HasKey("char_u_a")) << "nothing is stored";
}

TEST_F(RosterTest, ACoinUnlockStoresRaisesPaysAndSelectsInThatOrder) {
    StartWithScene("Main");
    auto& wallet = Wallet(500);
    auto& roster = Roster({Character("free", 0, Currency::coins, true), Character("racer", 300)});
    Listen();
    std::vector<std::string> order;
    // The callback reads the wallet while the event is being raised, so the text keeps the balance
    // of that moment. It says 500 where a payment made before the event would give 200.
    CharacterManager::CharacterUnlockedEvent.Add(listener, [&](Parameters& character) {
        order.push_back("unlocked " + character.prefsName + " with " + std::to_string(wallet.CoinsValue()) + " coins");
    });
    // The free entry sorts first, which puts the racer at index 1. The reference points into the
    // roster's own list, and its address is what the unlock and select calls take.
    Parameters& racer = roster.Characters()[1];
    EXPECT_TRUE(racer.IsAvailableToBuy());
    ASSERT_TRUE(roster.TryUnlockCharacter(&racer));
    EXPECT_EQ(order, std::vector<std::string>{"unlocked racer with 500 coins"}) << "announced before the coins go";
    EXPECT_EQ(wallet.CoinsValue(), 200u);
    EXPECT_EQ(Engine::Store::GetInt("char_u_racer"), 1);
    EXPECT_EQ(Engine::Store::GetString("char_s"), "racer");
    EXPECT_EQ(selections, std::vector<std::string>{"racer:on"});
    EXPECT_FALSE(roster.IsCharacterContaignerLoaded()) << "its model is loading";

    EXPECT_FALSE(roster.SelectCharacter(&racer)) << "already riding";
    // The second argument forces a selection of the character that is already riding. Its
    // listeners then see it go off and on again, so the events grow from one to three.
    EXPECT_TRUE(roster.SelectCharacter(&racer, true));
    EXPECT_EQ(selections, (std::vector<std::string>{"racer:on", "racer:off", "racer:on"}));
}

TEST_F(RosterTest, TooFewCoinsUnlockNothing) {
    StartWithScene("Main");
    Wallet(50);
    // After sorting, the order is free, zero, racer, because 0 comes before 300 among the coin
    // prices. Index 1 is therefore "zero" and index 2 is "racer", unlike the order written here.
    // The wallet holds 50 of the 300 coins needed.
    auto& roster = Roster({Character("free", 0, Currency::coins, true), Character("racer", 300), Character("zero", 0)});
    EXPECT_FALSE(roster.Characters()[2].IsAvailableToBuy());
    EXPECT_FALSE(roster.Characters()[1].IsAvailableToBuy()) << "a price of 0 is never on sale";
    EXPECT_FALSE(roster.TryUnlockCharacter(&roster.Characters()[2]));
    EXPECT_FALSE(Engine::Store::HasKey("char_u_racer"));
}

// The unlock has two steps. TryUnlockCharacter returns true but leaves the character locked and
// unselected, and the later AppDisplayedEvent for the same app unlocks and selects it. One event
// frees one character, so promo2 stays locked.
TEST_F(RosterTest, APromotedAppCharacterComesFreeOnlyWhenThePlayerReturnsFromItsPage) {
    StartWithScene("Main");
    auto& roster = Roster({Character("free", 0, Currency::coins, true),
                           Character("promo", 999, Currency::coins, false, DisplayAppEnumType::MVH_Marvesh),
                           Character("promo2", 0, Currency::coins, false, DisplayAppEnumType::MVH_Marvesh)});
    Listen();
    // "promo" stands ahead of "promo2" although it costs 999 against 0, because price does not
    // order the entries of one app. The assertion below guards this index, on which the rest of
    // the test depends.
    Parameters& promo = roster.Characters()[0];
    ASSERT_EQ(promo.prefsName, "promo");
    EXPECT_TRUE(promo.IsAvailableToBuy()) << "whatever its price and the wallet";
    EXPECT_TRUE(roster.TryUnlockCharacter(&promo));
    EXPECT_FALSE(promo.IsUnlocked());
    EXPECT_TRUE(selections.empty());
    DisplayAppController::AppDisplayedEvent.Raise(DisplayAppEnumType::TLN_Tolvaine);
    EXPECT_FALSE(promo.IsUnlocked()) << "another app's return does not count";
    DisplayAppController::AppDisplayedEvent.Raise(DisplayAppEnumType::MVH_Marvesh);
    EXPECT_TRUE(promo.IsUnlocked());
    EXPECT_FALSE(roster.Characters()[1].IsUnlocked()) << "only the first of the app's characters";
    EXPECT_EQ(selections, std::vector<std::string>{"promo:on"});
}

/// A rider whose loader grafts the character templates "Characters/<name>".
class LoaderTest : public RosterTest {
protected:
    // Writes a template for each of the two names. The spine carries the character's name, so a
    // test can tell whose body is on the rider, while both bodies have a "Hand" like the rider's
    // old one, which gives a carried object a place to move to.
    void SetUp() override {
        RosterTest::SetUp();
        for (const std::string name : {"Hero", "Scout"}) {
            Write("Characters/" + name + ".yaml",
                  "name: " + name +
                      "\n"
                      "components:\n"
                      "  - CharacterContaigner: {character: {ref: Body}, characterTpos: {ref: Ragdoll}, "
                      "ragdollObject: {ref: Ragdoll}}\n"
                      "children:\n"
                      "  - name: Body\n"
                      "    children:\n"
                      "      - name: " +
                      name +
                      " Spine\n"
                      "        children:\n"
                      "          - name: Hand\n"
                      "  - name: Ragdoll\n"
                      "    children:\n"
                      "      - name: Hand\n");
        }
    }

    /// The rider: its animated parts, an effect on them, and a sword carried in its hand.
    CharacterLoader& Rider() {
        auto& rider = SceneObject::Create("Rider");
        // The rider is inactive until the loader has its animation holder and its list of carried
        // objects, so the component does not start without them.
        rider.SetActive(false);
        auto& holder = SceneObject::Create("Anim", &rider);
        auto& spine = SceneObject::Create("Old Spine", &holder);
        auto& hand = SceneObject::Create("Hand", &spine);
        // The effect hangs directly under the holder, beside the old spine and not inside it. This
        // lets the tests tell what a graft replaces, the body, from what it must leave in place.
        SceneObject::Create("Sparks CFXM", &holder);
        auto& sword = SceneObject::Create("Sword", &hand);
        // An offset other than zero lets a test see that the sword keeps its local position when
        // it changes hands.
        sword.transform().SetLocalPosition({0, 0.5f, 0});
        auto& loader = rider.AddComponent<CharacterLoader>();
        loader.animationContaigner = Engine::Ref<Engine::Transform>(holder.transform());
        loader.transformReparentObjectHelper.emplace_back(sword.transform());
        rider.SetActive(true);
        return loader;
    }
};

TEST_F(LoaderTest, TheSelectedModelIsGraftedAtTheFirstFrameKeepingEffectsAndCarriedObjects) {
    CharacterLoader* loader = nullptr;
    CharacterManager* roster = nullptr;
    StartWithScene("Main", [&] {
        roster = &Roster({Character("Hero", 0, Currency::coins, true), Character("Scout", 0, Currency::coins, true)});
        loader = &Rider();
    });
    std::vector<CharacterContaigner*> loaded;
    CharacterManager::CharacterLoadedEvent.Add(listener, [&](CharacterContaigner* made) { loaded.push_back(made); });
    RunFrames(1);
    EXPECT_FALSE(roster->IsCharacterContaignerLoaded()) << "the model arrives on a later frame";
    RunFrames(3);
    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_TRUE(roster->IsCharacterContaignerLoaded());
    EXPECT_EQ(roster->CurrentCharacterContaigner(), loaded[0]);
    SceneObject& rider = loader->object();
    EXPECT_NE(rider.Find("Anim/Hero Spine/Hand/Sword"), nullptr) << "the sword follows into the new hand";
    EXPECT_NE(rider.Find("Anim/Sparks CFXM"), nullptr);
    EXPECT_NE(rider.Find("Ragdoll"), nullptr) << "the ragdoll model goes under the rider";

    // The old body is looked for one frame after the graft has been seen, so the test does not
    // demand that it vanish in the same frame. The sword is looked up again by its full path,
    // which shows that it did not go with the old hand.
    RunFrames(1);
    EXPECT_EQ(rider.Find("Anim/Old Spine"), nullptr) << "the old body parts are gone";
    SceneObject* sword = rider.Find("Anim/Hero Spine/Hand/Sword");
    ASSERT_NE(sword, nullptr);
    EXPECT_NEAR(sword->transform().LocalPosition().y, 0.5f, 1e-5f);

    roster->SelectCharacter(&roster->Characters()[0]);  // Hero is riding already: nothing happens.
    roster->SelectCharacter(&roster->Characters()[1]);
    RunFrames(4);
    ASSERT_EQ(loaded.size(), 2u);
    EXPECT_NE(rider.Find("Anim/Scout Spine/Hand/Sword"), nullptr) << "carried over every change of character";
    EXPECT_EQ(rider.Find("Anim/Hero Spine"), nullptr);
    EXPECT_NE(rider.Find("Anim/Sparks CFXM"), nullptr);
    RunFrames(1);
    int ragdolls = 0;
    // Find returns a single object and would not reveal a second ragdoll, so the children are
    // counted one by one.
    for (size_t i = 0; i < rider.ChildCount(); ++i) {
        ragdolls += rider.Child(i).Name() == "Ragdoll" ? 1 : 0;
    }
    EXPECT_EQ(ragdolls, 1) << "the previous model's ragdoll goes with it";
}

TEST_F(LoaderTest, OfTwoQuickSelectionsOnlyTheSecondIsGrafted) {
    CharacterManager* roster = nullptr;
    StartWithScene("Main", [&] {
        roster = &Roster({Character("Hero", 0, Currency::coins, true), Character("Scout", 0, Currency::coins, true)});
        Rider();
    });
    std::vector<CharacterContaigner*> loaded;
    CharacterManager::CharacterLoadedEvent.Add(listener, [&](CharacterContaigner* made) { loaded.push_back(made); });
    RunFrames(1);
    // After one frame the start's selection of Hero is still loading, and choosing Scout now
    // overtakes it. One loaded event, for Scout, shows that the first load was dropped and not
    // merely grafted over.
    roster->SelectCharacter(&roster->Characters()[1]);
    RunFrames(4);
    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_EQ(loaded[0]->object().Name(), "Scout");
}

TEST_F(LoaderTest, AStoredIdThatNamesNoCharacterFallsBackToTheFirstFreeOneAndIsRewritten) {
    Engine::Store::SetString("char_s", "retired");
    CharacterManager* roster = nullptr;
    StartWithScene("Main", [&] {
        // Hero is listed second but is the free one, so it is the fallback. Scout is locked at a
        // price of 100 and cannot be chosen in place of the unknown id.
        roster = &Roster({Character("Scout", 100), Character("Hero", 0, Currency::coins, true)});
        Rider();
    });
    RunFrames(4);
    ASSERT_NE(roster->CurrentCharacterParameters(), nullptr);
    EXPECT_EQ(roster->CurrentCharacterParameters()->prefsName, "Hero");
    EXPECT_EQ(Engine::Store::GetString("char_s"), "Hero");
    EXPECT_TRUE(roster->IsCharacterContaignerLoaded());
}

TEST_F(LoaderTest, AMissingTemplateIsLoggedAndTheFirstFreeCharacterRidesInstead) {
    // A character whose model is not in the package must not hold every run at its start.
    Engine::Store::SetString("char_s", "Ghost");
    // Ghost is stored as unlocked as well as selected, so it is a valid choice until its template
    // is looked for. That separates this case from a stored id which names no character.
    Engine::Store::SetInt("char_u_Ghost", 1);
    CharacterManager* roster = nullptr;
    StartWithScene("Main", [&] {
        roster = &Roster({Character("Hero", 0, Currency::coins, true), Character("Ghost", 100)});
        Rider();
    });
    // Twice the frames of a plain load leave time for the failed try and then for Hero's own load.
    RunFrames(8);
    EXPECT_TRUE(roster->IsCharacterContaignerLoaded()) << "the run can start";
    ASSERT_NE(roster->CurrentCharacterParameters(), nullptr);
    EXPECT_EQ(roster->CurrentCharacterParameters()->prefsName, "Hero");
    EXPECT_EQ(Engine::Store::GetString("char_s"), "Hero") << "the next launch does not try the lost model again";
}

TEST_F(LoaderTest, WhenTheFreeCharacterItselfIsMissingNothingIsLoadedAndNothingLoops) {
    CharacterManager* roster = nullptr;
    StartWithScene("Main", [&] {
        roster = &Roster({Character("Lost", 0, Currency::coins, true)});
        Rider();
    });
    int loads = 0;
    // Counts the selections that switch on. The fallback here would be the very character that
    // failed, so a retry would raise the count above 1 within the ten frames.
    CharacterManager::CharacterSelectedStateEvent.Add(listener, [&](Parameters&, bool on) { loads += on ? 1 : 0; });
    RunFrames(10);
    EXPECT_FALSE(roster->IsCharacterContaignerLoaded());
    EXPECT_EQ(roster->CurrentCharacterParameters(), nullptr);
    EXPECT_EQ(loads, 1) << "the start's own selection, and no retry of the same character";
}

}  // namespace
