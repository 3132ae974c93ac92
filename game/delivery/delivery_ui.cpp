/*
 * Lets the delivery boards use sound, pictures, objects, texts and the clock without checking each
 * reference first: a missing target is passed over. The helpers keep no state of their own; the
 * clock they set is the engine's, shared by the whole program.
 */
#include "game/delivery/delivery_ui.hpp"

#include "engine/core/time.hpp"
#include "engine/render/texture.hpp"
#include "engine/scene/scene.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/text.hpp"
#include "framework/localization/label.hpp"
#include "framework/localization/localize_string.hpp"
#include "game/screens/result_screen_texts.hpp"
#include "game/screens/ui_picture.hpp"

namespace Delivery {

void Play(SfxManager::ClipType clip) {
    if (auto* sfx = SfxManager::Instance()) {
        sfx->PlaySound(clip);
    }
}

bool SfxOn() {
    const auto* sfx = SfxManager::Instance();
    // Without a sound manager, sound counts as on.
    return sfx ? sfx->sfxEnabled() : true;
}

void ShowPicture(Engine::Image* image, const std::string& picture) {
    if (!image || picture.empty()) {
        return;
    }
    // The whole sprite is emptied before the texture is set, so nothing set for the earlier
    // picture remains.
    image->sprite = {};
    image->sprite.texture = UiPicture::Load(picture, kPicturePixels);
    image->SetVerticesDirty();
    // An image on a board that has never been shown gets its authored picture when it first wakes: it must wake
    // with this one.
    if (auto* authored = image->GetComponent<UiPicture>()) {
        authored->picture = picture;
    }
}

void SetActive(Engine::SceneObject* object, bool active) {
    if (object) {
        object->SetActive(active);
    }
}

void SetText(Engine::Text* text, const std::string& value) {
    ResultTexts::SetPlain(text, value);
}

void SetTranslated(Engine::Text* text, std::function<std::string()> compose) {
    // Calling an empty std::function would throw, so it is turned away here. A label keeps compose
    // for later, so whatever it captures has to be held by value or outlive the label.
    if (text == nullptr || !compose) {
        return;
    }
    if (auto* label = dynamic_cast<Vantorel::UI::Label*>(text)) {
        label->SetTextComposed(std::move(compose));
    } else {
        text->SetText(compose());
    }
}

std::string Localized(std::string_view key) {
    return Utils::Localizations::LocalizeString::GetLocalizeOrReplaceKey(key);
}

void SetTimeScale(float scale) {
    Engine::Time::SetScale(scale);
}

void LoadMain() {
    SetTimeScale(1);
    Engine::Scenes::Load("Main", Engine::LoadMode::Single);
}

}  // namespace Delivery
