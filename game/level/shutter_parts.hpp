#pragma once
// A large structure of many pieces that the vehicle smashes over several runs: the pieces knocked out stay gone,
// and a bar on the screen shows how much of it is already down.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/color.hpp"
#include "engine/core/curve.hpp"
#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"
#include "engine/scene/component.hpp"
#include "game/presentation/particle_controller.hpp"

namespace Engine {
class Body;
class Collider;
class Image;
class SceneObject;
class Transform;
struct Collision;
}  // namespace Engine
namespace Vantorel::UI {
class Label;
}

class ShutterPart;

/// The scene's one structure of shutter pieces: the speed rule, the sweeps for unsupported pieces and the bar.
class ShutterPartsConfig : public Engine::Component {
public:
    enum class ShutterCollisionState : int32_t {
        disableObject = 0,  ///< A hit piece vanishes.
        enableRigid = 1,    ///< A hit piece falls as a body.
    };

    std::vector<Engine::Ref<ShutterPart>> sceneShutterParts;  ///< Every piece; entries may be empty.
    Engine::Ref<Engine::Image> completionBar;                 ///< Found by the name "CompletionBar" when absent.
    Engine::Ref<Vantorel::UI::Label> completionText;
    bool initialised = false;
    float firstCollisionTime = 0;  ///< Game seconds of the vehicle's first contact.
    bool allowDisable = true;      ///< The fast mode may still apply.
    bool waitForFirstCollision = true;
    float hardDisableMinSpeed = 10;  ///< m/s above which hit pieces vanish.
    Engine::Curve probabilityCurve;  ///< Read only by the tools that lay the structure out.
    int64_t lastUpdateCopletionBarFrameCount = -1;

    static constexpr float kFastModeSlowDown = 0.9f;  ///< Share of horizontal speed kept per fast decision.
    static constexpr float kFirstSweepDelay = 0.1f;   ///< Game seconds after the first contact.
    static constexpr float kSecondSweepDelay = 3;     ///< Game seconds after the first sweep.
    static constexpr float kStartSweepDelay = 1;      ///< Game seconds after the first frame.
    static constexpr int64_t kBarSearchFrames = 15;   ///< Frames between looks for a bar not found yet.

    /// The scene's config, found and initialised on first use; null when the scene has none.
    static ShutterPartsConfig* Instance();
    /// Counts as a decision: in the fast mode it slows the vehicle.
    ShutterCollisionState CurrentState();
    bool HardDisable();
    void ReportFirstCollisionWithPlayerIfNeed();
    void DetectUnsupportedParts(bool allowActivationConnectedParts);
    /// The intact share: standing pieces over the whole list's length.
    float GetCompletionFactor() const;
    /// Asks for the bar to show the pieces down; it is drawn once, after the frame's activations.
    void UpdateCopletionBar();
    void Init();

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnLateFrame() override;
    void OnDestroy() override;

private:
    Engine::Routine StartSequence();
    Engine::Routine SweepSequence();
    void ShowCompletion();

    bool barDirty_ = false;
    static inline Engine::Ref<ShutterPartsConfig> instance_;
};

/// One piece of a shutter structure: kinematic with a trigger until the vehicle hits it or it loses support.
class ShutterPart : public Engine::Component {
public:
    /// A neighbour, and the chance that it falls when this piece is knocked out.
    struct ConnectedShutterParts {
        Engine::Ref<ShutterPart> shutterPart;
        float probabilityFactor = 0;  ///< 0..1.
    };

    bool showTriggerEnterParticles = false;
    ParticleController::Type triggerEnterParticles = ParticleController::Type::destroyParticles;
    bool setParticleColor = false;
    Engine::Color particleColor{1, 1, 1, 1};
    Engine::Ref<Engine::Collider> coll;
    Engine::Ref<Engine::Body> rigid;
    Engine::Ref<Engine::Transform> trans;
    float disableObjectDelay = 0;  ///< Read only by the layout tools.
    bool permanentDisable = true;  ///< Its destruction is stored and outlives the run.
    bool isGrounded = false;       ///< Rests on the ground.
    float connectWithClosePartsAtDistance = 0;  ///< Read only by the layout tools.
    std::vector<ConnectedShutterParts> connectedShutterParts;
    int64_t lastSupportedTestFrameCount = -1;
    bool isSupported = false;

    static constexpr int kDestroyedValue = 1;

    void ActivateShutterPart(bool forceRigid, bool allowActivationConnectedParts);
    /// Grounded, or a chain of standing pieces each at or below the one before leads to a grounded one.
    bool IsSupported();
    bool IsActivated() const;
    bool IsHidden() const;
    std::string GetParentsNameString() const;
    int32_t KeyNumber() const;

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnTriggerEnter(Engine::Collider& other) override;
    void OnCollisionEnter(const Engine::Collision& collision) override;

private:
    void Touched(Engine::SceneObject& other);
    bool IsDynamic() const;
    bool SearchGround(int64_t frame, std::vector<ShutterPart*>& visited);
};

/// Shows a cheap stand-in of the structure until the vehicle comes near, then the breakable one.
class ShutterObjectHelper : public Engine::Component {
public:
    Engine::Ref<Engine::SceneObject> simpleObject;
    Engine::Ref<Engine::SceneObject> shutterObject;
    float switchDistance = 50;  ///< m.
    Engine::Ref<Engine::Transform> trans;

    void HandleGameplayStart();

protected:
    void OnCreate() override;
    void OnFrame() override;
    void OnDestroy() override;
};

/// The gameplay screen's wall progress: its children show only in a level that holds a shutter structure, looked
/// for each time the screen comes up.
class ShutterProgressPanel : public Engine::Component {
protected:
    void OnEnable() override;
    void OnStart() override;

private:
    void ShowForScene();
};

