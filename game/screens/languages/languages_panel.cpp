/*
 * Lists the configured languages as buttons, applies the one tapped and finds the way back to the
 * previous screen. Set-up waits for the framework: OnCreate either calls Init at once or leaves it
 * to the success event, and Init then orders the languages, restores the stored choice and builds
 * the buttons. A tap runs LanguageButton::Clicked, which switches the language and raises
 * ClickedAction; the panel's ButtonClicked stores the name, moves the selection mark and may leave
 * the screen. The board events supply the rest: what to scroll to, when to refresh and which
 * screen to return to. The language list and the selected name are static, so a rebuilt panel
 * reuses them.
 */
#include "game/screens/languages/languages_panel.hpp"

#include <algorithm>

#include "engine/core/store.hpp"
#include "engine/core/type.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "engine/ui/selectable.hpp"
#include "engine/ui/text.hpp"
#include "framework/core/core.hpp"
#include "framework/foundation/text_utility.hpp"
#include "framework/localization/label.hpp"
#include "game/flow/game_manager.hpp"
#include "game/screens/board_anim.hpp"
#include "game/screens/gui_rect_anim.hpp"
#include "game/screens/screen_sounds.hpp"

namespace UI::Languages {

using Board = BoardManager::Board;
using Vantorel::Localization::ILanguage;

ENGINE_TYPE(UI::Languages::LanguageButton, Engine::Component, FIELDS(button, toggle, title, toUpper),
            METHODS(Clicked));
ENGINE_TYPE(UI::Languages::LanguagesPanel, Engine::Component,
            FIELDS(guiSpeedCurve, originButton, backOnClick, showOnFirstLaunch, languageOrder, boardToHide, scrollRect,
                   ignoreBoardToHide),
            METHODS(ClickedButtonBack, RefreshView));

namespace {
constexpr const char* kSelectedKey = "SelectedLanguage";
constexpr const char* kOfferedKey = "ChoosedLanguageOnLaunch";

Board MenuBoard() {
    return GameManager::liveOps ? Board::liveOps_playMenu : Board::playMenu;
}
}  // namespace

// Can be called again on the same button: it replaces the name, keeps a single click handler and
// clears the selection mark. The name is the key used for switching and comparing, while the
// translated name is only displayed.
void LanguageButton::Init(const std::string& name, const std::string& translatedName) {
    object().SetName(name);
    languageName_ = name;
    if (title) {
        if (auto* label = dynamic_cast<Vantorel::UI::Label*>(title.Get())) {
            label->SetCaseFormat(toUpper ? Vantorel::TextCaseFormat::UpperCase : Vantorel::TextCaseFormat::Raw);
            // The translated name is already final text, so the label is told to take it as it
            // stands instead of looking it up as a localization key.
            label->SetUseNonLocalizedTextInput(true);
            label->SetTextDirectly(translatedName);
        } else {
            title->SetText(toUpper ? Vantorel::TextUtility::ToCase(translatedName, Vantorel::TextCaseFormat::UpperCase)
                                   : translatedName);
        }
    }
    if (!button) {
        if (auto* own = GetComponent<Engine::Button>()) {
            button = *own;
        }
    }
    if (button) {
        // Removing before adding leaves one handler however often Init runs; with two, a tap would
        // raise ClickedAction twice.
        button->onClick.Handlers().Remove(*this, &LanguageButton::Clicked);
        button->onClick.Handlers().Add(*this, &LanguageButton::Clicked);
    }
    if (toggle) {
        toggle->SetActive(false);
    }
    // Must agree with the toggle hidden above, because RefreshButton does nothing when the state
    // it computes equals this one.
    selectedState = false;
}

void LanguageButton::OnDestroy() {
    if (button) {
        button->onClick.Handlers().Remove(*this, &LanguageButton::Clicked);
    }
}

// The language is switched before the event is raised, so the panel's handler only has to record
// the choice and leave.
void LanguageButton::Clicked() {
    if (auto* localization = Core::Localization()) {
        localization->SetActiveLanguage(languageName_);
    }
    ClickedAction.Raise(languageName_);
}

void LanguageButton::RefreshButton(const std::string& selected) {
    const bool state = languageName_ == selected;
    if (state == selectedState) {
        return;
    }
    selectedState = state;
    if (toggle) {
        toggle->SetActive(state);
    }
}

bool LanguagesPanel::ChoosedLanguageOnLaunch() {
    return Engine::Store::GetInt(kOfferedKey, 0) == 1;
}

void LanguagesPanel::SetChoosedLanguageOnLaunch(bool offered) {
    Engine::Store::SetInt(kOfferedKey, offered ? 1 : 0);
}

// The template is hidden until BuildButtons turns it into the first button. The subscribed flags
// record which events were really joined, so that OnDestroy leaves just those.
void LanguagesPanel::OnCreate() {
    SceneSingleton::OnCreate();
    if (originButton) {
        originButton->object().SetActive(false);
    }
    if (auto* boards = BoardManager::Instance()) {
        boards->OnBoardShow.Add(*this, &LanguagesPanel::BoardShow);
        boards->OnBoardHide.Add(*this, &LanguagesPanel::BoardHide);
        subscribedBoards_ = true;
    }
    if (Core::IsInitialized()) {
        Init();
    } else {
        Core::InitializationSucceeded().Add(*this, &LanguagesPanel::Init);
        subscribedCore_ = true;
    }
}

void LanguagesPanel::OnDestroy() {
    if (subscribedCore_) {
        Core::InitializationSucceeded().Remove(*this, &LanguagesPanel::Init);
    }
    if (subscribedGame_) {
        if (auto* manager = GameManager::Instance()) {
            manager->OnGameInited.Remove(*this, &LanguagesPanel::GameInited);
        }
    }
    if (subscribedBoards_) {
        if (auto* boards = BoardManager::Instance()) {
            boards->OnBoardShow.Remove(*this, &LanguagesPanel::BoardShow);
            boards->OnBoardHide.Remove(*this, &LanguagesPanel::BoardHide);
        }
    }
}

void LanguagesPanel::Init() {
    // Init may run directly or from this event. Leaving the event here keeps a later success from
    // building a second set of buttons.
    Core::InitializationSucceeded().Remove(*this, &LanguagesPanel::Init);
    subscribedCore_ = false;
    // The flag is static, so the order and the stored choice are worked out once per run of the
    // app. A panel created later goes straight to building buttons from the static list.
    if (itsFirstLaunch) {
        itsFirstLaunch = false;
        OrderLanguages();
        ApplyStoredLanguage();
    }
    // Finds the selected language's place in the list. The value stays pending until BoardShow
    // uses it, and remains -1 when the selected name is not in the list.
    ShowSliderOnID = -1;
    for (size_t i = 0; i < coreLanguages.size(); ++i) {
        if (coreLanguages[i]->Name() == selectedLanguage) {
            ShowSliderOnID = static_cast<int>(i);
            break;
        }
    }
    BuildButtons();
    if (auto* scroll = object().FindInChildren<Engine::ScrollRect>(true)) {
        scrollRect = *scroll;
    }
    if (auto* board = FindInParents<BoardAnim>(true)) {
        board->RefreshAdditionalContent(false);
    }
    if (auto* manager = GameManager::Instance()) {
        if (manager->IsInited()) {
            GameInited();
        } else {
            manager->OnGameInited.Add(*this, &LanguagesPanel::GameInited);
            subscribedGame_ = true;
        }
    }
    // If the languages board is already the current one, its show event may have passed before the
    // buttons existed, so the selection mark is set here.
    if (auto* boards = BoardManager::Instance(); boards && boards->CurrentBoardIs(Board::languages)) {
        RefreshView();
    }
}

// Moves each listed language to its place in the order and lets the others slide back. With
// French, German, English and the order English, German, the first pass gives English, French,
// German and the second gives English, German, French.
void LanguagesPanel::OrderLanguages() {
    auto* localization = Core::Localization();
    coreLanguages = localization ? localization->GetAllLanguages() : std::vector<const ILanguage*>{};
    languagesCount = static_cast<int>(coreLanguages.size());
    for (size_t place = 0; place < languageOrder.size(); ++place) {
        const auto found = std::find_if(coreLanguages.begin(), coreLanguages.end(),
                                        [&](const ILanguage* language) { return language->Name() == languageOrder[place]; });
        if (found == coreLanguages.end() || place >= coreLanguages.size()) {
            continue;
        }
        // The pointer is copied out first, because the erase invalidates the iterator it is read
        // through.
        const ILanguage* language = *found;
        coreLanguages.erase(found);
        coreLanguages.insert(coreLanguages.begin() + static_cast<std::ptrdiff_t>(std::min(place, coreLanguages.size())),
                             language);
    }
}

void LanguagesPanel::ApplyStoredLanguage() {
    auto* localization = Core::Localization();
    if (!localization) {
        return;
    }
    if (Engine::Store::HasKey(kSelectedKey)) {
        const std::string stored = Engine::Store::GetString(kSelectedKey);
        const bool configured = std::any_of(coreLanguages.begin(), coreLanguages.end(),
                                            [&](const ILanguage* language) { return language->Name() == stored; });
        // A stored name that no longer is a configured language keeps the active one.
        if (configured) {
            localization->SetActiveLanguage(stored);
        }
    }
    // Reads the name back from the framework instead of trusting the stored one, so the selection
    // mark and the store both follow the language really in use. With no active language the name
    // is empty and nothing is written.
    const ILanguage* active = localization->ActiveLanguage();
    selectedLanguage = active ? active->Name() : std::string();
    if (!selectedLanguage.empty()) {
        Engine::Store::SetString(kSelectedKey, selectedLanguage);
    }
}

// Button i stands for coreLanguages[i]. The template itself serves as button 0 and the others are
// copies placed under the same parent; with no languages it simply stays hidden.
void LanguagesPanel::BuildButtons() {
    buttons.clear();
    if (!originButton) {
        return;
    }
    auto& origin = *originButton;
    for (size_t i = 0; i < coreLanguages.size(); ++i) {
        LanguageButton* button = &origin;
        if (i > 0) {
            button = Engine::SceneObject::Copy(origin.object(), origin.object().Parent()).GetComponent<LanguageButton>();
        }
        button->object().SetActive(true);
        button->Init(coreLanguages[i]->Name(), coreLanguages[i]->TranslatedName());
        button->ClickedAction.Add(*this, &LanguagesPanel::ButtonClicked);
        auto& self = button->object();
        if (self.ChildCount() > 0) {
            if (auto* slide = self.Child(0).GetComponent<GuiRectAnim>()) {
                // The curve is read at the button's index, so later buttons slide at another
                // speed: the default curve gives 0.7 for button 0 and 0.2 for button 10.
                slide->speed = guiSpeedCurve.Evaluate(static_cast<float>(i));
            }
        }
        buttons.emplace_back(*button);
    }
}

// Reached from the game's event or straight from Init when the game was ready before. Only the
// first case has a subscription to give up, which the flag tells apart.
void LanguagesPanel::GameInited() {
    if (auto* manager = GameManager::Instance(); manager && subscribedGame_) {
        manager->OnGameInited.Remove(*this, &LanguagesPanel::GameInited);
        subscribedGame_ = false;
    }
    if (showOnFirstLaunch && !ChoosedLanguageOnLaunch()) {
        // Stored before the board is opened, so the same test in BoardShow already fails if the
        // play menu appears meanwhile, and the offer is made once.
        SetChoosedLanguageOnLaunch(true);
        if (auto* boards = BoardManager::Instance()) {
            boards->ShowBoard(Board::languages);
        }
    }
}

void LanguagesPanel::BoardShow(Board board) {
    if (board == Board::languages) {
        if (ShowSliderOnID != -1) {
            if (scrollRect) {
                // The vertical position runs from 1 at the top to 0 at the bottom. With five
                // languages, the one at index 1 gives 1 - 1/4 = 0.75.
                auto position = scrollRect->NormalizedPosition();
                // With a single language there is nothing to scroll: it stands at the top.
                position.y = languagesCount > 1
                                 ? 1 - static_cast<float>(ShowSliderOnID) / static_cast<float>(languagesCount - 1)
                                 : 1.0f;
                scrollRect->SetNormalizedPosition(position);
            }
            // Used up after one showing, so later visits keep the list where the player left it.
            ShowSliderOnID = -1;
        }
        RefreshView();
    } else if (board == Board::playMenu && showOnFirstLaunch && !ChoosedLanguageOnLaunch()) {
        SetChoosedLanguageOnLaunch(true);
        if (auto* boards = BoardManager::Instance()) {
            boards->ShowAsNextBoard(Board::languages);
        }
    }
}

// Remembers the board last hidden as the one to return to. Boards on the ignore list, such as the
// languages screen itself by default, are no place to go back to, so the menu is stored for them.
void LanguagesPanel::BoardHide(Board board) {
    const bool ignored = std::find(ignoreBoardToHide.begin(), ignoreBoardToHide.end(), board) != ignoreBoardToHide.end();
    boardToHide = ignored ? MenuBoard() : board;
}

void LanguagesPanel::RefreshView() {
    for (const auto& button : buttons) {
        if (button) {
            button->RefreshButton(selectedLanguage);
        }
    }
}

void LanguagesPanel::ButtonClicked(const std::string& language) {
    selectedLanguage = language;
    Engine::Store::SetString(kSelectedKey, language);
    RefreshView();
    // ClickedButtonBack plays the button sound itself, so the sound is played here only when the
    // screen stays open.
    if (backOnClick) {
        ClickedButtonBack();
    } else {
        ScreenSounds::Play(ScreenSounds::Clip::buttonDown);
    }
}

void LanguagesPanel::ClickedButtonBack() {
    ScreenSounds::Play(ScreenSounds::Clip::buttonDown);
    // With nowhere remembered to go back to, the menu is the way out.
    const Board target = boardToHide == Board::none ? MenuBoard() : boardToHide;
    // The target was copied beforehand: if showing it hides this screen, BoardHide rewrites
    // boardToHide during the call.
    if (auto* boards = BoardManager::Instance()) {
        boards->ShowBoard(target);
    }
}

}  // namespace UI::Languages
