#include <gmock/gmock.h>

#include "engine/content/resources.hpp"

int main(int argc, char** argv) {
    // A test that reads content ahead may end while the workers still parse: they stop before the process exits.
    const Engine::Resources::ReadingAhead readingAhead;
    ::testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
