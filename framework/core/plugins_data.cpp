/*
 * Registers the plug-in result types with their fields, through which the JSON code can read and
 * write them.
 */
#include "framework/core/plugins_data.hpp"

#include "engine/core/type.hpp"

ENGINE_TYPE(Vantorel::Plugins::FacebookAccessToken, Engine::NoBase, FIELDS(token));
ENGINE_TYPE(Vantorel::Plugins::FacebookLoginResult, Engine::NoBase, FIELDS(accessToken));
ENGINE_TYPE(Vantorel::Plugins::Push, Engine::NoBase, FIELDS(text, additionalData, when, type));
