// bench: prints one `name value unit` line per figure of the engine and the games.

#include "tools/bench/bench_physics.hpp"
#include "tools/bench/bench_report.hpp"

namespace Bench {
void BenchCore();
void BenchFramework();
void BenchRender();
}

int main() {
    Bench::BenchCore();
    Bench::BenchPhysics();
    Bench::BenchFramework();
    Bench::BenchRender();
    return 0;
}
