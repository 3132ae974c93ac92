/*
 * Adapts scene objects to the selected vehicle in three ways: by child name, by lists of vehicle
 * names, and by the wide flag. The first reads the roster whenever it is enabled. The other two
 * apply the current selection at creation and then follow the selection event until they are
 * destroyed.
 */
#include "game/vehicles/addons/per_vehicle_objects.hpp"

#include <algorithm>

#include "engine/scene/transform.hpp"

ENGINE_TYPE(SuperheroActivator, Engine::Component, FIELDS(childs));
ENGINE_TYPE(CustomCarAction::CustomAction, Engine::NoBase,
            FIELDS(triggerOnCarNames, customLocPos, customLocRot, customLocScale));
ENGINE_TYPE(CustomCarAction::CustomObjectAction, Engine::NoBase,
            FIELDS(itsDefault, triggerOnCarNames, enableObjects, disableObjects));
ENGINE_TYPE(CustomCarAction, Engine::Component, FIELDS(customActions, customObjectActions));
ENGINE_TYPE(DisableOnWideVehicles, Engine::Component, FIELDS(toDisable, toEnable));

namespace {

bool Names(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

void SetActive(const std::vector<Engine::Ref<Engine::SceneObject>>& objects, bool active) {
    for (const auto& target : objects) {
        if (auto* object = target.Get()) {
            object->SetActive(active);
        }
    }
}

}  // namespace

void SuperheroActivator::OnEnable() {
    auto* roster = NewCarCounterManager::Instance();
    if (!roster) {
        return;
    }
    const std::string selected = roster->SelectedCarSettings().name;
    bool matched = false;
    // Runs through the whole list even after a match, since the remaining children must be
    // switched off.
    for (const auto& child : childs) {
        if (auto* object = child.Get()) {
            const bool isSelected = object->Name() == selected;
            object->SetActive(isSelected);
            matched = matched || isSelected;
        }
    }
    if (matched) {
        return;
    }
    // The loop above has already hidden these along with the rest, so they come back only when no
    // name matched.
    for (const auto& child : childs) {
        if (auto* object = child.Get(); object && object->Name() == "Other") {
            object->SetActive(true);
        }
    }
}

void CustomCarAction::CustomObjectAction::SetObject(bool state) {
    SetActive(enableObjects, state);
    SetActive(disableObjects, !state);
}

void CustomCarAction::OnCreate() {
    // The authored pose must be stored before the first SelectedCar call, which may overwrite it;
    // otherwise a custom pose would become the default.
    defLocPos = transform().LocalPosition();
    defLocRot = transform().LocalEulerAngles();
    defLocScale = transform().LocalScale();
    NewCarCounterManager::SelectedCarEvent.Add(*this, &CustomCarAction::SelectedCar);
    // The event reports only later changes, so the vehicle already selected is applied by hand.
    if (auto* roster = NewCarCounterManager::Instance()) {
        SelectedCar(roster->SelectedCarSettings());
    }
}

void CustomCarAction::SelectedCar(const NewCarCounterManager::CarSettings& carSettings) {
    // The first entry naming the vehicle wins, so list order matters when a name appears twice. A
    // default entry is used only if no entry names it, wherever it stands in the list; with
    // neither, the objects stay as they are.
    auto objectAction = std::find_if(customObjectActions.begin(), customObjectActions.end(), [&](const auto& action) {
        return Names(action.triggerOnCarNames, carSettings.name);
    });
    if (objectAction == customObjectActions.end()) {
        objectAction = std::find_if(customObjectActions.begin(), customObjectActions.end(),
                                    [](const auto& action) { return action.itsDefault; });
    }
    if (objectAction != customObjectActions.end()) {
        objectAction->SetObject(true);
    }
    const auto action = std::find_if(customActions.begin(), customActions.end(), [&](const auto& entry) {
        return Names(entry.triggerOnCarNames, carSettings.name);
    });
    auto& node = transform();
    if (action != customActions.end()) {
        node.SetLocalPosition(action->customLocPos);
        node.SetLocalEulerAngles(action->customLocRot);
        node.SetLocalScale(action->customLocScale);
    } else {
        // Without this reset the node would keep the pose of the previously selected vehicle.
        node.SetLocalPosition(defLocPos);
        node.SetLocalEulerAngles(defLocRot);
        node.SetLocalScale(defLocScale);
    }
}

void CustomCarAction::OnDestroy() {
    NewCarCounterManager::SelectedCarEvent.Remove(*this, &CustomCarAction::SelectedCar);
}

void DisableOnWideVehicles::OnCreate() {
    NewCarCounterManager::SelectedCarEvent.Add(*this, &DisableOnWideVehicles::SelectedCar);
    auto* roster = NewCarCounterManager::Instance();
    // With no roster the vehicle counts as not wide, which keeps the normal objects shown.
    SetObject(roster && roster->ItsWideVehicle());
}

void DisableOnWideVehicles::SelectedCar(const NewCarCounterManager::CarSettings& carSettings) {
    SetObject(carSettings.itsWideVehicle);
}

void DisableOnWideVehicles::SetObject(bool itsWide) {
    SetActive(toDisable, !itsWide);
    SetActive(toEnable, itsWide);
    // This object hides itself too, which is why the subscription lasts from creation to
    // destruction: the selection event has to bring it back when a narrower vehicle is picked.
    object().SetActive(!itsWide);
}

void DisableOnWideVehicles::OnDestroy() {
    NewCarCounterManager::SelectedCarEvent.Remove(*this, &DisableOnWideVehicles::SelectedCar);
}
