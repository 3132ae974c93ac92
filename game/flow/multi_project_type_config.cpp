/*
 * Answers which game this build is by loading one settings asset and keeping a handle to it. Every
 * query goes through Instance(), so the type and region checks share that handle and follow a
 * reload after ForgetInstance().
 */
#include "game/flow/multi_project_type_config.hpp"

#include "engine/content/resources.hpp"
#include "engine/core/type.hpp"

ENGINE_ENUM(MultiProject::MultiProjectTypeEnum, Quillon, Marvesh, Torvik, Ellandor, Sorvane, Dravello, SorvaneFPV,
            TorvikChinese, Ombrix, Kaspern, Lunaveth, Virelle, Ostrevin, Brennick, Feldrin, Yarrowen, Gastellan,
            Nimbrel, Corvanth, Ruskell, Talvessa, Mirobel, Ulvarin, Zephon, Durnalt, Pemvaro, Wexlian, Istrand, Olvenna,
            Hestrel, Cadriel, Bralvin, Krosswen, Lorquin, Amberlo, Seftavi, Gravold, Marrowin, Fennoch, Quarlin,
            Unknown);
ENGINE_TYPE(MultiProject::MultiProjectTypeConfig, Engine::Object, FIELDS(projectType));

namespace MultiProject {

namespace {
// Assets live for the process; the handle reads as absent if the resources were cleared.
Engine::Ref<MultiProjectTypeConfig>& Cached() {
    // Created on the first call, so code running during static initialisation can already use it.
    static Engine::Ref<MultiProjectTypeConfig> cached;
    return cached;
}
}  // namespace

MultiProjectTypeConfig* MultiProjectTypeConfig::Instance() {
    auto& cached = Cached();
    // A failed load leaves the handle empty, so the next call tries again.
    if (!cached) {
        cached = Engine::Resources::LoadAsset<MultiProjectTypeConfig>("MultiProjectTypeConfig");
    }
    return cached.Get();
}

MultiProjectTypeEnum MultiProjectTypeConfig::MultiProjectType() {
    const auto* config = Instance();
    return config ? config->projectType : MultiProjectTypeEnum::Unknown;
}

// A missing asset gives Unknown, which isn't in the list, so the answer is then false.
bool MultiProjectTypeConfig::ItsChineseBuild() {
    const auto type = MultiProjectType();
    for (const auto chinese : ChineseProjectTypes) {
        if (chinese == type) {
            return true;
        }
    }
    return false;
}

void MultiProjectTypeConfig::ForgetInstance() {
    // Drops only the handle; pointers obtained earlier from Instance() aren't updated.
    Cached() = nullptr;
}

}  // namespace MultiProject
