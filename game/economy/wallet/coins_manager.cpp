/*
 * Holds the coin, gem and ticket balances and keeps their counters, labels and stored values in
 * step. Each balance has two numbers: `fast`, which the counters show and purchases are checked
 * against, and `saved`, the cached copy of what the store holds. Adding raises `fast` and writes
 * it only when asked to, while spending writes at once; `Save` catches up on pause and quit.
 * `SetUp` loads the balances and must run before they are changed, which both `Instance` and
 * `OnCreate` see to.
 */
#include "game/economy/wallet/coins_manager.hpp"

#include <algorithm>
#include <charconv>
#include <limits>
#include <optional>

#include "engine/core/console.hpp"
#include "engine/core/format.hpp"
#include "engine/core/routine.hpp"
#include "engine/core/store.hpp"
#include "engine/core/time.hpp"
#include "engine/core/type.hpp"
#include "engine/ui/text.hpp"
#include "game/bindings/qs_plugins_binding.hpp"
#include "game/economy/sounds.hpp"
#include "game/economy/store/coins_store_panel.hpp"
#include "game/flow/application_pause_helper.hpp"
#include "game/flow/debug_controller.hpp"
#include "game/flow/extreme_mode_controller.hpp"
#include "game/flow/game_manager.hpp"
#include "game/screens/animated_object.hpp"
#include "game/screens/gui_rect_anim.hpp"
#include "game/screens/hit_point_anim.hpp"

ENGINE_TYPE(CoinsManager, Engine::Component,
            FIELDS(coinsTxts, gemsTxts, ticketsTxts, coinsTxtsAnims, gemsTxtsAnims, ticketsTxtsAnims,
                   dontEnoughCoinsAnim, dontEnoughGemsAnim, dontEnoughTicketsAnim, spendCoinsAnim, spendGemsAnim,
                   spendTicketsAnim, addCoinsAnim, addGemsAnim, addTicketsAnim, airCoinsTxt, airCoinsInAnim,
                   airCoinsAddAnim, airCoinsFormat, s0, s1));

namespace {

constexpr uint32_t kMaxBalance = std::numeric_limits<uint32_t>::max();
/// What an unreadable coin text becomes, so that a player never loses a saved fortune to a bad write.
constexpr uint32_t kUnreadableCoins = 2147483647;
constexpr int kMarketingTopUpBelow = 999999;
constexpr uint32_t kMarketingTopUp = 10000000;
constexpr float kPopRate = 6.0f;  ///< Pop factor per game second: a pop lasts about 1/6 s.

/// The whole text as an unsigned 32-bit decimal number.
std::optional<uint32_t> ParseBalance(const std::string& text) {
    // Parsed in 64 bits so that a number just too large is still read and then refused by the
    // range check: "4294967296" fails there, "12abc" because parsing stops early, and "-5" because
    // an unsigned parse accepts no sign.
    uint64_t value = 0;
    const auto* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc{} || stop != end || value > kMaxBalance) {
        return std::nullopt;
    }
    return static_cast<uint32_t>(value);
}

uint32_t SaturatingAdd(uint32_t a, uint32_t b) {
    // Compares with the room left, as the sum itself could wrap: at 4294967290 there is room for
    // 5, so adding 10 gives the maximum.
    return b > kMaxBalance - a ? kMaxBalance : a + b;
}

std::string N0(uint32_t value) {
    return Engine::Format("{0:N0}", value);
}

}  // namespace

// May be called before the component's own `OnCreate`, so it finds the object and sets it up
// itself; `awaked_` then keeps `OnCreate` from doing it a second time.
CoinsManager* CoinsManager::Instance() {
    if (!instance_) {
        instance_ = Engine::SceneObject::FindFirst<CoinsManager>(true);
    }
    auto* wallet = instance_.Get();
    if (wallet && !wallet->awaked_) {
        wallet->SetUp();
    }
    return wallet;
}

void CoinsManager::OnCreate() {
    // The first wallet stays the shared one; a later one still sets itself up and listens for
    // pauses.
    if (!instance_) {
        instance_ = this;
    }
    if (!awaked_) {
        SetUp();
    }
    Utils::ApplicationPauseHelper::ApplicationPausedEvent.Add(*this, &CoinsManager::ApplicationPaused);
}

void CoinsManager::OnDestroy() {
    // Pairs with the `Add` in `OnCreate`.
    Utils::ApplicationPauseHelper::ApplicationPausedEvent.Remove(*this, &CoinsManager::ApplicationPaused);
}

// A phone may end a game in the background without a word, and a close ends it before the next run would save:
// either would lose coins the counter already showed.
void CoinsManager::ApplicationPaused(bool paused) {
    if (paused) {
        Save(true, true, true);
    }
}

void CoinsManager::OnQuit() {
    Save(true, true, true);
}

// Extreme mode has its own coin balance, while gems and tickets are shared by both modes. The key
// is chosen anew at each read and write but the balance is cached, so a change of mode needs a
// `RefreshCounter` to load the other balance.
std::string_view CoinsManager::Key(Kind kind) const {
    switch (kind) {
        case kCoins:
            return ExtremeModeController::IsExtreme() ? CoinsStringValuePrefsNameExtreme : CoinsStringValuePrefsName;
        case kGems:
            return GemsStringValuePrefsName;
        case kTickets:
            return TicketsStringValuePrefsName;
    }
    return {};
}

CoinsManager::CoinsChangedDelegate& CoinsManager::Changed(Kind kind) const {
    return kind == kCoins ? CoinsChangedEvent : kind == kGems ? GemsChangedEvent : TicketsChangedEvent;
}

std::vector<Engine::Ref<Engine::Text>>& CoinsManager::Texts(Kind kind) {
    return kind == kCoins ? coinsTxts : kind == kGems ? gemsTxts : ticketsTxts;
}

std::vector<Engine::Ref<GuiRectAnim>>& CoinsManager::Panels(Kind kind) {
    return kind == kCoins ? coinsTxtsAnims : kind == kGems ? gemsTxtsAnims : ticketsTxtsAnims;
}

Engine::Ref<AnimatedObject>& CoinsManager::DontEnough(Kind kind) {
    return kind == kCoins ? dontEnoughCoinsAnim : kind == kGems ? dontEnoughGemsAnim : dontEnoughTicketsAnim;
}

Engine::Ref<HitPointAnim>& CoinsManager::SpendLabel(Kind kind) {
    return kind == kCoins ? spendCoinsAnim : kind == kGems ? spendGemsAnim : spendTicketsAnim;
}

// Fills `saved` from the store, leaving `fast` alone. Coins come from the text key if there is
// one, otherwise from the older integer key; gems and tickets have only a text key, created as "0"
// when absent.
void CoinsManager::Read(Kind kind) {
    auto& balance = balances_[kind];
    balance.ready = true;
    const auto key = Key(kind);
    if (kind == kCoins) {
        if (Engine::Store::HasKey(key)) {
            // A value of another type (a number, a blob, a null) reads as no text: as unreadable as a bad one.
            const auto parsed = ParseBalance(Engine::Store::GetString(key, {}));
            balance.saved = parsed.value_or(kUnreadableCoins);
            // Written back so that the next run finds a readable number.
            if (!parsed) {
                Engine::Store::SetString(key, std::to_string(kUnreadableCoins));
            }
            return;
        }
        const auto legacyKey = ExtremeModeController::IsExtreme() ? CoinsValuePrefsNameExtreme : CoinsValuePrefsName;
        const int legacy = Engine::Store::GetInt(legacyKey, 0);
        // A negative legacy value is the unsigned balance of the same 32-bit pattern.
        balance.saved = static_cast<uint32_t>(legacy);
        // A stored -1 becomes 4294967295 and is saved as text at once. A legacy value of 0 or more
        // gets its text key only when `SetSaved` first sees a different balance.
        if (legacy < 0) {
            Engine::Store::SetString(key, std::to_string(balance.saved));
        }
        return;
    }
    if (Engine::Store::HasKey(key)) {
        // Unlike coins, unreadable gems or tickets count as 0, and the bad text stays in the store
        // until the balance changes.
        balance.saved = ParseBalance(Engine::Store::GetString(key, "0")).value_or(0);
    } else {
        Engine::Store::SetString(key, "0");
        balance.saved = 0;
    }
}

// Reads the store on first use only; later calls answer from the cache until `RefreshCounter`
// clears it.
uint32_t CoinsManager::Saved(Kind kind) {
    if (!balances_[kind].ready) {
        Read(kind);
    }
    return balances_[kind].saved;
}

// Going through `Saved` loads the stored number first if need be, so the comparison is with what
// the store holds. Equal values cause no write, which makes repeated saves cheap.
void CoinsManager::SetSaved(Kind kind, uint32_t value) {
    if (Saved(kind) == value) {
        return;
    }
    balances_[kind].saved = value;
    Engine::Store::SetString(Key(kind), std::to_string(value));
}

uint32_t CoinsManager::CoinsValue() {
    return Saved(kCoins);
}
uint32_t CoinsManager::GemsValue() {
    return Saved(kGems);
}
uint32_t CoinsManager::TicketsValue() {
    return Saved(kTickets);
}

void CoinsManager::SetUp() {
    // Set before anything else because `Add` raises change events below: a listener that calls
    // `Instance` would otherwise start `SetUp` again from within.
    awaked_ = true;
    useAirCoins_ = static_cast<bool>(airCoinsTxt);
    if (useAirCoins_) {
        airCoinsTxt->SetText(Engine::Format(airCoinsFormat, Engine::Format("{0:N0}", airCoinsValue_)));
    }
    for (const auto kind : {kCoins, kGems, kTickets}) {
        if (!balances_[kind].ready) {
            // Loading is done as an addition to a `fast` of 0: a stored 500 takes it from 0 to
            // 500, paints the counters, plays the pop and tells listeners. The forced save then
            // finds nothing new to write.
            Add(kind, Saved(kind), true, true);
        }
    }
    // Comes after loading, since the test needs the stored coins. A balance of 999999 becomes
    // 10999999; one of 1000000 is left as it is. `RefreshCounter` passes here too, so the check is
    // repeated then.
    if (DebugController::GetDebugValue(DebugValueType::MARKETING_BUILD) && Saved(kCoins) <= kMarketingTopUpBelow) {
        Add(kCoins, kMarketingTopUp, true, true);
    }
}

void CoinsManager::ShowBalance(Kind kind) {
    const auto text = N0(balances_[kind].fast);
    for (const auto& counter : Texts(kind)) {
        if (counter) {
            counter->SetText(text);
        }
    }
}

// Without `forceSave` the gain lives only in `fast` until a later save, spend or forced addition
// writes the whole balance. The event comes last, so listeners find the counters and the store
// already updated. An amount of 0 still repaints and raises the event.
void CoinsManager::Add(Kind kind, uint32_t val, bool forceSave, bool withAnim) {
    auto& balance = balances_[kind];
    balance.old = balance.fast;
    // All three saturate: a sum past the width of the balance would otherwise wrap to a few coins.
    balance.fast = SaturatingAdd(balance.fast, val);
    ShowBalance(kind);
    if (withAnim) {
        const auto& panels = Panels(kind);
        const auto& texts = Texts(kind);
        for (size_t i = 0; i < panels.size(); ++i) {
            // Panels and texts are paired by index: a text pops only if the panel at the same
            // place in its list is showing. Surplus panels and empty slots are passed over.
            if (!panels[i] || !panels[i]->show || i >= texts.size() || !texts[i]) {
                continue;
            }
            for (const auto& pop : pops_[kind]) {
                pop.Stop();
            }
            pops_[kind].clear();
            pops_[kind].push_back(StartRoutine(Pop(texts[i])));
        }
    }
    if (forceSave) {
        SetSaved(kind, balance.fast);
    }
    Changed(kind).Raise(balance.old, balance.fast);
}

// Shrinks or grows the text from scale `s1` back to its resting scale `s0`. At 60 frames a second
// the factor rises by 0.1 a frame, so it takes about ten frames. The text is tested again after
// each wait because it may be gone by then.
Engine::Routine CoinsManager::Pop(Engine::Ref<Engine::Text> counter) {
    float factor = 0;
    while (factor < 1) {
        factor += Engine::Time::Delta() * kPopRate;
        if (counter) {
            counter->transform().SetLocalScale(Engine::Vec3::Lerp(s1, s0, std::clamp(factor, 0.0f, 1.0f)));
        }
        co_await Engine::NextFrame{};
    }
    if (counter) {
        // Ends on exactly `s0`, whatever the last frame's step was.
        counter->transform().SetLocalScale(s0);
    }
}

void CoinsManager::AddCoins(int val, bool forceSave, bool withAnim) {
    // Negative amounts are dropped in all the signed overloads: cast to unsigned, -1 would be
    // 4294967295 and fill the balance.
    if (val >= 0) {
        Add(kCoins, static_cast<uint32_t>(val), forceSave, withAnim);
    }
}
void CoinsManager::AddCoins(uint32_t val, bool forceSave, bool withAnim) {
    Add(kCoins, val, forceSave, withAnim);
}
void CoinsManager::AddGems(int val, bool forceSave, bool withAnim) {
    if (val >= 0) {
        Add(kGems, static_cast<uint32_t>(val), forceSave, withAnim);
    }
}
void CoinsManager::AddGems(uint32_t val, bool forceSave, bool withAnim) {
    Add(kGems, val, forceSave, withAnim);
}
void CoinsManager::AddTickets(int val, bool forceSave, bool withAnim) {
    if (val >= 0) {
        Add(kTickets, static_cast<uint32_t>(val), forceSave, withAnim);
    }
}
void CoinsManager::AddTickets(uint32_t val, bool forceSave, bool withAnim) {
    Add(kTickets, val, forceSave, withAnim);
}

// Tests `fast`, so coins earned but not yet saved can be spent. The 64-bit comparison keeps
// balances above 2147483647 from turning negative, and a negative price is always affordable.
bool CoinsManager::Has(Kind kind, int val, bool showAnimIfFalse, bool openShopStore) {
    if (static_cast<int64_t>(balances_[kind].fast) >= static_cast<int64_t>(val)) {
        return true;
    }
    if (showAnimIfFalse) {
        if (auto& tween = DontEnough(kind)) {
            tween->Enable();
        }
    }
    if (openShopStore) {
        if (auto* store = CoinsStorePanel::Instance()) {
            static constexpr std::array<CoinsStoreTypeEnum, 3> kTabs = {
                CoinsStoreTypeEnum::Coins, CoinsStoreTypeEnum::Gems, CoinsStoreTypeEnum::Tickets};
            // `kTabs` is indexed by kind, so its order must match coins, gems, tickets.
            store->ShowStore(showAnimIfFalse, kTabs[kind]);
            // Once the store has been opened from here, the matching `AllowToOpen` query answers
            // no until the flag is set again. `Has` itself doesn't consult the flag.
            allowToOpenStore_[kind] = false;
        }
    }
    return false;
}

bool CoinsManager::HasCoins(int val, bool showAnimIfFalse, bool openShopStore) {
    return Has(kCoins, val, showAnimIfFalse, openShopStore);
}
bool CoinsManager::HasGems(int val, bool showAnimIfFalse, bool openShopStore) {
    return Has(kGems, val, showAnimIfFalse, openShopStore);
}
bool CoinsManager::HasTickets(int val, bool showAnimIfFalse, bool openShopStore) {
    return Has(kTickets, val, showAnimIfFalse, openShopStore);
}

// The same balance can be shown on several panels; the label goes to the first text whose panel is
// showing, or to the origin if there is none.
Engine::Vec2 CoinsManager::SpendLabelPosition(Kind kind) {
    for (const auto& counter : Texts(kind)) {
        if (!counter) {
            continue;
        }
        const auto* panel = counter->FindInParents<GuiRectAnim>(true);
        if (panel && panel->show) {
            const auto world = counter->transform().Position();
            return {world.x, world.y};
        }
    }
    return {0, 0};
}

// Doesn't refuse a spend that is too large: with 30 left, spending 50 logs an error and leaves 0.
// Callers that must not overspend check with `Has` first.
void CoinsManager::Spend(Kind kind, uint32_t val) {
    static constexpr std::array<const char*, 3> kFloorErrors = {
        "COINS VALUE ABOVE MIN! SET 0!", "GEMS VALUE ABOVE MIN! SET 0!", "TICKETS VALUE ABOVE MIN! SET 0!"};
    auto& balance = balances_[kind];
    balance.old = balance.fast;
    if (balance.fast < val) {
        balance.fast = 0;
        Engine::Console::Error(kFloorErrors[kind]);
    } else {
        balance.fast -= val;
    }
    ShowBalance(kind);
    const auto position = SpendLabelPosition(kind);
    // A spend is always written, and with it any earlier gains that were only in `fast`.
    SetSaved(kind, balance.fast);
    if (auto& label = SpendLabel(kind)) {
        label->Show(position, "-" + std::to_string(val), true, true);
    }
    Changed(kind).Raise(balance.old, balance.fast);
}

void CoinsManager::SpendCoins(int val) {
    // A negative spend is ignored; as unsigned, -5 would be 4294967291 and empty the balance.
    if (val >= 0) {
        Spend(kCoins, static_cast<uint32_t>(val));
    }
}
void CoinsManager::SpendCoins(uint32_t val) {
    Spend(kCoins, val);
}
void CoinsManager::SpendGems(int val) {
    if (val >= 0) {
        Spend(kGems, static_cast<uint32_t>(val));
    }
}
void CoinsManager::SpendGems(uint32_t val) {
    Spend(kGems, val);
}
void CoinsManager::SpendTickets(int val) {
    if (val >= 0) {
        Spend(kTickets, static_cast<uint32_t>(val));
    }
}
void CoinsManager::SpendTickets(uint32_t val) {
    Spend(kTickets, val);
}

// Adds the balance to itself, in marketing builds only: 1500 becomes 3000.
void CoinsManager::Double(Kind kind) {
    if (!DebugController::GetDebugValue(DebugValueType::MARKETING_BUILD)) {
        return;
    }
    // The signed form: a balance of 2^31 or more reads as negative there and adds nothing.
    const auto asSigned = static_cast<int32_t>(balances_[kind].fast);
    // The largest balance that passes, 2147483647, doubles to 4294967294, which still fits.
    if (asSigned >= 0) {
        Add(kind, static_cast<uint32_t>(asSigned), true, true);
    }
}
void CoinsManager::DoubleCoins() {
    Double(kCoins);
}
void CoinsManager::DoubleGems() {
    Double(kGems);
}
void CoinsManager::DoubleTickets() {
    Double(kTickets);
}

// Plays the hint without looking at the balance, unlike `HasCoins`, which does so only when coins
// are short.
void CoinsManager::PlayDontEnoughCoinsAnim() {
    if (dontEnoughCoinsAnim) {
        dontEnoughCoinsAnim->Enable();
    }
}
void CoinsManager::PlayDontEnoughGemsAnim() {
    if (dontEnoughGemsAnim) {
        dontEnoughGemsAnim->Enable();
    }
}
void CoinsManager::PlayDontEnoughTicketsAnim() {
    if (dontEnoughTicketsAnim) {
        dontEnoughTicketsAnim->Enable();
    }
}

namespace {
// The currency's own flag is not enough: with an attempts counter of 2 the answer is no even if
// the flag is set.
bool StoreRuleAllows(bool flag) {
    return !QSPluginsBinding::isInReview && GameManager::AttemptsCounter() >= 3 && flag;
}
}  // namespace

bool CoinsManager::AllowToOpenCoinsStore() {
    return StoreRuleAllows(allowToOpenStore_[kCoins]);
}
void CoinsManager::SetAllowToOpenCoinsStore(bool allow) {
    allowToOpenStore_[kCoins] = allow;
}
bool CoinsManager::AllowToOpenGemsStore() {
    return StoreRuleAllows(allowToOpenStore_[kGems]);
}
void CoinsManager::SetAllowToOpenGemsStore(bool allow) {
    allowToOpenStore_[kGems] = allow;
}
bool CoinsManager::AllowToOpenTicketsStore() {
    return StoreRuleAllows(allowToOpenStore_[kTickets]);
}
void CoinsManager::SetAllowToOpenTicketsStore(bool allow) {
    allowToOpenStore_[kTickets] = allow;
}

// Brings the store up to `fast` for the chosen currencies. `SetUp` must have run before, because a
// `fast` still at 0 would be written over the stored balance.
void CoinsManager::Save(bool coins, bool gems, bool tickets) {
    if (coins) {
        SetSaved(kCoins, balances_[kCoins].fast);
    }
    if (gems) {
        SetSaved(kGems, balances_[kGems].fast);
    }
    if (tickets) {
        SetSaved(kTickets, balances_[kTickets].fast);
    }
}

// Forgets the cached numbers and loads them again, coins in every case. Gains not yet saved are
// lost: with 120 shown and 100 stored, the counter returns to 100, so call `Save` first if they
// matter. Currencies not asked for stay ready, and `SetUp` skips them.
void CoinsManager::RefreshCounter(bool withGems, bool withTickets) {
    balances_[kCoins] = {};
    if (withGems) {
        balances_[kGems] = {};
    }
    if (withTickets) {
        balances_[kTickets] = {};
    }
    awaked_ = false;
    SetUp();
}

// The flag lets `AddAirCoins` call this for every pickup while the entry animation starts only
// once, until `HideAirCoins` clears it.
void CoinsManager::ShowAirCoins() {
    if (!useAirCoins_ || airCoinsShowed_) {
        return;
    }
    airCoinsShowed_ = true;
    if (airCoinsInAnim) {
        airCoinsInAnim->Enable();
    }
}

void CoinsManager::HideAirCoins() {
    if (!useAirCoins_ || !airCoinsShowed_) {
        return;
    }
    airCoinsShowed_ = false;
    if (airCoinsInAnim) {
        // Only hides the counter; `airCoinsValue_` is kept, so the next pickup continues from the
        // old total.
        airCoinsInAnim->EnableRewers();
    }
}

// Changes a display total only: the coin balance is not touched, so the coins themselves have to
// be credited through `AddCoins`.
void CoinsManager::AddAirCoins(int coins) {
    if (!useAirCoins_) {
        return;
    }
    ShowAirCoins();
    if (airCoinsAddAnim) {
        airCoinsAddAnim->Enable();
    }
    airCoinsValue_ += coins;
    if (airCoinsTxt) {
        airCoinsTxt->SetText(Engine::Format(airCoinsFormat, Engine::Format("{0:N0}", airCoinsValue_)));
    }
    // The pickup sound waits for the second attempt and an enabled HUD; the counter and its
    // animations don't.
    if (GameManager::AttemptsCounter() >= 2 && DebugController::GetDebugValue(DebugValueType::HUD_ENABLED)) {
        EconomySounds::Play(SfxManager::ClipType::pickupCoinShort, 0.6f, 1, 0, 0, false);
    }
}
