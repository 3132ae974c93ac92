/*
 * Shows a speed as text and as a needle, plus landing and final distances that are written once.
 * SetSpeed converts the value, passes it to WriteSpeedText and then turns the needle.
 * WriteSpeedText remembers what it last wrote and leaves the texts alone when nothing visible
 * would change. UseMPH decides both the conversion and the unit, so number and unit stay in step.
 */
#include "game/presentation/hud/speedometer.hpp"

#include <cmath>

#include "engine/core/format.hpp"
#include "engine/core/math.hpp"
#include "engine/core/time.hpp"
#include "engine/core/type.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"
#include "engine/ui/text.hpp"
#include "framework/localization/localize_string.hpp"
#include "game/flow/multi_project_type_config.hpp"
#include "game/flow/scene_lookup.hpp"

ENGINE_TYPE(Speedometer, Engine::Component,
            FIELDS(speedometerTxt, speedometerTxt2, speedometerJumpTxt, speedometerDistanceTxt,
                   speedometerFinalDistanceTxt, indicatorParent, speedometerCurve, lerpIndicator, lerpIndicatorSpeed,
                   showTxt, showRawValue));

using MultiProject::MultiProjectTypeEnum;

namespace {

// The American-flavoured games, which show miles per hour.
constexpr MultiProject::VariantSet kMphVariants{
    MultiProjectTypeEnum::Torvik,    MultiProjectTypeEnum::Sorvane,  MultiProjectTypeEnum::SorvaneFPV,
    MultiProjectTypeEnum::TorvikChinese, MultiProjectTypeEnum::Kaspern, MultiProjectTypeEnum::Virelle,
    MultiProjectTypeEnum::Ostrevin,  MultiProjectTypeEnum::Feldrin,  MultiProjectTypeEnum::Yarrowen,
    MultiProjectTypeEnum::Gastellan, MultiProjectTypeEnum::Nimbrel,  MultiProjectTypeEnum::Corvanth,
    MultiProjectTypeEnum::Talvessa,  MultiProjectTypeEnum::Mirobel,  MultiProjectTypeEnum::Ulvarin,
    MultiProjectTypeEnum::Zephon,    MultiProjectTypeEnum::Durnalt,  MultiProjectTypeEnum::Pemvaro,
    MultiProjectTypeEnum::Wexlian,   MultiProjectTypeEnum::Istrand,  MultiProjectTypeEnum::Olvenna,
    MultiProjectTypeEnum::Hestrel,   MultiProjectTypeEnum::Bralvin,  MultiProjectTypeEnum::Krosswen,
    MultiProjectTypeEnum::Lorquin,   MultiProjectTypeEnum::Seftavi,  MultiProjectTypeEnum::Gravold,
    MultiProjectTypeEnum::Fennoch};

constexpr float kMilesPerKilometre = 0.621371f;

using Utils::Localizations::LocalizeString;

// The units after the numbers, in the player's language.
std::string SpeedUnit() {
    return Speedometer::UseMPH() ? LocalizeString::GetLocalize("unit_mph", "MPH")
                                 : LocalizeString::GetLocalize("unit_kmh", "km/h");
}

// The dial's texts are plain texts: a number with its unit in Arabic is turned round so that it reads first.
std::string Drawn(const std::string& logical) {
    return LocalizeString::ForPlainText(logical);
}

// N0 drops the decimals, so 12.4 is shown as 12 followed by the unit.
std::string Metres(float metres) {
    return Engine::Format("{0:N0}", metres) + " " + LocalizeString::GetLocalize("unit_metres", "m");
}

void SetIfPresent(const Engine::Ref<Engine::Text>& text, std::string value) {
    if (text) {
        text->SetText(Drawn(std::move(value)));
    }
}

// The needle turns about the screen's axis.
Engine::Quat NeedleRotation(float degrees) {
    return Engine::Quat::Euler(0, 0, degrees);
}

}  // namespace

Speedometer* Speedometer::Instance() {
    return SceneLookup<Speedometer, true>::Find();
}

bool Speedometer::UseMPH() {
    return kMphVariants.HasCurrent();
}

void Speedometer::OnCreate() {
    if (speedometerTxt) {
        // The miles-per-hour games start with a zero and its unit, while the others stay blank
        // until the first speed is written.
        speedometerTxt->SetText(Drawn(UseMPH() ? "0 " + SpeedUnit() : ""));
        if (speedometerTxt2) {
            speedometerTxt2->SetText(speedometerTxt->text);
        }
    }
    SetIfPresent(speedometerJumpTxt, "");
    SetIfPresent(speedometerDistanceTxt, "");
    SetIfPresent(speedometerFinalDistanceTxt, "");
}

void Speedometer::WriteSpeedText(float shownSpeed, bool withUnit) {
    if (!speedometerTxt) {
        return;
    }
    // N0 rounds half to even, as nearbyint does in the default rounding mode.
    const ShownText shown{std::nearbyint(static_cast<double>(shownSpeed)), withUnit, UseMPH(),
                          &Engine::Culture::Current()};
    // The key holds all that the text is built from: rounded number, unit flag, unit system and
    // culture. Speeds of 87.6 and 88.3 both round to 88, so the second call stops here, while a
    // change of culture rewrites the text even at the same speed.
    if (shown == shown_) {
        return;
    }
    shown_ = shown;
    std::string text = Engine::Format("{0:N0}", shownSpeed);
    if (withUnit) {
        text += " " + SpeedUnit();
    }
    // The conversion runs on number and unit joined together, because it is their order within the
    // whole string that may have to change.
    text = Drawn(std::move(text));
    speedometerTxt->SetText(text);
    if (speedometerTxt2) {
        // The string is moved from only here, at its last use; the first text needed it intact.
        speedometerTxt2->SetText(std::move(text));
    }
}

void Speedometer::SetSpeed(float speed) {
    // The sign is dropped, so reversing reads as a positive speed: -100 becomes 100, or about 62
    // in miles per hour. The field is updated even when showTxt is off.
    currentSpeed = UseMPH() ? std::fabs(speed) * kMilesPerKilometre : std::fabs(speed);
    if (showTxt) {
        WriteSpeedText(currentSpeed, !showRawValue);
    }
    if (!indicatorParent) {
        return;
    }
    // The curve gets the speed as passed in, with its sign and before any conversion to miles, so
    // its keys must be in the caller's unit.
    const Engine::Quat target = NeedleRotation(speedometerCurve.Evaluate(speed));
    if (lerpIndicator) {
        // The share is the part of the remaining turn made this frame: 0.02 s at a speed of 5
        // covers a tenth of it. The cap at 1 makes a long frame land on the target instead of
        // swinging past it.
        const float share = std::min(1.0f, Engine::Time::Delta() * lerpIndicatorSpeed);
        indicatorParent->SetLocalRotation(Engine::Quat::Lerp(indicatorParent->LocalRotation(), target, share));
    } else {
        indicatorParent->SetLocalRotation(target);
    }
}

void Speedometer::SetJumpSpeed(float speed) {
    // Only the first call counts; later ones are ignored for the life of this component.
    if (bSetJumpSpeed) {
        return;
    }
    bSetJumpSpeed = true;
    // The unit is included here whatever showRawValue says, unlike in SetSpeed.
    WriteSpeedText(UseMPH() ? std::fabs(speed) * kMilesPerKilometre : std::fabs(speed), true);
}

void Speedometer::SetLandingDistance(float metres) {
    if (bSetLandingDistance) {
        return;
    }
    // The flag is set even when the text is missing, so the first landing distance uses up the
    // single write either way.
    bSetLandingDistance = true;
    SetIfPresent(speedometerDistanceTxt, Metres(metres));
}

void Speedometer::SetFinalDistance(float metres) {
    // This has its own flag, so the final distance can be written whether or not a landing
    // distance came before it.
    if (bSetFinalDistance) {
        return;
    }
    bSetFinalDistance = true;
    SetIfPresent(speedometerFinalDistanceTxt, Metres(metres));
}
