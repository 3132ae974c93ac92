#pragma once
// Components that write down every hook they meet, as "<name>.<hook>", in one shared journal.

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/component.hpp"
#include "tests/support/process_reset.hpp"

namespace SceneTests {

inline std::vector<std::string>& Journal() {
    static std::vector<std::string> journal;
    return journal;
}
/// Each test's journal starts empty: what the unloads after the last test wrote down is not this test's.
inline const bool journalResets =
    Engine::Testing::AfterEachTest(Engine::Testing::ResetLayer::Helper, [] { Journal().clear(); });

/// Position of `entry` in the journal, or -1.
inline int JournalIndex(const std::string& entry) {
    const auto& journal = Journal();
    const auto found = std::find(journal.begin(), journal.end(), entry);
    return found == journal.end() ? -1 : static_cast<int>(found - journal.begin());
}

inline int JournalCount(const std::string& entry) {
    const auto& journal = Journal();
    return static_cast<int>(std::count(journal.begin(), journal.end(), entry));
}

/// Writes down the hooks that are not per frame. `react` runs inside the hook named `reactIn`.
class Recorder : public Engine::Component {
public:
    using React = std::function<void(Recorder&)>;
    explicit Recorder(std::string label = "R", std::string reactIn = {}, React react = {})
        : label(std::move(label)), reactIn(std::move(reactIn)), react(std::move(react)) {}

    std::string label;
    std::string reactIn;
    React react;

protected:
    void Note(const char* hook) {
        Journal().push_back(label + "." + hook);
        if (react && reactIn == hook) {
            react(*this);
        }
    }
    void OnCreate() override { Note("OnCreate"); }
    void OnEnable() override { Note("OnEnable"); }
    void OnStart() override { Note("OnStart"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void OnPause(bool paused) override { Note(paused ? "OnPause(true)" : "OnPause(false)"); }
    void OnFocus(bool focused) override { Note(focused ? "OnFocus(true)" : "OnFocus(false)"); }
    void OnQuit() override { Note("OnQuit"); }
};

/// A recorder that also writes down its per-frame hooks.
class Ticker : public Recorder {
public:
    using Recorder::Recorder;

protected:
    void OnPhysicsStep() override { Note("OnPhysicsStep"); }
    void OnFrame() override { Note("OnFrame"); }
    void OnLateFrame() override { Note("OnLateFrame"); }
};

inline Ticker& AddTicker(Engine::SceneObject& object, std::string label, std::string reactIn = {},
                         Recorder::React react = {}) {
    return object.AddComponent<Ticker>(std::move(label), std::move(reactIn), std::move(react));
}

inline Recorder& AddRecorder(Engine::SceneObject& object, std::string label, std::string reactIn = {},
                             Recorder::React react = {}) {
    return object.AddComponent<Recorder>(std::move(label), std::move(reactIn), std::move(react));
}

/// The hooks that `label` met, in order. Physics steps come at a rate of their own; leave them out unless asked.
inline std::vector<std::string> JournalOf(const std::string& label, bool withSteps = false) {
    std::vector<std::string> entries;
    for (const auto& entry : Journal()) {
        if (entry.starts_with(label + ".") && (withSteps || !entry.ends_with(".OnPhysicsStep"))) {
            entries.push_back(entry.substr(label.size() + 1));
        }
    }
    return entries;
}

}  // namespace SceneTests
