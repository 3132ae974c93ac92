/*
 * Keeps a racer's card placed over its vehicle on a canvas, and separately writes the race level's
 * number into a title. The card takes its nick and flag at start, then stays disabled until the
 * level-start event hands it a car. While enabled, it projects the car's world position onto the
 * canvas and refreshes the place each frame. Level end only starts the closing tweens; the frame
 * step switches the card off once none of them is animating.
 */
#include "game/modes/race/player_name_label.hpp"

#include <algorithm>

#include "engine/core/format.hpp"
#include "engine/core/type.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/texture.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/text.hpp"
#include "framework/core/core.hpp"
#include "framework/localization/label.hpp"
#include "framework/localization/localize_string.hpp"
#include "game/modes/car_type_controller.hpp"
#include "game/modes/cartype/car_type.hpp"
#include "game/modes/race/opponent_names.hpp"
#include "game/presentation/cameras/scene_cameras.hpp"
#include "game/screens/animated_object.hpp"
#include "game/screens/layout_helpers.hpp"
#include "game/screens/result_screen_texts.hpp"
#include "game/screens/ui_picture.hpp"

ENGINE_TYPE(PlayerNameLabel, Engine::Component,
            FIELDS(itsOpponent, content, contentShift, labels, positionLabels, flags, anims));
ENGINE_TYPE(MatchRacerLevelTitle, Engine::Component);

namespace {

constexpr int kFlagPixels = 96;

}  // namespace

void PlayerNameLabel::OnStart() {
    canvas_ = FindInParents<Engine::Canvas>(true);
    if (auto* follow = CameraFollow::Instance()) {
        camera_ = follow->mainCamera;
    }
    for (const auto& anim : anims) {
        if (anim) {
            // The tweens are primed and switched off here, so that activating their objects in
            // LevelStarted is what brings the card in.
            anim->SetShowOnActivation(true);
            anim->object().SetActive(false);
        }
    }
    auto* names = OpponentNames::Instance();
    if (itsOpponent) {
        if (names) {
            playerParams_ = names->opponentParams();
        }
    } else {
        playerParams_.nick = Utils::Localizations::LocalizeString::GetLocalize("you", "you");
        playerParams_.flag = names ? names->RegionFlag() : std::string{};
    }
    // Without a ready opponent no race event is subscribed, so LevelStarted never runs and the
    // card stays disabled for good.
    if (names && names->IsOpponentReady()) {
        for (const auto& label : labels) {
            ResultTexts::SetPlain(label.Get(), playerParams_.nick);
        }
        // The player's nick is a translation: it is taken again at every change of language.
        if (auto* localization = Core::Localization(); localization && !itsOpponent) {
            localization->LanguageChanged().Add(*this, &PlayerNameLabel::TakePlayersNick);
        }
        // One picture is loaded and shared by all flag images. An empty flag name gives a null
        // texture.
        auto* picture = playerParams_.flag.empty() ? nullptr : UiPicture::Load(playerParams_.flag, kFlagPixels);
        for (const auto& flag : flags) {
            if (flag) {
                flag->sprite.texture = picture;
                flag->SetVerticesDirty();
            }
        }
        ShowPosition(itsOpponent ? CarTypeController::OpponentPosition() : CarTypeController::PlayerPosition());
        CarTypeController::CarTypeChangedEvent.Add(*this, &PlayerNameLabel::PlayerCarChanged);
        CarTypeController::OpponentCarTypeChangedEvent.Add(*this, &PlayerNameLabel::OpponentCarChanged);
        CarTypeController::LevelStartedEvent.Add(*this, &PlayerNameLabel::LevelStarted);
        CarTypeController::LevelEndedEvent.Add(*this, &PlayerNameLabel::LevelEnded);
    }
    // The component sleeps until LevelStarted enables it. The car-changed handlers test Enabled(),
    // so car changes before that moment are ignored and the first car comes from the level-start
    // event.
    SetEnabled(false);
}

void PlayerNameLabel::TakePlayersNick(const Vantorel::Localization::ILanguage*) {
    playerParams_.nick = Utils::Localizations::LocalizeString::GetLocalize("you", "you");
    for (const auto& label : labels) {
        ResultTexts::SetPlain(label.Get(), playerParams_.nick);
    }
}

void PlayerNameLabel::OnDestroy() {
    if (auto* localization = Core::Localization()) {
        localization->LanguageChanged().RemoveAllOf(*this);
    }
    CarTypeController::CarTypeChangedEvent.RemoveAllOf(*this);
    CarTypeController::OpponentCarTypeChangedEvent.RemoveAllOf(*this);
    CarTypeController::LevelStartedEvent.RemoveAllOf(*this);
    CarTypeController::LevelEndedEvent.RemoveAllOf(*this);
}

void PlayerNameLabel::ShowPosition(int place) {
    // The index starts at -1, so the first real place is written. After that, the per-frame call
    // touches the labels only when the place changes.
    if (place == positionIndex_) {
        return;
    }
    positionIndex_ = place;
    const auto text = std::to_string(place);
    for (const auto& label : positionLabels) {
        if (label) {
            label->SetText(text);
        }
    }
}

void PlayerNameLabel::Follow(CarType* car) {
    car_ = car;
}

void PlayerNameLabel::PlayerCarChanged(CarType* car, bool /*perfect*/, int /*count*/) {
    // Both kinds of card subscribe to both car events; itsOpponent decides which of the two a card
    // obeys.
    if (!itsOpponent && Enabled()) {
        Follow(car);
    }
}

void PlayerNameLabel::OpponentCarChanged(CarType* car, bool /*perfect*/, int /*count*/) {
    if (itsOpponent && Enabled()) {
        Follow(car);
    }
}

void PlayerNameLabel::LevelStarted(CarType* player, CarType* opponent, const std::vector<Engine::Ref<CarType>>& /*cars*/) {
    // A card lacking a nick or a flag is not shown at all. The answer is stored on the first call,
    // so it must not be asked before OnStart has filled the card.
    if (!playerParams_.IsReady()) {
        return;
    }
    Follow(itsOpponent ? opponent : player);
    // Placing comes before the tweens are activated, so the card does not appear for a frame at
    // its old spot.
    PlaceContent();
    for (const auto& anim : anims) {
        if (anim) {
            anim->object().SetActive(true);
        }
    }
    SetEnabled(true);
}

void PlayerNameLabel::LevelEnded(CarType* /*player*/, CarType* /*opponent*/, bool /*victory*/, int /*level*/) {
    if (!Enabled()) {
        return;
    }
    // The component has to stay enabled here, because OnFrame both keeps the card over the car
    // during the closing tweens and notices their end.
    hideWhenDone_ = true;
    for (const auto& anim : anims) {
        if (anim) {
            anim->EnableRewers();
        }
    }
}

void PlayerNameLabel::PlaceContent() {
    if (!content || !car_ || !canvas_) {
        return;
    }
    // The shift is added in canvas units after projection, so it does not shrink with distance. A
    // car at (100, 40) with a shift of (0, 60, 0) puts the content at (100, 100, 0); z comes from
    // the shift alone.
    const auto at = CanvasExtensions::WorldToCanvas(*canvas_, car_->WorldPosition(), camera_.Get());
    content->SetLocalPosition({at.x + contentShift.x, at.y + contentShift.y, contentShift.z});
}

void PlayerNameLabel::OnFrame() {
    PlaceContent();
    ShowPosition(itsOpponent ? CarTypeController::OpponentPosition() : CarTypeController::PlayerPosition());
    // An empty list or null entries count as finished, so a card without tweens goes off on its
    // first frame after the level ends.
    if (hideWhenDone_ && std::none_of(anims.begin(), anims.end(), [](const auto& anim) { return anim && anim->isAnimating(); })) {
        SetEnabled(false);
    }
}

void MatchRacerLevelTitle::OnCreate() {
    auto* race = CarTypeController::Instance();
    // CurrentLevel counts from 0, so level 4 is shown as 5. With no race controller the title
    // shows 1.
    const int n = (race ? race->CurrentLevel() : 0) + 1;
    const auto number = Engine::Format("{0:N0}", n);
    // A localized label is preferred, since it takes only the number as parameter 0 and keeps its
    // translated wording. The plain text gets fixed English words.
    if (auto* label = GetComponent<Vantorel::UI::Label>()) {
        label->SetParameter(0, number);
    } else if (auto* text = GetComponent<Engine::Text>()) {
        text->SetText(Engine::Format("LEVEL: {0}", number));
    }
}
