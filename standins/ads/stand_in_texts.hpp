#pragma once
// The stand-ins' own words (the test-ad card, the banner strip, the consent dialog) in the phone's language, as the
// outside services they stand for speak it: the game's own language setting does not reach them.

#include <string>
#include <string_view>

namespace StandIns {

/// `english` in the phone's language (Engine::Device::SystemLanguage), ready to draw: right-to-left text comes
/// shaped and in visual order. "{0}" in it is replaced by `value`. A text or language it does not know stays English.
std::string SpokenText(std::string_view english, std::string_view value = {});

}  // namespace StandIns
