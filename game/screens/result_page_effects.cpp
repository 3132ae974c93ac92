/*
 * Drives three separate decorations of the result screens. The loop notice compares the running
 * level number with the level count and appears either after the result page animations or at
 * scene start, with a stored mark against repeats at start. The particle controller moves its
 * children sideways and fires them in turn until it is disabled. The certificate shows earlier
 * check marks at once and stamps the newest one in a timed sequence.
 */
#include "game/screens/result_page_effects.hpp"

#include "engine/core/console.hpp"
#include "engine/core/random.hpp"
#include "engine/core/store.hpp"
#include "engine/core/type.hpp"
#include "engine/render/particle_system.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"
#include "engine/ui/graphic.hpp"
#include "game/flow/level_select_controller.hpp"
#include "game/flow/multi_project_type_config.hpp"
#include "game/screens/gui_image_anim.hpp"
#include "game/screens/gui_rect_anim.hpp"
#include "game/screens/result_screen_manager.hpp"
#include "game/screens/start_logo_controller.hpp"

ENGINE_TYPE(ResultScreenLoopNotif, Engine::Component, FIELDS(showOnStart, inputBlock, guiImage, guiAnims),
            METHODS(Show, Hide));
ENGINE_TYPE(ResultPageParticleController, Engine::Component, FIELDS(particleShootDelay, renderTextureObject, deltaX),
            METHODS(Enable, Disable));
ENGINE_TYPE(ResultPageCertyficat, Engine::Component, FIELDS(checkmarks, stempelAnim, toDisable, container),
            METHODS(ShowStempel));

namespace {

constexpr std::string_view kLoopNoticeClosedKey = "RSLN_WSOLS";

int LevelCount() {
    auto* levels = LevelSelectController::Instance();
    return levels ? static_cast<int>(levels->levelParameters.size()) : 0;
}

/// `value` is a whole number of loops: divisible by the level count, or 0 without levels.
bool EndsALoop(int value) {
    // The zero case is split off because the remainder would otherwise divide by zero.
    const int count = LevelCount();
    return count == 0 ? value == 0 : value % count == 0;
}

// Calls one member function on each set reference and skips the empty ones.
template <class Anim>
void ForEach(const std::vector<Engine::Ref<Anim>>& anims, void (Anim::*call)()) {
    for (const auto& anim : anims) {
        if (anim) {
            ((*anim).*call)();
        }
    }
}

}  // namespace

bool ResultScreenLoopNotif::wasShownOnLastSession() {
    return Engine::Store::GetInt(kLoopNoticeClosedKey, 0) == 1;
}

void ResultScreenLoopNotif::SetWasShownOnLastSession(bool value) {
    Engine::Store::SetInt(kLoopNoticeClosedKey, value ? 1 : 0);
}

// With 10 levels, ids 10 and 20 pass. The lower bound keeps out id 0, which divides evenly by any
// count.
bool ResultScreenLoopNotif::canShow() const {
    const int id = LevelSelectController::TotalLevelID();
    return id >= 2 && EndsALoop(id);
}

// Looks at the level before the current one: with 10 levels, id 11 gives 10 and passes. Id 1 would
// give 0, which also counts as a whole loop, so the lower bound excludes it.
bool ResultScreenLoopNotif::canShowAtStart() const {
    const int id = LevelSelectController::TotalLevelID();
    return id >= 2 && EndsALoop(id - 1);
}

void ResultScreenLoopNotif::OnCreate() {
    ForEach(guiImage, &GuiImageAnim::HideImmediately);
    ForEach(guiAnims, &GuiRectAnim::HideImmediately);
    transform().SetLocalPosition({0, 0, 0});
    ResultScreenManager::OnResultPageShowEvent.Add(*this, &ResultScreenLoopNotif::OnBoardAnimationsEvent);
}

void ResultScreenLoopNotif::OnDestroy() {
    // The event belongs to ResultScreenManager and not to this object, so the handler must be
    // removed before the object goes.
    ResultScreenManager::OnResultPageShowEvent.Remove(*this, &ResultScreenLoopNotif::OnBoardAnimationsEvent);
}

void ResultScreenLoopNotif::OnStart() {
    StartRoutine(ShowAtStartWhenLogoIsGone());
}

Engine::Routine ResultScreenLoopNotif::ShowAtStartWhenLogoIsGone() {
    while (StartLogoController::IsShowed) {
        co_await Engine::NextFrame{};
    }
    // The mark is set by Hide, so a notice already closed does not return when the same level
    // starts again.
    if (showOnStart && canShowAtStart() && !wasShownOnLastSession()) {
        Show();
    }
}

void ResultScreenLoopNotif::OnBoardAnimationsEvent(bool finished) {
    if (!finished) {
        return;
    }
    // In start mode a finished result page only clears the mark, which lets the next loop start
    // show the notice; otherwise this is the moment to show it.
    if (showOnStart) {
        SetWasShownOnLastSession(false);
    } else if (canShow()) {
        Show();
    }
}

void ResultScreenLoopNotif::Show() {
    const bool virelle = MultiProject::IsCurrent(MultiProject::MultiProjectTypeEnum::Virelle);
    // The limit runs from 0 to 3. In start mode without the project bonus it is 1, so the notice
    // still appears at loop count 1 and no longer at 2.
    const int limit = (virelle ? 2 : 0) + (showOnStart ? 1 : 0);
    if (isShowed || LevelSelectController::TotalLoopCount() > limit) {
        return;
    }
    isShowed = true;
    if (inputBlock) {
        inputBlock->SetActive(true);
    }
    ForEach(guiImage, &GuiImageAnim::Show);
    // The cast names the signature without arguments, so the template can pick the right function
    // even if Show is overloaded.
    ForEach(guiAnims, static_cast<void (GuiRectAnim::*)()>(&GuiRectAnim::Show));
}

void ResultScreenLoopNotif::Hide() {
    if (!isShowed) {
        return;
    }
    isShowed = false;
    // Stored in both modes, though only the start path reads it.
    SetWasShownOnLastSession(true);
    if (inputBlock) {
        inputBlock->SetActive(false);
    }
    ForEach(guiImage, &GuiImageAnim::Hide);
    ForEach(guiAnims, static_cast<void (GuiRectAnim::*)()>(&GuiRectAnim::Hide));
}

void ResultPageParticleController::Enable() {
    // The children are collected once, before Bursts moves them, so the stored positions are the
    // original ones.
    if (!collected_) {
        collected_ = true;
        const Engine::SceneObject& owner = object();
        for (size_t i = 0; i < owner.ChildCount(); ++i) {
            Engine::SceneObject& child = owner.Child(i);
            particlesTrans.emplace_back(&child.transform());
            particlesTransStartPos.push_back(child.transform().LocalPosition());
            particles.emplace_back(child.GetComponent<Engine::ParticleSystem>());
        }
        // Removing the empty entries shifts the indices, so particles no longer lines up with
        // particlesTrans; that list and particlesTransStartPos still match each other.
        std::erase_if(particles, [](const auto& system) { return !system; });
    }
    object().SetActive(true);
    // Stops a sequence that is still running, so that repeated calls do not leave two of them
    // firing together.
    StopAllRoutines();
    StartRoutine(Bursts());
    if (renderTextureObject) {
        renderTextureObject->SetActive(true);
    }
}

void ResultPageParticleController::Disable() {
    StopAllRoutines();
    object().SetActive(false);
    if (renderTextureObject) {
        renderTextureObject->SetActive(false);
    }
}

Engine::Routine ResultPageParticleController::Bursts() {
    co_await Engine::RealSeconds{particleShootDelay};
    // This also catches an object without children, for which the loop below would never reach a
    // wait.
    if (particles.empty()) {
        Engine::Console::Error("[Lumo] particles.Length==0 !");
        co_return;
    }
    while (object().ActiveInHierarchy()) {
        for (size_t i = 0; i < particlesTrans.size(); ++i) {
            if (!particlesTrans[i]) {
                continue;
            }
            Engine::Vec3 local = particlesTransStartPos[i];
            // Replaces x and keeps the stored y and z. A draw of -5 places the child at x = -10.
            local.x = 2.0f * static_cast<float>(Engine::Random::Range(-deltaX, deltaX + 1));
            particlesTrans[i]->SetLocalPosition(local);
            if (auto* system = particlesTrans[i]->object().GetComponent<Engine::ParticleSystem>()) {
                system->Play();
            }
            // With a delay of 0.5 the pause lies between 0.25 and 0.75 real seconds.
            co_await Engine::RealSeconds{particleShootDelay * Engine::Random::Range(0.5f, 1.5f)};
        }
    }
}

void ResultPageCertyficat::OnStart() {
    for (size_t i = 0; i < 3; ++i) {
        if (i < stempelAnim.size() && stempelAnim[i]) {
            stempelAnim[i]->SetActive(false);
        }
        if (i < checkmarks.size() && checkmarks[i]) {
            checkmarks[i]->object().SetActive(false);
        }
    }
    const int loops = LevelSelectController::TotalLoopCount();
    if (loops > 0) {
        // The id counts from zero: two completed loops give id 1, so mark 0 is shown at once and
        // mark 1 gets stamped.
        ShowStempel(loops - 1);
    }
}

void ResultPageCertyficat::ShowStempel(int id) {
    StartRoutine(Stamp(id));
}

Engine::Routine ResultPageCertyficat::Stamp(int id) {
    // This check makes the later checkmarks[id] accesses valid; stempelAnim may be shorter and is
    // checked separately. An id out of range leaves the container as it was.
    if (id < 0 || id >= static_cast<int>(checkmarks.size())) {
        co_return;
    }
    if (container) {
        container->SetActive(true);
    }
    for (int i = 0; i < 3; ++i) {
        if (i < static_cast<int>(stempelAnim.size()) && stempelAnim[i]) {
            stempelAnim[i]->SetActive(false);
        }
        if (i < static_cast<int>(checkmarks.size()) && checkmarks[i]) {
            checkmarks[i]->object().SetActive(i < id);
        }
    }
    // Both branches take 0.5 game seconds in total, so the stamp falls at the same time with or
    // without toDisable.
    if (toDisable) {
        co_await Engine::GameSeconds{0.3f};
        toDisable->SetActive(false);
        co_await Engine::GameSeconds{0.2f};
    } else {
        co_await Engine::GameSeconds{0.5f};
    }
    if (id < static_cast<int>(stempelAnim.size()) && stempelAnim[id]) {
        stempelAnim[id]->SetActive(true);
    }
    if (checkmarks[id]) {
        checkmarks[id]->object().SetActive(true);
        // The object is active but its image stays off for 1.5 seconds while the stamp object is
        // shown; the mark then appears about 2 seconds after the start.
        checkmarks[id]->SetEnabled(false);
    }
    co_await Engine::GameSeconds{1.5f};
    if (checkmarks[id]) {
        checkmarks[id]->SetEnabled(true);
    }
}
