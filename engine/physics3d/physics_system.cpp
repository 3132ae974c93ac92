// Joins the 3D physics to the frame: the solver and the contacts run inside each physics step, interpolated poses
// are shown before the frame is drawn.

#include "engine/core/time.hpp"
#include "engine/physics3d/world.hpp"
#include "engine/scene/loop.hpp"

namespace Engine::Physics3D {

ENGINE_ON_LOAD(LoadStage::CodeLoaded) {
    Frame::AddSystem(FramePhase::PhysicsSolve, "physics3d", [] { World::Get().Step(Time::kPhysicsStep); });
    Frame::AddSystem(FramePhase::PhysicsContacts, "physics3d contacts", [] { World::Get().DeliverContacts(); });
    Frame::AddSystem(FramePhase::Animation, "physics3d poses", [] {
        World& world = World::Get();
        world.Interpolate(float((Time::GameTime() - world.LastStepTime()) / Time::kPhysicsStep));
    });
}

}  // namespace Engine::Physics3D
