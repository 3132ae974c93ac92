#include <gmock/gmock.h>

#include "engine/content/resources.hpp"

int main(int argc, char** argv) {
    ::testing::InitGoogleMock(&argc, argv);
    const int result = RUN_ALL_TESTS();
    Engine::Resources::StopParsingAhead();
    return result;
}
