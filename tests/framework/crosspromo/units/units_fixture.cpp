/*
 * Registers the silent source with the engine's types, so that the configuration can name it.
 */
#include "tests/framework/crosspromo/units/units_fixture.hpp"

#include "engine/core/type.hpp"

ENGINE_TYPE(CrossPromoTests::SilentSource, Engine::Object, INTERFACES(Vantorel::CrossPromo::IWaterfallsSource));
