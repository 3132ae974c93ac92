#pragma once
// The dents a vehicle body can take, made from its shape.

#include <string>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/render/shapes.hpp"
#include "engine/scene/component.hpp"

namespace Engine {
class Mesh;
}

/// Gives the body mesh on its object (a skinned mesh renderer) its shape and one blend shape per dent, so that
/// the damage controller can crush the nose, the flanks or the tail by weight. Meshes of equal shape and dents
/// are made once and shared by every vehicle.
class BodyDents : public Engine::Component {
public:
    /// One way the body caves in.
    struct Dent {
        std::string name;
        Engine::Vec3 direction;  ///< Local side that caves in, pointing out of the body.
        float depth = 0.3f;      ///< Metres the outermost point moves in at full weight.
    };

    Engine::MeshShape shape;
    std::vector<Dent> dents;

protected:
    void OnCreate() override;

private:
    const Engine::Mesh* SharedDentedMesh() const;
};
