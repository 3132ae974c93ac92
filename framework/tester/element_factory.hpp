/*
 * Declares a factory whose Get methods return unattached elements and whose Add methods append to
 * one shared content element. Append is the common path of the Add methods: it passes the element
 * to the virtual Add and returns a typed reference. The page variant starts from the same base,
 * then replaces the content with a section and points the log at it.
 */
#pragma once
// Builds the controls of the overlay's pages with the overlay's style classes; the stored forms keep their
// values in the settings store. A page factory appends into the page's own section and writes its result lines
// there.

#include <memory>
#include <string>

#include "framework/tester/contracts.hpp"

namespace Vantorel::TesterGUI {

// A declaration is enough here, because only a pointer to the service appears in this header.
class TesterGUIService;

// Holds its content by shared ownership, so the element may outlive the factory, as the handlers
// of its controls do.
class ElementFactory : public IElementFactory {
public:
    ElementFactory();
    explicit ElementFactory(std::string name);
    explicit ElementFactory(std::shared_ptr<Element> content);

    Engine::Elements::Button& AddButton(const std::string& label, std::function<void()> callback) override;
    Engine::Elements::Foldout& AddSubFoldout(const std::string& name) override;
    Engine::Elements::Label& AddLabel(const std::string& label) override;
    Engine::Elements::Slider& AddSlider(const std::string& label) override;
    Element& AddCopiableValue(const std::string& label, const std::optional<std::string>& value) override;
    Element& AddValueLabel(const std::string& label, const std::optional<std::string>& value, bool copyable) override;
    // Not part of the interface, so it is reachable only through this class. It forwards with
    // copyable set to false.
    Element& AddValueLabel(const std::string& label, const std::optional<std::string>& value);
    Engine::Elements::Foldout& AddConfirmation(const std::string& foldoutName, std::function<void()> confirmed) override;
    Engine::Elements::Toggle& AddToggle(const std::string& label, std::function<void(bool)> callback,
                                        bool defaultValue) override;
    std::shared_ptr<Engine::Elements::Button> GetButton(const std::string& label,
                                                        std::function<void()> callback) override;
    std::shared_ptr<Engine::Elements::Slider> GetSlider(const std::string& label) override;
    std::shared_ptr<Engine::Elements::Slider> GetSlider(const std::string& label, float lowValue, float highValue,
                                                        float currentValue) override;
    std::shared_ptr<Engine::Elements::Slider> GetSlider(const std::string& label, float defaultValue,
                                                        std::function<void(float)> callback) override;
    std::shared_ptr<Engine::Elements::Slider> GetSlider(const std::string& label, const std::string& prefKey,
                                                        float defaultValue, std::function<void(float)> callback) override;
    std::shared_ptr<Engine::Elements::Foldout> GetSubFoldout(const std::string& name) override;
    std::shared_ptr<Engine::Elements::Label> GetLabel(const std::string& label) override;
    std::shared_ptr<Engine::Elements::Toggle> GetToggle(const std::string& label, std::function<void(bool)> callback,
                                                        bool defaultValue) override;
    std::shared_ptr<Engine::Elements::Toggle> GetToggle(const std::string& label, const std::string& prefKey,
                                                        std::function<void(bool)> callback, bool defaultValue) override;
    Engine::Elements::Foldout& AddOnOffToggle(const std::string& foldoutName, bool defaultValue,
                                              std::function<void()> onAction, std::function<void()> offAction) override;
    // Takes the place of neither form above: its text is the whole line, with no value beside it.
    Engine::Elements::Label& AddValueLabel(const std::string& name) override;
    std::shared_ptr<Element> GetCopiableValue(const std::string& label,
                                              const std::optional<std::string>& value) override;
    std::shared_ptr<Element> GetValueLabel(const std::string& label, const std::optional<std::string>& value,
                                           bool copyable) override;
    std::shared_ptr<Engine::Elements::Foldout> GetConfirmation(const std::string& foldoutName,
                                                               std::function<void()> confirmed) override;
    // A borrowed pointer, valid while someone holds the content; SharedContent gives a share in it
    // instead.
    Element* Content() const override { return content_.get(); }
    std::shared_ptr<Element> SharedContent() const { return content_; }
    void Clear() override;
    void Add(std::shared_ptr<Element> element) override;
    void LogResult(const std::string& message) override;

    /// The overlay service, looked up at each use so that a restart of the framework never leaves a stale one.
    static TesterGUIService* Service();

protected:
    // Keeps the concrete type that Add loses, so callers can go on configuring a Button or Slider.
    // The reference is taken before the move empties the pointer, and it stays valid for as long
    // as the content holds the element.
    template <class T>
    T& Append(std::shared_ptr<T> element) {
        T& result = *element;
        Add(std::move(element));
        return result;
    }

    // The element that Add appends to and Clear empties; null makes both do nothing.
    std::shared_ptr<Element> content_;
    // Weak, so that logging never keeps a page's section alive. Left empty by the constructors of
    // ElementFactory; FoldoutFactory sets it.
    std::weak_ptr<Element> logTarget_;
    // The section title of a page and the prefix of its console lines.
    std::string label_;
};

/// The factory of one page: a collapsed section titled with the page's name.
class FoldoutFactory : public ElementFactory {
public:
    // Reads the page's name once and keeps no reference to the page.
    explicit FoldoutFactory(const ITesterGUIFoldout& page);
    /// The section; null when the content is no section.
    Engine::Elements::Foldout* foldout() const;

protected:
    // Makes a new collapsed section at every call and does not touch content_; the constructor
    // stores the result.
    std::shared_ptr<Engine::Elements::Foldout> GetToolFoldout() const;
};

}  // namespace Vantorel::TesterGUI
