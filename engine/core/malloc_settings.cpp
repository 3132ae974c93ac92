// The C library's allocator, set up for this process before main() and before any thread starts.
//
// Every thread that allocates gets an allocator arena of its own by default, up to eight a core: the content
// parsers, the HTTP workers, the settings writer, the font finder and the loopback server each reserve one, and
// keep the pages they touched and let go of, since an arena other than the main one gives memory back only from
// its top. The threads beside the main one allocate little apart from the parsers' content, so they share one
// arena, and the main thread keeps its own.

#include <malloc.h>

namespace Engine {
namespace {

constexpr int kArenas = 2;  ///< The main thread's and one for every other thread.

[[maybe_unused]] const bool arenasSet = [] {
#if defined(__GLIBC__)
    mallopt(M_ARENA_MAX, kArenas);
#endif
    return true;
}();

}  // namespace
}  // namespace Engine
