/*
 * Declares the sections that choose texts for the console's filter. A subclass supplies a name and
 * the options; the base builds the controls, keeps the chosen texts and raises onChanged, after
 * which a listener reads CurrentFilter. GetOverlayElement has to run before the change handlers,
 * which work on the controls it creates.
 */
#pragma once
// The console page's filter sections: an "Enabled" switch and one switch per option; the text section adds a
// custom text, the colour section a swatch per preset. The option switches are kept in the settings store.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/event.hpp"
#include "framework/tester/contracts.hpp"

namespace Vantorel::TesterGUI::Output {
class ConsoleLineHandlerConfiguration;
}

namespace Vantorel::TesterGUI::Configuration {

// The callbacks of its controls hold a plain this pointer, so a section must live as long as those
// controls can still fire.
class FilterSubFoldout : public Engine::Tracked, public IOverlayElement {
public:
    explicit FilterSubFoldout(IElementFactory& elementFactory) : factory(&elementFactory) {}
    ~FilterSubFoldout() override = default;

    Engine::Event<> onChanged;
    std::shared_ptr<Engine::Elements::Foldout> content;
    bool enabled = false;
    std::shared_ptr<Engine::Elements::Toggle> enableToggle;
    std::vector<std::shared_ptr<Engine::Elements::Toggle>> createdToggles;
    // Not owned; each GetOverlayElement call uses it, so it has to outlive the section.
    IElementFactory* factory;
    // Filled even while the section is off; read it through CurrentFilter, which returns an empty
    // list then.
    std::vector<std::string> currentFilter;
    bool defaultFilterValue = true;

    virtual std::vector<std::string> GetFilterOptions() const = 0;
    virtual std::string Name() const = 0;
    Element* GetOverlayElement() override;
    std::vector<std::string> CurrentFilter() const { return enabled ? currentFilter : std::vector<std::string>{}; }

protected:
    // Overrides must set enabled before onChanged is raised, as CurrentFilter depends on it.
    virtual void OnEnableChanged(bool on);
    virtual void OnOptionChanged(Engine::Elements::Toggle& toggle, const std::string& option, bool on);
    void Include(const std::string& text, bool on);
};

}  // namespace Vantorel::TesterGUI::Configuration

namespace Vantorel::TesterGUI::Output {

class StringFilter : public Configuration::FilterSubFoldout {
public:
    StringFilter(IElementFactory& factory, ConsoleLineHandlerConfiguration* config, std::string title);
    std::vector<std::string> GetFilterOptions() const override;
    // Also part of the storage key of each option, so a new name drops the stored choices.
    std::string Name() const override { return "Preconfigured Filters"; }
    Element* GetOverlayElement() override;

    std::string label;
    ConsoleLineHandlerConfiguration* config;

protected:
    void OnEnableChanged(bool on) override;

private:
    // Null until GetOverlayElement has run.
    std::shared_ptr<Engine::Elements::Toggle> useCustom_;
    std::shared_ptr<Engine::Elements::TextField> field_;
};

class ColorSubFilter : public Configuration::FilterSubFoldout {
public:
    ColorSubFilter(IElementFactory& factory, ConsoleLineHandlerConfiguration* config);
    std::vector<std::string> GetFilterOptions() const override;
    std::string Name() const override { return "Custom colors"; }
    Element* GetOverlayElement() override;

    // May be null; the methods check it before use.
    ConsoleLineHandlerConfiguration* config;

protected:
    void OnEnableChanged(bool on) override;
    void OnOptionChanged(Engine::Elements::Toggle& toggle, const std::string& option, bool on) override;
};

// Has no options, and its own GetOverlayElement makes only the foldout.
class CustomStringSubFilter : public Configuration::FilterSubFoldout {
public:
    CustomStringSubFilter(IElementFactory& factory, ConsoleLineHandlerConfiguration* config)
        : FilterSubFoldout(factory), config(config) {}
    std::vector<std::string> GetFilterOptions() const override { return {}; }
    std::string Name() const override { return "Custom"; }
    Element* GetOverlayElement() override;

    ConsoleLineHandlerConfiguration* config;
};

}  // namespace Vantorel::TesterGUI::Output
