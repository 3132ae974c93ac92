/*
 * Keeps the train's composition as a list of railcar type numbers, stores it as text, and draws
 * both the driving train and the manage board from it. Setup runs at the first Instance() call and
 * goes in order: owned counts, stored composition, board rows, driving train. An edit on the board
 * changes trainConfig, usedRailcars and the stored text together, while the driving train waits
 * for ApplyButton. A rebuild replaces the railcars, so their loads are counted by CollectCargoInfo
 * before it and marked again by RestoreCargo after it.
 */
#include "game/delivery/train_manager.hpp"

#include <algorithm>
#include <charconv>

#include "engine/core/console.hpp"
#include "engine/core/math.hpp"
#include "engine/core/store.hpp"
#include "engine/core/type.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/selectable.hpp"
#include "engine/ui/text.hpp"
#include "game/delivery/delivery_ui.hpp"
#include "game/delivery/train_container.hpp"
#include "game/delivery/train_upgrades_manager.hpp"
#include "game/flow/multi_project_type_config.hpp"
#include "game/screens/gui_rect_anim.hpp"

using MultiProject::MultiProjectTypeEnum;
using RailcarType = TrainGameManager::RailcarType;

ENGINE_TYPE(TrainManagerButton, Engine::Component,
            FIELDS(buttonName, buttonAdd, buttonDec, railcarIcon, railcarName, railcarOwnedCounter, railcarUsedCounter,
                   buyButton, ownedObject));
ENGINE_TYPE(TrainManager, Engine::Component,
            FIELDS(addRailcarBoardTrans, addRailcarBoardAnim, buttonsParent, previewParent, firstPreviewRailcarIcon,
                   applyButton, defaultTrain),
            METHODS(ShowBoard, HideBoard, ApplyButton, CancelButton, MoveLastOneToFirst, CheckTruck,
                    ButtonAddOwnedRailcarToTrainClicked, ButtonDecOwnedRailcarToTrainClicked));

namespace {

constexpr int kLocomotive = static_cast<int>(RailcarType::locomotive);
/// The trucks and the buses must keep a lead vehicle; the train game may apply a locomotive alone.
constexpr MultiProject::VariantSet kLeadRequiredVariants{MultiProjectTypeEnum::Marrowin, MultiProjectTypeEnum::Quarlin};
const Engine::Vec2 kOwnedIconPosition{-100, 10};
const Engine::Vec2 kNotOwnedIconPosition{160, 10};

// Null stands both for a missing manager and for a manager without a train, so callers need one
// test.
TrainContainer* MainTrain() {
    auto* manager = TrainGameManager::Instance();
    return manager ? manager->mainTrain.Get() : nullptr;
}

}  // namespace

// A row.

void TrainManagerButton::SetOwnedState(bool isOwned) {
    // The marks are looked up at the first call and reused afterwards. A row with three children
    // gives one mark, and a row without buttonName leaves the list empty.
    if (!looked_) {
        looked_ = true;
        if (buttonName) {
            for (size_t i = 2; i < 4 && i < buttonName->ChildCount(); ++i) {
                usedOwned_.emplace_back(&buttonName->Child(i));
            }
        }
    }
    if (railcarIcon) {
        if (auto* rect = railcarIcon->object().GetComponent<Engine::RectTransform>()) {
            rect->anchoredPosition = isOwned ? kOwnedIconPosition : kNotOwnedIconPosition;
        }
    }
    for (const auto& mark : usedOwned_) {
        Delivery::SetActive(mark.Get(), isOwned);
    }
}

// The stored composition.

std::optional<std::vector<int32_t>> TrainManager::ParseTrainString(std::string_view text, std::string* badElement) {
    // Empty text leaves badElement untouched, so a caller's string stays as it was.
    if (text.empty()) {
        return std::nullopt;
    }
    std::vector<int32_t> config;
    size_t start = 0;
    // The bound includes text.size() so that a trailing ";" counts as one more, empty element and
    // is refused. "3;5" gives starts 0 and 2, then 4, which ends the loop; "3;" gives 0 and 2, and
    // the element at 2 is empty.
    while (start <= text.size()) {
        // After the last ";" find gives npos, which min turns into the end of the text.
        const size_t end = std::min(text.find(';', start), text.size());
        const std::string_view element = text.substr(start, end - start);
        int32_t value = 0;
        const auto [rest, error] = std::from_chars(element.data(), element.data() + element.size(), value);
        // from_chars stops at the first character that is no digit, so "3x" yields 3 with rest
        // short of the end and is refused; it skips no spaces either. The range test lets the
        // accepted values index usedRailcars.
        if (element.empty() || error != std::errc{} || rest != element.data() + element.size() || value < 0 ||
            value >= TrainGameManager::kRailcarTypeCount) {
            if (badElement) {
                *badElement = std::string(element);
            }
            return std::nullopt;
        }
        config.push_back(value);
        start = end + 1;
    }
    return config;
}

// Works on its own copy, which lets LoadSceneTrain compare the result with the input to learn
// whether something was left out. Were 7 missing from the catalogue, {7, 5, 7} would come back as
// the locomotive followed by 5.
std::vector<int32_t> TrainManager::BuildableTrain(std::vector<int32_t> config) {
    const auto* manager = TrainGameManager::Instance();
    if (!manager || manager->RAILCARS_USED_IN_THIS_GAME.empty()) {
        return config;  // No catalogue to build from yet: nothing to judge by.
    }
    const auto inCatalogue = [&](int32_t type) {
        return std::any_of(manager->RAILCARS_USED_IN_THIS_GAME.begin(), manager->RAILCARS_USED_IN_THIS_GAME.end(),
                           [&](const auto& info) { return info.type == static_cast<RailcarType>(type); });
    };
    // The empty test comes first because front() needs an element. An empty list becomes a lone
    // locomotive.
    if (config.empty() || !inCatalogue(config.front())) {
        if (config.empty()) {
            config.push_back(kLocomotive);
        } else {
            config.front() = kLocomotive;
        }
    }
    // The list holds a lead by now, so begin() + 1 is valid. The search starts behind the lead,
    // which therefore stays even if the catalogue has no locomotive.
    config.erase(std::remove_if(config.begin() + 1, config.end(), [&](int32_t type) { return !inCatalogue(type); }),
                 config.end());
    return config;
}

// The separator goes before each element but the first, because ParseTrainString refuses a
// trailing one: {3, 5, 5} becomes "3;5;5". An empty list gives empty text.
std::string TrainManager::JoinTrainString(const std::vector<int32_t>& config) {
    std::string text;
    for (size_t i = 0; i < config.size(); ++i) {
        text += (i ? ";" : "") + std::to_string(config[i]);
    }
    return text;
}

TrainManager* TrainManager::Instance() {
    auto* fleet = SceneSingleton<TrainManager>::Instance();
    if (fleet && !fleet->initialised_) {
        fleet->Init();
    }
    return fleet;
}

void TrainManager::Init() {
    // Set before the work starts, so that an Instance() call made while Init is running returns
    // the fleet and does not enter Init again.
    initialised_ = true;
    if (addRailcarBoardTrans) {
        addRailcarBoardTrans->transform().SetLocalPosition(Engine::Vec3::Zero());
    }
    // Must come before LoadSceneTrain, which reads and may raise the locomotive's count.
    // InitButtons then needs the loaded composition, since it ends by drawing the rows.
    ownedRailcars = PrefsBackedArray("ownedRailcars", TrainGameManager::kRailcarTypeCount);
    usedRailcars.fill(0);
    LoadSceneTrain();
    InitButtons();
    RebuildMainTrain(trainConfig);
    if (addRailcarBoardAnim) {
        addRailcarBoardAnim->HideImmediately();
    }
}

void TrainManager::LoadSceneTrain() {
    trainString = Engine::Store::GetString(kTrainKey, defaultTrain);
    // A composition emptied on the board is stored as empty text, and the next load takes the
    // default train in its place.
    if (trainString.empty()) {
        trainString = defaultTrain;
    }
    // At least one locomotive is owned from here on. With a count of 0, UpdatePanelButtons would
    // not offer its add button, which needs used below owned.
    if (ownedRailcars.Get(kLocomotive) == 0) {
        ownedRailcars.Set(kLocomotive, 1);
    }
    std::string bad;
    auto parsed = ParseTrainString(trainString, &bad);
    if (!parsed) {
        // A damaged composition must not stop every later start: the train falls back to its locomotive.
        Engine::Console::Error("String contains invalid integer values. element = {}", bad);
        trainString = defaultTrain;
        // This may give none as well, when defaultTrain itself does not parse; the value_or below
        // then supplies the locomotive.
        parsed = ParseTrainString(defaultTrain);
    }
    if (parsed) {
        // A railcar this game has no model of is left out of the built train: where that is the lead, nothing pulls
        // the railcars, or nothing is built at all. Such a lead is the locomotive again, and such a railcar is
        // left out of the composition too.
        if (auto buildable = BuildableTrain(*parsed); buildable != *parsed) {
            Engine::Console::Error("The stored train {} holds railcars this game has none of",
                                   trainString.substr(0, 40));
            parsed = std::move(buildable);
            // Keeps the text in step with the corrected list. The store itself is written at the
            // next SaveSceneTrain.
            trainString = JoinTrainString(*parsed);
        }
    }
    trainConfig = parsed.value_or(std::vector<int32_t>{kLocomotive});
    // The used counts are derived from the list: {3, 5, 5} gives one of type 3 and two of type 5.
    // The types fit the array because ParseTrainString checked their range and BuildableTrain adds
    // no type but the locomotive.
    usedRailcars.fill(0);
    for (const int32_t type : trainConfig) {
        ++usedRailcars[static_cast<size_t>(type)];
    }
}

void TrainManager::SaveSceneTrain() {
    trainString = JoinTrainString(trainConfig);
    Engine::Store::SetString(kTrainKey, trainString);
}

void TrainManager::InitButtons() {
    buttons.clear();
    if (!buttonsParent) {
        // Without rows the refresh still sets the apply button and the preview.
        UpdatePanelButtons();
        return;
    }
    for (size_t i = 0; i < buttonsParent->ChildCount(); ++i) {
        auto* row = buttonsParent->Child(i).GetComponent<TrainManagerButton>();
        // A child without the component is stored as null, so that the index in buttons stays
        // equal to the child's index and to the catalogue entry it shows.
        buttons.push_back(row);
        if (!row) {
            continue;
        }
        const int index = static_cast<int>(i);
        if (row->buttonAdd) {
            if (auto* button = row->buttonAdd->GetComponent<Engine::Button>()) {
                // The handler keeps the row's number, not its type; RowType looks the type up in
                // the catalogue at the click.
                button->onClick.Handlers().Add(*this, [this, index] { ButtonAddOwnedRailcarToTrainClicked(index); });
            }
        }
        if (row->buttonDec) {
            if (auto* button = row->buttonDec->GetComponent<Engine::Button>()) {
                button->onClick.Handlers().Add(*this, [this, index] { ButtonDecOwnedRailcarToTrainClicked(index); });
            }
        }
    }
    UpdatePanelButtons();
}

RailcarType TrainManager::RowType(int row) const {
    const auto* manager = TrainGameManager::Instance();
    // The sign is tested before the cast, which would turn a negative row into a huge index. A row
    // past the catalogue has no type.
    if (!manager || row < 0 || static_cast<size_t>(row) >= manager->RAILCARS_USED_IN_THIS_GAME.size()) {
        return RailcarType::notAssigned;
    }
    return manager->RAILCARS_USED_IN_THIS_GAME[static_cast<size_t>(row)].type;
}

// The loads go with the old railcars. To carry them over, call CollectCargoInfo before this and
// RestoreCargo after it.
void TrainManager::RebuildMainTrain(const std::vector<int32_t>& config) {
    if (auto* train = MainTrain()) {
        train->DestroyTrain();
        train->CreateTrain(std::vector<int>(config.begin(), config.end()));
    }
}

bool TrainManager::CanApply(const std::vector<int32_t>& config) const {
    // An empty truck or bus column has no lead vehicle for the camera and the route to follow.
    return !(config.empty() && kLeadRequiredVariants.HasCurrent());
}

// The board.

void TrainManager::UpdatePanelButtons() {
    const auto* manager = TrainGameManager::Instance();
    const size_t catalogue = manager ? manager->RAILCARS_USED_IN_THIS_GAME.size() : 0;
    bool anyUsed = false;
    for (size_t i = 0; i < buttons.size(); ++i) {
        auto* row = buttons[i];
        if (!row) {
            continue;
        }
        // A row past the catalogue loses its two buttons, and the rest of it stays as it is.
        if (i >= catalogue) {
            Delivery::SetActive(row->buttonAdd.Get(), false);
            Delivery::SetActive(row->buttonDec.Get(), false);
            continue;
        }
        const auto& info = manager->RAILCARS_USED_IN_THIS_GAME[i];
        const int type = static_cast<int>(info.type);
        // A negative type counts as none owned and none used, since it cannot index the arrays.
        const int owned = type >= 0 ? ownedRailcars.Get(type) : 0;
        const int used = type >= 0 ? usedRailcars[static_cast<size_t>(type)] : 0;
        anyUsed = anyUsed || used > 0;
        // Owned marks and the icon's place change just for railcars that are not premium.
        if (info.isPremiumRailcar == 0) {
            row->SetOwnedState(owned > 0);
        }
        // With 3 owned and 2 used both buttons show; a third one added hides the add button, and
        // at 0 used the remove button goes.
        Delivery::SetActive(row->buttonAdd.Get(), used < owned);
        Delivery::SetActive(row->buttonDec.Get(), used > 0);
        Delivery::SetText(row->railcarName.Get(), info.GetName());
        Delivery::ShowPicture(row->railcarIcon.Get(), info.GetSprite());
        Delivery::SetText(row->railcarOwnedCounter.Get(), std::to_string(owned));
        Delivery::SetText(row->railcarUsedCounter.Get(), std::to_string(used));
        row->object().SetActive(!info.hideInButtons);
    }
    if (applyButton) {
        // Amberlo also asks that at least one type shown in a row is used. Elsewhere CanApply
        // alone decides.
        applyButton->SetActive(!(MultiProject::IsCurrent(MultiProjectTypeEnum::Amberlo) && !anyUsed) && CanApply(trainConfig));
    }
    UpdatePreview();
}

void TrainManager::UpdatePreview() {
    if (!previewParent || !firstPreviewRailcarIcon) {
        return;
    }
    // Counts down because detaching a child shortens the list and would shift the ones still to
    // visit. The template is kept for the next drawing.
    for (size_t i = previewParent->ChildCount(); i-- > 0;) {
        auto& child = previewParent->Child(i);
        if (&child != firstPreviewRailcarIcon.Get()) {
            child.SetParent(nullptr);
            Engine::Destroy(child);
        }
    }
    const auto* manager = TrainGameManager::Instance();
    firstPreviewRailcarIcon->SetActive(!trainConfig.empty());
    for (size_t i = 0; i < trainConfig.size(); ++i) {
        // The template itself stands for the lead, and copies follow for the others: {3, 5, 5}
        // needs two. A copy whose type has no info keeps the picture it was copied with.
        auto& icon = i == 0 ? *firstPreviewRailcarIcon : Engine::SceneObject::Copy(*firstPreviewRailcarIcon, previewParent.Get());
        const auto* info = manager ? manager->GetRailcarInfo(static_cast<RailcarType>(trainConfig[i])) : nullptr;
        if (info) {
            Delivery::ShowPicture(icon.GetComponent<Engine::Image>(), info->GetSprite());
        }
    }
}

void TrainManager::ShowBoard() {
    const auto* manager = TrainGameManager::Instance();
    // The board stays shut during loading and unloading, when the cargo counts taken at its
    // opening could go out of date before they are restored.
    if (manager && manager->loadingUnloadingMode) {
        return;
    }
    Delivery::Play(SfxManager::ClipType::buttonDown);
    Delivery::SetTimeScale(0);
    if (addRailcarBoardAnim) {
        addRailcarBoardAnim->Show();
    }
    UpdatePanelButtons();
    // ApplyButton relies on these counts, because by the time it restores the cargo the loaded
    // railcars are gone.
    CollectCargoInfo();
}

void TrainManager::HideBoard() {
    Delivery::SetTimeScale(1);
    if (addRailcarBoardAnim) {
        addRailcarBoardAnim->Hide();
    }
}

void TrainManager::ApplyButton() {
    Delivery::Play(SfxManager::ClipType::buttonDown);
    // A refusal leaves the board open and the clock stopped, so the player can still add a lead
    // vehicle.
    if (!CanApply(trainConfig)) {
        Engine::Console::Warning("A column without a lead vehicle is not applied.");
        return;
    }
    // The new train has its cargo back before HideBoard lets the clock run.
    RebuildMainTrain(trainConfig);
    RestoreCargo();
    HideBoard();
}

void TrainManager::CancelButton() {
    Delivery::Play(SfxManager::ClipType::buttonDown);
    HideBoard();
}

// Edits.

void TrainManager::AddNewRailcar(RailcarType type) {
    // The type must be a valid index into usedRailcars; there is no range test here, unlike in
    // AddRailcarToTrain.
    const int t = static_cast<int>(type);
    // A count at the top of the int range comes only from a spoilt store: one more railcar keeps it there, where it
    // wrapped below zero and the board showed none of that type owned.
    ownedRailcars.Set(t, Engine::Math::AddSaturated(ownedRailcars.Get(t), 1));
    ++usedRailcars[static_cast<size_t>(t)];
    trainConfig.push_back(t);
    SaveSceneTrain();
    if (auto* train = MainTrain()) {
        // The new railcar joins the end of the driving train without a rebuild, so no cargo has to
        // be counted and restored.
        train->Append(type);
    }
    if (addRailcarBoardAnim && addRailcarBoardAnim->show) {
        UpdatePanelButtons();
    }
}

// Does not compare with the owned count. That limit is kept by UpdatePanelButtons, which hides the
// add button once used reaches owned.
void TrainManager::AddRailcarToTrain(RailcarType type) {
    const int t = static_cast<int>(type);
    if (t < 0 || t >= TrainGameManager::kRailcarTypeCount) {
        return;
    }
    ++usedRailcars[static_cast<size_t>(t)];
    trainConfig.push_back(t);
    SaveSceneTrain();
    UpdatePanelButtons();
}

void TrainManager::DecRailcarToTrain(RailcarType type) {
    const int t = static_cast<int>(type);
    // Takes out the railcar of this type nearest the front, which may be the lead: removing 3 from
    // {3, 5, 3} leaves {5, 3}, led by 5. A type not in the train changes nothing.
    const auto it = std::find(trainConfig.begin(), trainConfig.end(), t);
    if (it == trainConfig.end()) {
        return;
    }
    --usedRailcars[static_cast<size_t>(t)];
    trainConfig.erase(it);
    SaveSceneTrain();
    UpdatePanelButtons();
}

void TrainManager::ButtonAddOwnedRailcarToTrainClicked(int row) {
    Delivery::Play(SfxManager::ClipType::gear1);
    AddRailcarToTrain(RowType(row));
}

void TrainManager::ButtonDecOwnedRailcarToTrainClicked(int row) {
    Delivery::Play(SfxManager::ClipType::gear2);
    DecRailcarToTrain(RowType(row));
}

// Counts in the list and not through usedRailcars, so a type outside the array simply gives 0.
int TrainManager::GetRailcarTypeCount(RailcarType type) const {
    return static_cast<int>(std::count(trainConfig.begin(), trainConfig.end(), static_cast<int>(type)));
}

// Without a train the counts become 0, so a later RestoreCargo does not bring back loads from an
// earlier one.
void TrainManager::CollectCargoInfo() {
    const auto* train = MainTrain();
    for (int k = 0; k < TrainGameManager::kCargoTypeCount; ++k) {
        cargoToRestoreTypeInfo[static_cast<size_t>(k)] =
            train ? train->GetFullRailcarWithCargoCount(static_cast<TrainGameManager::CargoType>(k)) : 0;
    }
}

void TrainManager::RestoreCargo() {
    if (auto* train = MainTrain()) {
        for (int k = 0; k < TrainGameManager::kCargoTypeCount; ++k) {
            // Loads are kept as a number per cargo type, not by railcar: a count of 2 marks two
            // railcars, whichever MarkFirstRailcarAsLoaded picks.
            for (int n = 0; n < cargoToRestoreTypeInfo[static_cast<size_t>(k)]; ++n) {
                train->MarkFirstRailcarAsLoaded(static_cast<TrainGameManager::CargoType>(k));
            }
        }
    }
    // Done after the rebuild, so that the engine upgrade is set on the new train.
    if (auto* upgrades = TrainUpgradesManager::Instance()) {
        upgrades->SetMainTrainEngineUpgrade();
    }
}

// The lead vehicle.

void TrainManager::SwitchDefaultTruck(RailcarType type) {
    CollectCargoInfo();
    int t = static_cast<int>(type);
    // Choosing the vehicle that already leads switches back to the locomotive: with 7 in front,
    // asking for 7 puts the locomotive there.
    if (!trainConfig.empty() && trainConfig.front() == t) {
        t = kLocomotive;
    }
    if (trainConfig.empty()) {
        trainConfig.push_back(t);
    } else {
        trainConfig.front() = t;
    }
    RebuildMainTrain(trainConfig);
    RestoreCargo();
    SaveSceneTrain();
    // Raised last, when the train stands and is stored, and with the type that now leads, which
    // may differ from the one asked for.
    OnTruckSwitch.Raise(static_cast<RailcarType>(t));
}

void TrainManager::MoveLastOneToFirst() {
    if (trainConfig.empty()) {
        return;
    }
    CollectCargoInfo();
    // Over reverse iterators this moves the last railcar to the front and the others one place
    // back: {3, 5, 7} becomes {7, 3, 5}. The types stay the same, so usedRailcars needs no change.
    std::rotate(trainConfig.rbegin(), trainConfig.rbegin() + 1, trainConfig.rend());
    RebuildMainTrain(trainConfig);
    SaveSceneTrain();
    RestoreCargo();
    UpdatePanelButtons();
}

// Announces the current lead again without touching the train; an empty composition raises
// nothing.
void TrainManager::CheckTruck() {
    if (!trainConfig.empty()) {
        OnTruckSwitch.Raise(static_cast<RailcarType>(trainConfig.front()));
    }
}
