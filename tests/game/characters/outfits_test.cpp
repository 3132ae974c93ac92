/*
 * Checks how outfit items are listed, worn, unlocked and shown, with OutfitManager at the centre.
 * The fixture gives the manager five entries and records each selection announcement as the item's
 * number followed by on or off, so tests can compare their order. Choices and unlocks made through
 * the manager are kept in Engine::Store, and model parts show or hide to match what is worn.
 * Opponents' parts take another path: they register in the static OpponentOutfitGroups and are
 * drawn at random.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/core/random.hpp"
#include "engine/core/store.hpp"
#include "game/characters/outfit_item.hpp"
#include "game/characters/outfit_manager.hpp"
#include "game/economy/store/outfit_items_panel.hpp"
#include "tests/game/characters/characters_test.hpp"

namespace {

using Engine::SceneObject;
using Game::Character::Outfit::OpponentOutfitGroups;
using Game::Character::Outfit::OutfitItem;
using Game::Character::Outfit::OutfitManager;
using Item = OutfitManager::OutfitItemParameters;
using Group = OutfitEnums::OutfitGroupEnum;
using Type = OutfitEnums::OutfitItemEnum;
using Currency = OutfitEnums::OutfitCurrencyEnum;

struct Listener : Engine::Tracked {};

Item Entry(Type type, Group group, int price, Currency currency = Currency::coins, bool free = false) {
    Item item;
    item.itemType = type;
    item.groupType = group;
    item.price = price;
    item.currency = currency;
    item.isDefaultUnlocked = free;
    return item;
}

class OutfitsTest : public CharacterTesting::CharactersTest {
protected:
    void SetUp() override {
        CharactersTest::SetUp();
        // The groups are static, so parts registered by an earlier test would otherwise take part
        // in this test's draws.
        OpponentOutfitGroups::Clear();
        StartWithScene("Main");
        auto& holder = SceneObject::Create("Outfits");
        // Kept inactive until the entries are in place, so the manager wakes with a full list.
        holder.SetActive(false);
        manager = &holder.AddComponent<OutfitManager>();
        manager->items = {
            Entry(Type::crown, Group::head, 900), Entry(Type::baseballCap, Group::head, 5, Currency::gems),
            Entry(Type::winterHat, Group::head, 100), Entry(Type::armorHelmet, Group::head, 0, Currency::gems, true),
            Entry(Type::capeRed, Group::back, 300)};
        holder.SetActive(true);
        OutfitManager::OutfitItemSelectedEvent.Add(listener, [this](Item& item, bool worn) {
            announced.push_back(std::to_string(item.ItemPrefsID()) + (worn ? " on" : " off"));
        });
    }

    /// A model part showing item `type`.
    static OutfitItem& Part(Type type, bool opponent = false, SceneObject* model = nullptr) {
        auto& part = SceneObject::Create("Part", model);
        // The type and the opponent flag must be set before the part wakes, since they decide
        // which item it follows and whether it joins the opponents' draw.
        part.SetActive(false);
        auto& item = part.AddComponent<OutfitItem>();
        item.itemType = type;
        item.itsOpponentItem = opponent;
        part.SetActive(true);
        return item;
    }

    OutfitManager* manager = nullptr;
    Listener listener;
    std::vector<std::string> announced;
};

TEST_F(OutfitsTest, ASlotListsFreeItemsFirstThenCoinsThenTheCheaper) {
    std::vector<int> order;
    for (const Item* item : manager->GetOutfitItemsByGroup(Group::head)) {
        order.push_back(item->ItemPrefsID());
    }
    // The free helmet (5) leads, then the coin items by price, the winter hat (3) at 100 and the
    // crown (0) at 900. The cap (1) comes last although it costs only 5, because it is priced in
    // gems.
    EXPECT_EQ(order, (std::vector<int>{5, 3, 0, 1}));
    EXPECT_TRUE(manager->GetOutfitItemsByGroup(Group::knee).empty());
}

TEST_F(OutfitsTest, WearingAnnouncesTheOthersOffFirstAndTakingOffStoresNone) {
    Item* hat = manager->GetOutfitItem(Type::winterHat);
    manager->SwitchSelectionOutfitItem(hat);
    // The others are announced in the slot's list order, 5, 0, 1, and the worn item comes last, so
    // a listener has already hidden the old item when the new one appears.
    EXPECT_EQ(announced, (std::vector<std::string>{"5 off", "0 off", "1 off", "3 on"}));
    // The slot's key holds the number of the worn item, or -1 when nothing is worn.
    EXPECT_EQ(Engine::Store::GetInt("it_s_0"), 3);
    EXPECT_TRUE(hat->IsSelected());
    announced.clear();
    manager->SelectOutfitItem(hat);
    EXPECT_TRUE(announced.empty()) << "wearing the worn item again changes nothing";
    // Switching an item that is already worn takes it off; the whole slot is then announced as off
    // in list order, the hat included.
    manager->SwitchSelectionOutfitItem(hat);
    EXPECT_EQ(announced, (std::vector<std::string>{"5 off", "3 off", "0 off", "1 off"}));
    EXPECT_EQ(Engine::Store::GetInt("it_s_0"), -1);
}

TEST_F(OutfitsTest, TakingOffBeforeTheSlotWasReadLeavesTheStoreAlone) {
    // The choice is written straight to the store and the manager has not read this slot yet, so
    // it does not regard the hat as worn and has nothing to take off.
    Engine::Store::SetInt("it_s_0", 3);
    manager->UnselectOutfitItem(Type::winterHat);
    EXPECT_EQ(Engine::Store::GetInt("it_s_0"), 3);
    EXPECT_TRUE(announced.empty());
}

TEST_F(OutfitsTest, AnUnlockStoresAnnouncesPaysAndThenWears) {
    auto& wallet = Wallet(150);
    std::vector<std::string> order;
    OutfitManager::OutfitItemUnlockedEvent.Add(listener, [&](Item& item) {
        order.push_back(std::to_string(item.ItemPrefsID()) + " unlocked with " + std::to_string(wallet.CoinsValue()));
    });
    Item* cape = manager->GetOutfitItem(Type::capeRed);
    EXPECT_FALSE(cape->IsAvailableToBuy());
    // The cape costs 300 and the wallet holds 150, so the attempt is refused and raises no unlock
    // event; the single entry in the order below is the hat's.
    EXPECT_FALSE(manager->TryUnlockOutfitItem(cape));
    Item* hat = manager->GetOutfitItem(Type::winterHat);
    EXPECT_TRUE(hat->IsAvailableToBuy());
    ASSERT_TRUE(manager->TryUnlockOutfitItem(hat));
    // The wallet still shows 150 while the unlock is announced, so a listener sees the balance
    // from before the price of 100 is taken.
    EXPECT_EQ(order, std::vector<std::string>{"3 unlocked with 150"});
    EXPECT_EQ(wallet.CoinsValue(), 50u);
    EXPECT_EQ(Engine::Store::GetInt("it_u_3"), 1);
    EXPECT_TRUE(hat->IsSelected());
    EXPECT_FALSE(cape->IsUnlocked());
}

TEST_F(OutfitsTest, APartShowsWhileItsItemIsWornAndAPartWithoutAnEntryStartsHidden) {
    OutfitItem& hatPart = Part(Type::winterHat);
    // No entry in the manager's list has this type, so the part can never be worn and has to hide
    // itself at the start.
    OutfitItem& orphan = Part(Type::dragonTail);
    auto& bareHead = SceneObject::Create("Hair");
    hatPart.disableOnSelected.emplace_back(bareHead);
    EXPECT_FALSE(hatPart.object().ActiveSelf());
    EXPECT_FALSE(orphan.object().ActiveSelf());
    manager->SelectOutfitItem(Type::winterHat);
    EXPECT_TRUE(hatPart.object().ActiveSelf());
    EXPECT_FALSE(bareHead.ActiveSelf());
    // The crown shares the head slot with the hat, so wearing it takes the hat off, and that
    // brings back the hair the hat had hidden.
    manager->SelectOutfitItem(Type::crown);
    EXPECT_FALSE(hatPart.object().ActiveSelf());
    EXPECT_TRUE(bareHead.ActiveSelf());
}

TEST_F(OutfitsTest, OpponentsShowAtMostOneItemASlotAndNoneIsOneOfTheEqualOutcomes) {
    OpponentOutfitGroups::EnableOpponentItemPerGroup();  // Nothing registered: nothing happens.
    auto& first = SceneObject::Create("Opponent 1");
    auto& second = SceneObject::Create("Opponent 2");
    std::vector<OutfitItem*> parts{&Part(Type::crown, true, &first), &Part(Type::winterHat, true, &first),
                                   &Part(Type::baseballCap, true, &second)};
    std::map<int, int> outcomes;  ///< Index of the shown part, 3 for none.
    // A fixed seed makes the draws repeat from run to run, so the counts below cannot fail by
    // chance.
    Engine::Random::Seed(7);
    for (int draw = 0; draw < 4000; ++draw) {
        OpponentOutfitGroups::EnableOpponentItemPerGroup();
        int shown = 3;
        int count = 0;
        for (int i = 0; i < 3; ++i) {
            if (parts[static_cast<size_t>(i)]->object().ActiveSelf()) {
                shown = i;
                ++count;
            }
        }
        ASSERT_LE(count, 1) << "one slot across both opponents";
        ++outcomes[shown];
    }
    for (int outcome = 0; outcome <= 3; ++outcome) {
        // Three parts and none make four equal outcomes, so 4000 draws give about 1000 each. The
        // standard deviation is about 27, so 120 leaves more than four of them on either side.
        EXPECT_NEAR(outcomes[outcome], 1000, 120) << "outcome " << outcome;
    }
}

TEST_F(OutfitsTest, TheStoreTabMakesAContainerASlotAndAnEmptyFirstSlotKeepsItsEmptyOne) {
    // The new list has nothing for the head, the tab's first slot, which is how the empty
    // container comes about.
    manager->items = {Entry(Type::capeRed, Group::back, 300), Entry(Type::armorChest, Group::chest, 700),
                      Entry(Type::bulletproof, Group::chest, 100)};
    auto& tab = SceneObject::Create("Outfit Tab");
    tab.SetActive(false);
    auto& slot = SceneObject::Create("Slot", &tab);
    auto& button = SceneObject::Create("Item", &slot).AddComponent<OutfitSelectButton>();
    auto& panel = tab.AddComponent<OutfitItemsPanel>();
    panel.groupContaigner = Engine::Ref<SceneObject>(slot);
    panel.originButton = Engine::Ref<OutfitSelectButton>(button);
    tab.SetActive(true);
    const auto& containers = panel.GroupContainers();
    ASSERT_EQ(containers.size(), 3u) << "the empty head slot, then chest and back in the tab's order";
    // The pattern's own button is not carried over, so a slot without items has no children at
    // all.
    EXPECT_EQ(containers[0]->ChildCount(), 0u);
    // The two chest items cost 700 and 100 and are entered dearest first, so finding the cheaper
    // one in front shows that the tab uses the manager's sorting.
    ASSERT_EQ(containers[1]->ChildCount(), 2u);
    EXPECT_EQ(containers[1]->Child(0).GetComponent<OutfitSelectButton>()->itemParams()->itemType, Type::bulletproof)
        << "the cheaper first";
    EXPECT_EQ(containers[2]->ChildCount(), 1u);
    EXPECT_FALSE(slot.ActiveSelf()) << "the authored container only serves as the pattern";
}

}  // namespace
