#pragma once
// Figures of the 3D physics and the animation: our layer against bare Bullet on a pile, the cost of resting
// kinematic props, and of sampling clips.

namespace Bench {

/// Prints `pile_vs_bare_physics` and the figures around it. Starts the loop on a virtual clock when nothing has.
void BenchPhysics();

}  // namespace Bench
