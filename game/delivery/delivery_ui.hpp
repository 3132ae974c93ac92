#pragma once
// Small helpers that the delivery boards share.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object.hpp"
#include "game/presentation/sfx_manager.hpp"

namespace Engine {
class Image;
class SceneObject;
class Text;
}  // namespace Engine
class GuiRectAnim;

namespace Delivery {

inline constexpr int kPicturePixels = 256;

void Play(SfxManager::ClipType clip);
bool SfxOn();
/// Shows the picture at `picture` (a resource path) in `image`; nothing for an empty path or a missing image.
void ShowPicture(Engine::Image* image, const std::string& picture);
void SetActive(Engine::SceneObject* object, bool active);
/// Writes `value` as it stands: a label takes it as its own text and shapes and orders it as the language reads (a
/// translation in Arabic is joined and drawn right to left), a plain text shows it as written.
void SetText(Engine::Text* text, const std::string& value);
/// Writes what `compose` puts together from translations: a label asks it again whenever it is rebuilt, so that the
/// words follow a change of language; a plain text shows what it gives now.
void SetTranslated(Engine::Text* text, std::function<std::string()> compose);
/// The translation of `key`, or the key with blanks for underscores.
std::string Localized(std::string_view key);
/// Game time scale; the boards stop the clock while shown.
void SetTimeScale(float scale);
/// Loads the level scene again for the level now selected, with its clock running. A board opened over the wait
/// before a level's load (the fleet's or the levels' board, which stop the clock while they are up) goes with the
/// scene, and the clock is the whole program's: it came to the next level stopped, and the level's start, which
/// waits on the game's clock, never went on.
void LoadMain();

}  // namespace Delivery
