#include <gmock/gmock.h>

#include "engine/content/resources.hpp"
#include "tests/support/process_reset.hpp"

int main(int argc, char** argv) {
    // A test that reads content ahead may end while the workers still parse: they stop before the process exits.
    const Engine::Resources::ReadingAhead readingAhead;
    ::testing::InitGoogleMock(&argc, argv);
    Engine::Testing::InstallProcessReset();
    return RUN_ALL_TESTS();
}
