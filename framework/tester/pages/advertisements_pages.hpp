#pragma once
// Pages the advertising modules contribute to the tester overlay: every ad unit driven by hand, the mediation
// SDK's checks and the attribution's user id.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/object.hpp"
#include "framework/tester/contracts.hpp"

namespace Vantorel::Advertisements::TesterGUI {

class AdvertisementsFoldout;

/// The controls of one ad unit.
class IAdUnitTesterElement {
public:
    virtual ~IAdUnitTesterElement() = default;
    virtual Vantorel::TesterGUI::Element* GetOverlayElement() = 0;
};

/// One tester per ad result type; made once per page object, so each controller event is reported once.
template <class T>
class TesterGUIAdUnitTester : public Engine::Tracked, public IAdUnitTesterElement {
public:
    static constexpr const char* placement = "default";
    TesterGUIAdUnitTester(AdvertisementsFoldout& page, std::string name);
    Vantorel::TesterGUI::Element* GetOverlayElement() override;

    std::string nameString;

private:
    void LogEvent(const std::string& text);
    void LogCall(const std::string& text, bool toEngineLog);
    Vantorel::TesterGUI::IElementFactory* factory() const;

    std::shared_ptr<Engine::Elements::Foldout> foldout_;
    AdvertisementsFoldout* source_;
};

class AdvertisementsFoldout : public Engine::Object, public Vantorel::TesterGUI::ITesterGUIFoldout {
public:
    std::string Name() const override { return "Advertisements Tester"; }
    void FillContent(Vantorel::TesterGUI::IElementFactory& factory) override;

    Vantorel::TesterGUI::IElementFactory* factory = nullptr;
    /// The section the latest filling built; lines go there only while it is shown.
    std::weak_ptr<Vantorel::TesterGUI::Element> section;
    std::vector<std::unique_ptr<IAdUnitTesterElement>> subElements;

private:
    void AfterCoreInit();
};

}  // namespace Vantorel::Advertisements::TesterGUI

namespace Vantorel::Advertisements::LevelPlay {

class LevelPlayFoldout : public Engine::Object, public Vantorel::TesterGUI::ITesterGUIFoldout {
public:
    std::string Name() const override { return "LevelPlay"; }
    void FillContent(Vantorel::TesterGUI::IElementFactory& factory) override;
};

}  // namespace Vantorel::Advertisements::LevelPlay

namespace Vantorel::Advertisements::UserJourney {

class UserJourneyFoldout : public Engine::Object, public Vantorel::TesterGUI::ITesterGUIFoldout {
public:
    std::string Name() const override { return "User Journey"; }
    void FillContent(Vantorel::TesterGUI::IElementFactory& factory) override;
};

}  // namespace Vantorel::Advertisements::UserJourney
