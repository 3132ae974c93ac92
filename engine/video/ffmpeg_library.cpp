#include "engine/video/ffmpeg_library.hpp"

#include <dlfcn.h>

#include <atomic>
#include <mutex>

namespace Engine::Video {
namespace {

#define ENGINE_STRINGIFY_MAJOR(major) #major
#define ENGINE_LIBRARY_NAME(stem, major) "lib" stem ".so." ENGINE_STRINGIFY_MAJOR(major)

// The versions the code was built against, the ones that need others first.
constexpr const char* kLibraries[] = {
    ENGINE_LIBRARY_NAME("avutil", LIBAVUTIL_VERSION_MAJOR),
    ENGINE_LIBRARY_NAME("swresample", LIBSWRESAMPLE_VERSION_MAJOR),
    ENGINE_LIBRARY_NAME("swscale", LIBSWSCALE_VERSION_MAJOR),
    ENGINE_LIBRARY_NAME("avcodec", LIBAVCODEC_VERSION_MAJOR),
    ENGINE_LIBRARY_NAME("avformat", LIBAVFORMAT_VERSION_MAJOR),
};

Ffmpeg functions;
std::string failure;
std::atomic<bool> loaded{false};
std::once_flag once;

void Load() {
    void* handles[std::size(kLibraries)] = {};
    for (size_t i = 0; i < std::size(kLibraries); ++i) {
        handles[i] = dlopen(kLibraries[i], RTLD_NOW | RTLD_LOCAL);
        if (handles[i] == nullptr) {
            const char* why = dlerror();
            failure = std::string("FFmpeg's libraries could not be loaded: ") + (why ? why : kLibraries[i]);
            return;
        }
    }
    // Each function is looked up in every library, so that none has to be told where it lives.
    const auto find = [&](const char* name) -> void* {
        for (void* handle : handles) {
            if (void* found = dlsym(handle, name)) {
                return found;
            }
        }
        failure = std::string("FFmpeg's function ") + name + " is missing";
        return nullptr;
    };
#define ENGINE_FFMPEG_FIND(name)                                       \
    functions.name = reinterpret_cast<decltype(&::name)>(find(#name)); \
    if (functions.name == nullptr) {                                   \
        return;                                                        \
    }
    ENGINE_FFMPEG_FUNCTIONS(ENGINE_FFMPEG_FIND)
#undef ENGINE_FFMPEG_FIND
    // The libraries stay loaded for the rest of the process: what they made may be let go at its very end.
    loaded = true;
}

}  // namespace

bool LoadFfmpeg(std::string& error) {
    std::call_once(once, Load);
    if (!loaded) {
        error = failure;
    }
    return loaded;
}

bool FfmpegLoaded() {
    return loaded;
}

const Ffmpeg& Av() {
    return functions;
}

}  // namespace Engine::Video
