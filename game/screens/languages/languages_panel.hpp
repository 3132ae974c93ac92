#pragma once
// The languages screen: one button per configured language, in the language's own name. A tap switches the game's
// language at once, remembers the choice and returns to the screen the player came from. The screen can also be
// offered once, on the first launch, right after the play menu.

#include <string>
#include <vector>

#include "engine/core/curve.hpp"
#include "engine/core/event.hpp"
#include "engine/core/object.hpp"
#include "engine/scene/component.hpp"
#include "game/flow/scene_singleton.hpp"
#include "game/screens/board_manager.hpp"

namespace Engine {
class Button;
class ScrollRect;
class Text;
class SceneObject;
}  // namespace Engine
namespace Vantorel::Localization {
class ILanguage;
}

namespace UI::Languages {

/// One language on the languages screen.
class LanguageButton : public Engine::Component {
public:
    Engine::Event<const std::string&> ClickedAction;  ///< The language's name.
    Engine::Ref<Engine::Button> button;               ///< The one on the same object when not set.
    Engine::Ref<Engine::SceneObject> toggle;          ///< Shown on the selected language.
    Engine::Ref<Engine::Text> title;                  ///< May be a localized label.
    bool toUpper = true;
    bool selectedState = false;

    const std::string& LanguageName() const { return languageName_; }
    void Init(const std::string& name, const std::string& translatedName);
    void Clicked();
    void RefreshButton(const std::string& selected);

protected:
    void OnDestroy() override;

private:
    std::string languageName_;
};

/// Builds the language buttons once the framework is up and switches the game's language.
class LanguagesPanel : public SceneSingleton<LanguagesPanel> {
public:
    // Kept until the app quits; they survive the reload of "Main".
    static inline int ShowSliderOnID = -1;     ///< The button to scroll to at the next showing; -1 none.
    static inline bool itsFirstLaunch = true;  ///< Until the first set-up since the app started.
    static inline std::vector<const Vantorel::Localization::ILanguage*> coreLanguages;  ///< In button order.
    static inline int languagesCount = 0;
    static inline std::string selectedLanguage;

    Engine::Curve guiSpeedCurve = Engine::Curve::EaseInOut(0, 0.7f, 10, 0.2f);  ///< Slide speed by button.
    Engine::Ref<LanguageButton> originButton;  ///< The template; it becomes button 0.
    bool backOnClick = true;
    bool showOnFirstLaunch = false;
    std::vector<std::string> languageOrder{"English"};  ///< Put first, in this order.
    std::vector<Engine::Ref<LanguageButton>> buttons;
    BoardManager::Board boardToHide = BoardManager::Board::none;  ///< The screen to return to.
    Engine::Ref<Engine::ScrollRect> scrollRect;
    std::vector<BoardManager::Board> ignoreBoardToHide{
        BoardManager::Board::none,    BoardManager::Board::offlineEarnings, BoardManager::Board::rateMe,
        BoardManager::Board::waitForPM, BoardManager::Board::coinsStore,   BoardManager::Board::languages};

    /// 1 once the screen was offered at launch; stored "ChoosedLanguageOnLaunch".
    static bool ChoosedLanguageOnLaunch();
    static void SetChoosedLanguageOnLaunch(bool offered);

    void Init();
    void GameInited();
    void RefreshView();
    void BoardShow(BoardManager::Board board);
    void BoardHide(BoardManager::Board board);
    void ButtonClicked(const std::string& language);
    void ClickedButtonBack();

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    void OrderLanguages();
    void ApplyStoredLanguage();
    void BuildButtons();
    bool subscribedCore_ = false;
    bool subscribedGame_ = false;
    bool subscribedBoards_ = false;
};

}  // namespace UI::Languages
