#pragma once
// The player's wallet: coins, gems and tickets.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/event.hpp"
#include "engine/core/math.hpp"
#include "engine/scene/component.hpp"

namespace Engine {
class Text;
}
class GuiRectAnim;
class AnimatedObject;
class HitPointAnim;

/// The player's coins, gems and tickets: every screen that pays or charges goes through it, and every counter on
/// screen shows it. Balances are unsigned 32-bit, kept in the settings store as decimal text. Between the scene's
/// set-up and its end the displayed balance is the truth; it reaches the store at once on spends and saving
/// additions, and otherwise when a run ends, when the app goes to the background and when it quits, so that a
/// balance the player was shown is never lost to a close.
class CoinsManager : public Engine::Component {
public:
    /// Handlers take (oldValue, newValue).
    using CoinsChangedDelegate = Engine::Event<uint32_t, uint32_t>;

    static constexpr std::string_view CoinsStringValuePrefsName = "coinsValueString";
    static constexpr std::string_view CoinsStringValuePrefsNameExtreme = "coinsValueStringE";
    static constexpr std::string_view CoinsValuePrefsName = "coinsValue";  ///< Legacy signed integer, read only.
    static constexpr std::string_view CoinsValuePrefsNameExtreme = "coinsValueE";
    static constexpr std::string_view GemsStringValuePrefsName = "gemsValueString";
    static constexpr std::string_view TicketsStringValuePrefsName = "ticketsValueString";

    // Counters, and the sliding panel that holds each counter (same length, entry i holds counter i).
    std::vector<Engine::Ref<Engine::Text>> coinsTxts;
    std::vector<Engine::Ref<Engine::Text>> gemsTxts;
    std::vector<Engine::Ref<Engine::Text>> ticketsTxts;
    std::vector<Engine::Ref<GuiRectAnim>> coinsTxtsAnims;
    std::vector<Engine::Ref<GuiRectAnim>> gemsTxtsAnims;
    std::vector<Engine::Ref<GuiRectAnim>> ticketsTxtsAnims;
    // "Not enough" tweens, spend labels, and add labels held for other screens.
    Engine::Ref<AnimatedObject> dontEnoughCoinsAnim;
    Engine::Ref<AnimatedObject> dontEnoughGemsAnim;
    Engine::Ref<AnimatedObject> dontEnoughTicketsAnim;
    Engine::Ref<HitPointAnim> spendCoinsAnim;
    Engine::Ref<HitPointAnim> spendGemsAnim;
    Engine::Ref<HitPointAnim> spendTicketsAnim;
    Engine::Ref<HitPointAnim> addCoinsAnim;
    Engine::Ref<HitPointAnim> addGemsAnim;
    Engine::Ref<HitPointAnim> addTicketsAnim;
    // The coins a 2D car collects during one flight.
    Engine::Ref<Engine::Text> airCoinsTxt;
    Engine::Ref<AnimatedObject> airCoinsInAnim;
    Engine::Ref<AnimatedObject> airCoinsAddAnim;
    std::string airCoinsFormat = "+{0}";
    Engine::Vec3 s0{1, 1, 1};              ///< Rest scale of a counter's pop.
    Engine::Vec3 s1{1.25f, 1.25f, 1.25f};  ///< Start scale of a counter's pop.

    static inline CoinsChangedDelegate CoinsChangedEvent;
    static inline CoinsChangedDelegate GemsChangedEvent;
    static inline CoinsChangedDelegate TicketsChangedEvent;

    /// The scene's wallet, set up on first use.
    static CoinsManager* Instance();

    /// Saved balances (what the store holds).
    uint32_t CoinsValue();
    uint32_t GemsValue();
    uint32_t TicketsValue();
    int AirCoinsValue() const { return airCoinsValue_; }

    // A negative amount to the signed forms is ignored.
    void AddCoins(int val, bool forceSave, bool withAnim);
    void AddCoins(uint32_t val, bool forceSave, bool withAnim);
    void AddGems(int val, bool forceSave, bool withAnim);
    void AddGems(uint32_t val, bool forceSave, bool withAnim);
    void AddTickets(int val, bool forceSave, bool withAnim);
    void AddTickets(uint32_t val, bool forceSave, bool withAnim);
    /// Whether the displayed balance covers `val`; on a shortage optionally the "not enough" tween and the store.
    bool HasCoins(int val, bool showAnimIfFalse, bool openShopStore);
    bool HasGems(int val, bool showAnimIfFalse, bool openShopStore);
    bool HasTickets(int val, bool showAnimIfFalse, bool openShopStore);
    /// Takes `val`, never below 0, and saves at once.
    void SpendCoins(int val);
    void SpendCoins(uint32_t val);
    void SpendGems(int val);
    void SpendGems(uint32_t val);
    void SpendTickets(int val);
    void SpendTickets(uint32_t val);
    /// Debug aids of a marketing build.
    void DoubleCoins();
    void DoubleGems();
    void DoubleTickets();
    void PlayDontEnoughCoinsAnim();
    void PlayDontEnoughGemsAnim();
    void PlayDontEnoughTicketsAnim();

    /// Whether an upgrade button the player cannot afford stays pressable, so that the press opens the store.
    static bool AllowToOpenCoinsStore();
    static void SetAllowToOpenCoinsStore(bool allow);
    static bool AllowToOpenGemsStore();
    static void SetAllowToOpenGemsStore(bool allow);
    static bool AllowToOpenTicketsStore();
    static void SetAllowToOpenTicketsStore(bool allow);

    /// Saves the displayed balance of each currency asked for.
    void Save(bool coins, bool gems, bool tickets);
    /// Forgets the coins (and gems, tickets when asked) and reads them again, for a switched mode.
    void RefreshCounter(bool withGems, bool withTickets);

    void AddAirCoins(int coins);
    void ShowAirCoins();
    void HideAirCoins();

protected:
    void OnCreate() override;
    void OnDestroy() override;
    void OnQuit() override;

private:
    enum Kind { kCoins, kGems, kTickets };
    /// One currency as memory holds it.
    struct Balance {
        uint32_t saved = 0;  ///< Copy of the store's value.
        bool ready = false;  ///< `saved` was read since the last reset.
        uint32_t fast = 0;   ///< Displayed value, which every game operation uses.
        uint32_t old = 0;    ///< Displayed value before the last change.
    };

    void SetUp();
    void ApplicationPaused(bool paused);
    void Read(Kind kind);
    uint32_t Saved(Kind kind);
    void SetSaved(Kind kind, uint32_t value);
    std::string_view Key(Kind kind) const;
    CoinsChangedDelegate& Changed(Kind kind) const;
    std::vector<Engine::Ref<Engine::Text>>& Texts(Kind kind);
    std::vector<Engine::Ref<GuiRectAnim>>& Panels(Kind kind);
    Engine::Ref<AnimatedObject>& DontEnough(Kind kind);
    Engine::Ref<HitPointAnim>& SpendLabel(Kind kind);

    void Add(Kind kind, uint32_t val, bool forceSave, bool withAnim);
    bool Has(Kind kind, int val, bool showAnimIfFalse, bool openShopStore);
    void Spend(Kind kind, uint32_t val);
    void Double(Kind kind);
    void ShowBalance(Kind kind);
    Engine::Vec2 SpendLabelPosition(Kind kind);
    Engine::Routine Pop(Engine::Ref<Engine::Text> counter);

    std::array<Balance, 3> balances_{};
    std::array<std::vector<Engine::RoutineHandle>, 3> pops_{};
    int airCoinsValue_ = 0;
    bool useAirCoins_ = false;
    bool airCoinsShowed_ = false;
    bool awaked_ = false;

    static inline std::array<bool, 3> allowToOpenStore_ = {true, true, true};
    static inline Engine::Ref<CoinsManager> instance_;
};
