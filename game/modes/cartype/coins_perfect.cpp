/*
 * Pays and shows coins for runs of perfect switches and at the end of a level, and shows a praise
 * label with a streak counter. Both components subscribe to the car type controller's events when
 * they start and drop them when destroyed. The coin part books the full amount on the result
 * screen first, then plays a display that counts up to it while following the vehicle. It stays
 * enabled only while that display is animating. The label part keeps no streak of its own but
 * shows the count the event hands it.
 */
#include "game/modes/cartype/coins_perfect.hpp"

#include <algorithm>

#include "engine/core/format.hpp"
#include "engine/core/random.hpp"
#include "engine/core/time.hpp"
#include "engine/core/type.hpp"
#include "engine/render/particle_system.hpp"
#include "engine/render/text_mesh.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"
#include "engine/ui/text.hpp"
#include "game/economy/sounds.hpp"
#include "game/flow/debug_controller.hpp"
#include "game/flow/vibration.hpp"
#include "game/modes/car_type_controller.hpp"
#include "game/modes/cartype/car_type.hpp"
#include "game/modes/match_race_result_screen.hpp"
#include "game/screens/animated_object.hpp"

ENGINE_TYPE(CoinsPerfect, Engine::Component,
            FIELDS(coinsContent, coinsContentShift, coinsForVictory, coinsForVictoryPerLevel, coinsPerPerfect, texts, anims,
                   particles));
ENGINE_TYPE(PerfectLabel, Engine::Component,
            FIELDS(anims, labelTypes, indicatorValues, indicatorValueColors, indicatorObjects));

namespace {

constexpr double kCounterLead = 0.33;  ///< Seconds before the count starts.
constexpr double kCountSeconds = 0.4;
// A count of 0.4 s in steps of 0.04 s gives about ten updates, and a sound on every other one.
constexpr double kCountStep = 0.04;
constexpr float kPitchStep = 0.01f;

}  // namespace

// Coins

int CoinsPerfect::CoinsForStreak(int streak) const {
    // The streak itself is the index, so entry 0 is never paid. With a table of 0, 5, 10, a streak
    // of 1 pays 5 and a streak of 7 is capped to index 2 and pays 10.
    if (coinsPerPerfect.empty() || streak <= 0) {
        return 0;
    }
    // A streak longer than the table pays its last entry.
    return coinsPerPerfect[std::min(streak, static_cast<int>(coinsPerPerfect.size()) - 1)];
}

void CoinsPerfect::OnStart() {
    coinsContentPos_ = Engine::Vec3::Zero();
    for (const auto& anim : anims) {
        if (anim) {
            anim->SetShowOnActivation(true);
            anim->object().SetActive(false);
        }
    }
    CarTypeController::CarTypeChangedEvent.Add(*this, &CoinsPerfect::CarTypeChanged);
    CarTypeController::LevelEndedEvent.Add(*this, &CoinsPerfect::LevelEnded);
    // Nothing is on show yet; ShowCoins enables the component when there is an amount to display.
    SetEnabled(false);
}

void CoinsPerfect::OnDestroy() {
    CarTypeController::CarTypeChangedEvent.RemoveAllOf(*this);
    CarTypeController::LevelEndedEvent.RemoveAllOf(*this);
}

// The streak is counted here, apart from the count in the event, and a switch that is not perfect
// resets it.
void CoinsPerfect::CarTypeChanged(CarType* car, bool perfect, int /*count*/) {
    if (perfect) {
        ++independentPerfectCount_;
        const int coins = CoinsForStreak(independentPerfectCount_);
        if (coins > 0) {
            ShowCoins(car, coins);
            return;
        }
    } else {
        independentPerfectCount_ = 0;
    }
    // Reached after a miss, or a perfect switch that pays nothing. A display still running from an
    // earlier payout moves over to the new vehicle.
    if (Enabled()) {
        car_ = car;
    }
}

void CoinsPerfect::LevelEnded(CarType* player, CarType* /*opponent*/, bool victory, int level) {
    // With 50 for victory and 10 per level, winning level 3 gives 50 + 3 * 10 = 80.
    const int coins = coinsForVictory + (victory ? level * coinsForVictoryPerLevel : 0);
    ShowCoins(player, coins);
}

void CoinsPerfect::ShowCoins(CarType* car, int coins) {
    // A count still running would write its own numbers into the same labels as the new one.
    StopRoutine(counter_);
    // Booked before the HUD check, so the coins count even when the display is switched off or
    // there is no vehicle.
    if (auto* page = MatchRaceResultScreen::Instance()) {
        page->AddEarnedCoins(coins);
    }
    if (!DebugController::GetDebugValue(DebugValueType::HUD_ENABLED) || !car) {
        return;
    }
    car_ = car;
    PlaceContent();
    // The labels stay blank through the lead time of Counter, instead of showing the previous
    // amount.
    for (const auto& label : texts) {
        if (label) {
            label->text.clear();
        }
    }
    for (const auto& anim : anims) {
        if (anim) {
            anim->object().SetActive(true);
        }
    }
    for (const auto& effect : particles) {
        if (effect) {
            effect->Play();
        }
    }
    // OnFrame disables the component as soon as it finds no animation running, so the animations
    // are activated before this.
    SetEnabled(true);
    counter_ = StartRoutine(Counter(coins), "Counter");
}

void CoinsPerfect::PlaceContent() {
    if (!coinsContent || !car_) {
        return;
    }
    // The depth stays the one kept at the start; only x and y follow the vehicle.
    coinsContentPos_.x = car_->WorldPosition().x + coinsContentShift.x;
    coinsContentPos_.y = car_->LocalPosition().y + coinsContentShift.y;
    // The z shift is added only to the position passed on, not to the stored one, so repeated
    // calls don't accumulate it.
    coinsContent->SetPosition({coinsContentPos_.x, coinsContentPos_.y, coinsContentPos_.z + coinsContentShift.z});
}

void CoinsPerfect::ShowCount(int value) {
    const auto text = Engine::Format("+{0}", value);
    for (const auto& label : texts) {
        if (label) {
            label->text = text;
        }
    }
}

Engine::Routine CoinsPerfect::Counter(int coins) {
    co_await Engine::GameSeconds{kCounterLead};
    bool sound = true;
    float pitch = 1;
    const double start = Engine::Time::GameTime();
    while (Engine::Time::GameTime() - start < kCountSeconds) {
        // The value follows elapsed time, not the number of steps, so slow frames skip numbers but
        // don't lengthen the count. For 50 coins, 0.2 s in is a share of 0.5 and shows 25.
        const auto share = static_cast<float>((Engine::Time::GameTime() - start) / kCountSeconds);
        ShowCount(Engine::Math::RoundToInt(static_cast<float>(coins) * Engine::Math::Clamp01(share)));
        if (sound) {
            Vibration::PlayMediumVibe(true);
            EconomySounds::Play(SfxManager::ClipType::pickupCoinShort, 0.6f, pitch, 0, 0, false);
            pitch += kPitchStep;
        }
        sound = !sound;
        co_await Engine::GameSeconds{kCountStep};
    }
    // The share inside the loop stays below 1, so the exact total has to be written here.
    ShowCount(coins);
    // True when the last pass was silent, which keeps sound and silence alternating. The closing
    // sound is played at 1 instead of 0.6.
    if (sound) {
        Vibration::PlayMediumVibe(true);
        EconomySounds::Play(SfxManager::ClipType::pickupCoinShort, 1, pitch, 0, 0, false);
    }
}

void CoinsPerfect::OnFrame() {
    const bool playing = std::any_of(anims.begin(), anims.end(), [](const auto& anim) {
        return anim && (anim->isAnimating() || anim->isReversing());
    });
    if (!playing) {
        SetEnabled(false);
        return;
    }
    PlaceContent();
}

// The label

void PerfectLabel::OnStart() {
    for (const auto& label : labelTypes) {
        if (label) {
            label->SetActive(false);
        }
    }
    // Null entries are kept so that an index here matches the same index in indicatorValues. The
    // list has to be filled before ShowCount, which looks up the animations in it.
    indicatorValuesAnims_.clear();
    for (const auto& value : indicatorValues) {
        indicatorValuesAnims_.emplace_back(value ? value->GetComponent<AnimatedObject>() : nullptr);
    }
    ShowCount(0);
    CarTypeController::CarTypeChangedEvent.Add(*this, &PerfectLabel::CarTypeChanged);
}

void PerfectLabel::OnDestroy() {
    CarTypeController::CarTypeChangedEvent.RemoveAllOf(*this);
}

int PerfectLabel::NextLabelIndex() const {
    const int n = static_cast<int>(labelTypes.size());
    // With a single praise it is shown again; a different one cannot be drawn.
    if (n <= 1) {
        return 0;
    }
    int index = lastTypeIndex;
    // Draws again until the index differs from the last one; this ends because at least two labels
    // exist here. With three labels and 1 shown last, the result is 0 or 2.
    while (index == lastTypeIndex) {
        index = Engine::Random::Range(0, n);
    }
    return index;
}

void PerfectLabel::CarTypeChanged(CarType* /*car*/, bool perfect, int count) {
    // Runs before the early return, so a switch that is not perfect updates the counter too.
    ShowCount(count);
    if (!perfect || labelTypes.empty()) {
        return;
    }
    lastTypeIndex = NextLabelIndex();
    for (size_t i = 0; i < labelTypes.size(); ++i) {
        if (labelTypes[i]) {
            labelTypes[i]->SetActive(static_cast<int>(i) == lastTypeIndex);
        }
    }
    for (const auto& anim : anims) {
        if (anim) {
            anim->Enable();
            anim->object().SetActive(true);
        }
    }
}

void PerfectLabel::ShowCount(int count) {
    // Counts of 0 and 1 give an empty text; the multiplier first appears as X2.
    const auto text = count > 1 ? Engine::Format("X{0}", count) : std::string{};
    for (size_t i = 0; i < indicatorValues.size(); ++i) {
        const auto& value = indicatorValues[i];
        if (!value) {
            continue;
        }
        if (i < indicatorValuesAnims_.size() && indicatorValuesAnims_[i]) {
            indicatorValuesAnims_[i]->Enable();
        }
        value->SetText(text);
        // The count is the index into the colours. A count past the end of the table leaves the
        // text in the colour it already has.
        if (count >= 0 && count < static_cast<int>(indicatorValueColors.size())) {
            value->color = indicatorValueColors[count];
            value->SetVerticesDirty();
        }
    }
    for (size_t i = 0; i < indicatorObjects.size(); ++i) {
        if (indicatorObjects[i]) {
            // The objects light up cumulatively: a count of 2 activates indexes 0 to 2 and
            // deactivates the rest.
            indicatorObjects[i]->SetActive(count >= static_cast<int>(i));
        }
    }
}
