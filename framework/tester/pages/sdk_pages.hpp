#pragma once
// Pages the SDK facade and the other outside services contribute to the tester overlay.

#include <memory>
#include <string>

#include "engine/core/object.hpp"
#include "framework/tester/contracts.hpp"

namespace Vantorel::TesterGUI::Tavisk {

class TaviskAdsTesterGUI : public Engine::Object, public ITesterGUIFoldout {
public:
    static constexpr const char* DefaultPlacementIdentifier = "default";
    std::string Name() const override { return "Advertisements Tavisk"; }
    void FillContent(IElementFactory& factory) override;
};

class FirebaseFoldout : public Engine::Object, public ITesterGUIFoldout {
public:
    std::string Name() const override { return "Firebase"; }
    void FillContent(IElementFactory& factory) override;
};

class ModuleInfoFoldout : public Engine::Object, public ITesterGUIFoldout {
public:
    static constexpr const char* valueTextClass = "valueText";
    std::string Name() const override { return "Core Module Info"; }
    void FillContent(IElementFactory& factory) override;
};

}  // namespace Vantorel::TesterGUI::Tavisk

namespace Vantorel::TesterGUI {

class ApplicationMetadataFoldout : public Engine::Object, public ITesterGUIFoldout {
public:
    std::string Name() const override { return "Application Metadata"; }
    void FillContent(IElementFactory& factory) override;
};

}  // namespace Vantorel::TesterGUI

namespace Vantorel::Facebook {

class FacebookFoldout : public Engine::Object, public Vantorel::TesterGUI::ITesterGUIFoldout {
public:
    std::string Name() const override { return "Facebook"; }
    void FillContent(Vantorel::TesterGUI::IElementFactory& factory) override;

    std::weak_ptr<Vantorel::TesterGUI::Element> initializeFoldout;
    std::weak_ptr<Vantorel::TesterGUI::Element> loginFoldout;
};

/// A login result as the log may show it: every token left out.
std::string LoginResultText(const struct LoginResult& result);

}  // namespace Vantorel::Facebook
