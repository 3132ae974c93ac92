// Between two tests of a binary that links the desktop stand-ins: their settings (data folder, late delay, log
// sizes) as a fresh process has them.

#include "standins/common/stand_in.hpp"
#include "tests/support/process_reset.hpp"

namespace {

[[maybe_unused]] const bool registered =
    Engine::Testing::AfterEachTest(Engine::Testing::ResetLayer::Helper, [] { StandIns::Settings::Reset(); });

}  // namespace
