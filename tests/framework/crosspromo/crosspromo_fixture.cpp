/*
 * Registers fake Android classes with the bridge and gives the fixture's types their engine type
 * entries. A lookup starts at the player class's `currentActivity`, goes on to the package manager
 * and ends with a launch intent, or with null for a game that is not in `installed`. That set is
 * read on each query, so a test may change it at any time, while `noActivity` is read during
 * Register and needs another call to take effect.
 */
#include "tests/framework/crosspromo/crosspromo_fixture.hpp"

namespace CrossPromoTests {

void FakePackageManager::Register() {
    Engine::Bridge::Register(
        Engine::BridgeClassDefinition("android.content.pm.PackageManager")
            .Method<Engine::BridgeInstance>(
                "getLaunchIntentForPackage",
                [](Engine::BridgeInstance&, std::string bundleId) -> std::shared_ptr<Engine::BridgeInstance> {
                    // Counted before the lookup, so questions about games that are not installed
                    // count too.
                    ++queries;
                    if (!installed.contains(bundleId)) {
                        return nullptr;
                    }
                    return std::make_shared<Engine::BridgeInstance>("android.content.Intent");
                }));
    Engine::Bridge::Register(Engine::BridgeClassDefinition("android.app.Activity")
                                 .Method<Engine::BridgeInstance>("getPackageManager", [](Engine::BridgeInstance&) {
                                     return std::make_shared<Engine::BridgeInstance>(
                                         "android.content.pm.PackageManager");
                                 }));
    // The field below is built from the raw pointer, so this static keeps the activity alive after
    // Register returns. Later calls reuse the same object.
    static auto activity = std::make_shared<Engine::BridgeInstance>("android.app.Activity");
    Engine::Bridge::Register(
        Engine::BridgeClassDefinition(LocalAdFilter::PlayerClass)
            .StaticField("currentActivity",
                         noActivity ? Engine::Variant() : Engine::Variant(Engine::Ref<Engine::Object>(activity.get()))));
}

}  // namespace CrossPromoTests

ENGINE_TYPE(CrossPromoTests::FakeSource, Engine::Object,
            INTERFACES(Vantorel::CrossPromo::IWaterfallsSource),
            INTERFACES(Vantorel::CrossPromo::IMoreGamesWaterfallSource));
ENGINE_TYPE(CrossPromoTests::RecordingTarget, Engine::Object, INTERFACES(Vantorel::CrossPromo::IImpressionTarget));
// Names RecordingTarget as its base, whose own entry carries the IImpressionTarget interface.
ENGINE_TYPE(CrossPromoTests::LowTarget, CrossPromoTests::RecordingTarget);
ENGINE_TYPE(CrossPromoTests::HighTarget, CrossPromoTests::RecordingTarget);
