// The code only the start runs is let go once it is over, and runs again should anything still need it.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <string>

#include "engine/core/startup_code.hpp"
#include "engine/core/type.hpp"

namespace Late {

struct Crate : Engine::Object {
    int planks = 6;
};

}  // namespace Late

namespace Engine {
namespace {

/// How many of the pages from `from` to `to` this process has mapped in, by its page map.
size_t PagesHeld(uintptr_t from, uintptr_t to) {
    const int map = open("/proc/self/pagemap", O_RDONLY);
    if (map < 0) {
        return SIZE_MAX;
    }
    const auto page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    size_t held = 0;
    for (uintptr_t at = from; at < to; at += page) {
        uint64_t entry = 0;
        if (pread(map, &entry, sizeof entry, static_cast<off_t>(at / page * sizeof entry)) == sizeof entry) {
            held += (entry >> 63) & 1;
        }
    }
    close(map);
    return held;
}

TEST(StartupCode, ItsPagesGoOnceTheStartIsOverAndComeBackWhenItRunsAgain) {
    // Registration ran for every type of the program before the test began: its pages are held now.
    ASSERT_NE(TypeRegistry::Find("Engine.Object"), nullptr);
    const StartupCodeReleased released = ReleaseStartupCode();
    // The loader's relocations and the registration code, at the least; each of a test binary's is over 64 KB.
    ASSERT_GE(released.ranges.size(), 2U);
    size_t pages = 0;
    size_t held = 0;
    for (const auto& [from, to] : released.ranges) {
        pages += (to - from) / static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
        held += PagesHeld(from, to);
    }
    EXPECT_GT(released.bytes, 128U * 1024U);
    EXPECT_GT(pages, 0U);
    EXPECT_LT(held, pages / 10) << held << " of " << pages << " pages still held";

    // A type registered now runs the same code again, from the file.
    static const bool registered = Detail::Define<Late::Crate, NoBase>([](TypeBuilder<Late::Crate>& type) {
        type.Field<&Late::Crate::planks>("planks");
    });
    ASSERT_TRUE(registered);
    const TypeInfo* crate = TypeRegistry::Find("Late.Crate");
    ASSERT_NE(crate, nullptr);
    ASSERT_EQ(crate->AllFields().size(), 1U);
    EXPECT_EQ(crate->AllFields()[0]->Name(), "planks");

    // And letting go again is harmless.
    EXPECT_GT(ReleaseStartupCode().bytes, 0U);
}

}  // namespace
}  // namespace Engine
