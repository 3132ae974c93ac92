#pragma once
// The overlay's own pages: facts about the build and device, cleaning up, tunable values of the scene, and time.

#include <memory>
#include <string>

#include "engine/core/object.hpp"
#include "framework/tester/contracts.hpp"

namespace Vantorel::TesterGUI {

class BasicAppInfoFoldout : public Engine::Object, public ITesterGUIFoldout {
public:
    std::string Name() const override { return "Basic App Info"; }
    void FillContent(IElementFactory& factory) override;
};

class CleanupFoldout : public Engine::Object, public ITesterGUIFoldout {
public:
    std::string Name() const override { return "Cleanup"; }
    void FillContent(IElementFactory& factory) override;

    /// Empties the app's persistent-data folder: refuses an empty path or one outside the app's data folder,
    /// never follows a link, keeps the settings store's own files (the store is open) and leaves the folder in
    /// place, empty. Returns how many entries went.
    static size_t ClearPersistentData(const std::string& folder);
};

class CustomParameters : public Engine::Object, public ITesterGUIFoldout {
public:
    std::string Name() const override { return "Custom Params"; }
    void FillContent(IElementFactory& factory) override;
};

class TimeFoldout : public Engine::Object, public ITesterGUIFoldout {
public:
    std::string Name() const override { return "Time"; }
    void FillContent(IElementFactory& factory) override;

    std::weak_ptr<Engine::Elements::Slider> slider;
    std::weak_ptr<Engine::Elements::Slider> slider2;

private:
    void SetTime(float t);
    void SetFrameRate(int t);
};

}  // namespace Vantorel::TesterGUI
