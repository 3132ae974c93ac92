#pragma once
// Tools the developers left in the scenes: a clip browser for animators, a load generator for measuring slow
// phones, a form poster, and empty components that old scenes still name.

#include <string>
#include <vector>

#include "engine/core/object.hpp"
#include "engine/scene/component.hpp"

namespace Engine {
class AnimationPlayer;
class Text;
}  // namespace Engine

/// Plays the clips of its object's animation player one by one: right and left arrows step (wrapping), space
/// replays, and left shift held while a clip starts makes it loop.
class AnimationTest : public Engine::Component {
public:
    Engine::Ref<Engine::Text> text;  ///< Shows the clip's name and index.

protected:
    void OnStart() override;
    void OnFrame() override;

private:
    void PlayCurrent();

    Engine::Ref<Engine::AnimationPlayer> player_;
    std::vector<std::string> names_;
    int current_ = 0;
    bool looping_ = false;
};

/// Burns processor time each frame, to see how the game copes on a slow phone.
class CPULoad : public Engine::Component {
public:
    int loopCount = 3000000;       ///< Random floats drawn a frame.
    float randomizeInPercent = 0;  ///< Above 0, the count varies by up to this share either way.

protected:
    void OnFrame() override;
};

/// Posts a text as the form field "text" to a spreadsheet script. Its public entry was switched off and does
/// nothing.
class TestGoogleDoc : public Engine::Component {
public:
    std::string url;  ///< The script's web address.

    void SendDataToGoogleSheet() {}

private:
    void Post(const std::string& data);
};

namespace Orvant {
class AndroidKeyHashGenerator : public Engine::Component {};
}  // namespace Orvant
class Shortcuts : public Engine::Component {};
class TimeDebug : public Engine::Component {};
