// The window, picture and GL libraries, opened at the first call into them rather than linked.
//
// Linked, they are loaded with every program, and with them the display servers', sound servers' and picture
// codecs' libraries that they link in turn (sixty libraries, about 4.7 MB resident from the start), though a run
// without drawing never opens a window, decodes a picture or plays a sound through them. Each function the engine
// calls is defined here under its own name: the first call opens the library and finds the real function, every
// call after goes straight to it. The types come from the libraries' own headers, so a call here cannot differ
// from one the linker would have bound; a function the engine starts to call that is not listed is a link error.

#include <GLES3/gl3.h>
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <dlfcn.h>

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <tuple>

#include "engine/device/display_libraries.hpp"

namespace Engine::DisplayLibraries {
namespace {

struct Library {
    const char* file;
    std::once_flag opened;
    void* handle = nullptr;
    char error[512] = {};  ///< Why it does not load; empty once it has.
};

// Set before any code runs, so that a call from a static initialiser finds them ready.
constinit Library window{"libSDL2-2.0.so.0", {}, nullptr, {}};
constinit Library pictures{"libSDL2_image-2.0.so.0", {}, nullptr, {}};
constinit Library gl{"libGLESv2.so.2", {}, nullptr, {}};

std::atomic<int> opened{0};

/// Null, with the reason kept, when the library does not load; tried once.
void* TryOpen(Library& library) {
    std::call_once(library.opened, [&library] {
        library.handle = dlopen(library.file, RTLD_NOW | RTLD_GLOBAL);
        if (library.handle == nullptr) {
            const char* why = dlerror();
            std::snprintf(library.error, sizeof library.error, "%s does not load: %s", library.file,
                          why ? why : "not found");
            return;
        }
        opened.fetch_add(1);
    });
    return library.handle;
}

/// A call that reaches a library that cannot be had ends the program as the loader would have ended a program
/// linked with it, with one line saying which and why: the call has no way to fail of its own. Drawing asks for
/// all three first (`OpenAll`), so this is left to a sound or a picture read without drawing.
[[noreturn]] void Unavailable(const std::string& why) {
    std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, why.c_str());
    std::fflush(stderr);
    std::_Exit(127);
}

void* Find(Library& library, const char* name) {
    void* handle = TryOpen(library);
    if (handle == nullptr) {
        Unavailable(library.error);
    }
    void* function = dlsym(handle, name);
    if (function == nullptr) {
        Unavailable(std::string(library.file) + " has no " + name);
    }
    return function;
}

template <class Function>
struct Signature;

template <class R, class... A>
struct Signature<R(A...)> {
    using Result = R;
    template <size_t I>
    using Arg = std::tuple_element_t<I, std::tuple<A..., void>>;
    static constexpr size_t kArity = sizeof...(A);
};

}  // namespace

int Opened() {
    return opened.load();
}

bool OpenAll(std::string& why) {
    for (Library* library : {&window, &pictures, &gl}) {
        if (TryOpen(*library) == nullptr) {
            why = library->error;
            return false;
        }
    }
    return true;
}

}  // namespace Engine::DisplayLibraries

// A function of `library` with `arity` parameters, defined under its own name with the types its header declares.
#define VANTOREL_ARG(name, i) Engine::DisplayLibraries::Signature<decltype(name)>::Arg<i>
#define VANTOREL_PARAMS_0(n)
#define VANTOREL_PARAMS_1(n) VANTOREL_ARG(n, 0) a0
#define VANTOREL_PARAMS_2(n) VANTOREL_PARAMS_1(n), VANTOREL_ARG(n, 1) a1
#define VANTOREL_PARAMS_3(n) VANTOREL_PARAMS_2(n), VANTOREL_ARG(n, 2) a2
#define VANTOREL_PARAMS_4(n) VANTOREL_PARAMS_3(n), VANTOREL_ARG(n, 3) a3
#define VANTOREL_PARAMS_5(n) VANTOREL_PARAMS_4(n), VANTOREL_ARG(n, 4) a4
#define VANTOREL_PARAMS_6(n) VANTOREL_PARAMS_5(n), VANTOREL_ARG(n, 5) a5
#define VANTOREL_PARAMS_7(n) VANTOREL_PARAMS_6(n), VANTOREL_ARG(n, 6) a6
#define VANTOREL_PARAMS_8(n) VANTOREL_PARAMS_7(n), VANTOREL_ARG(n, 7) a7
#define VANTOREL_PARAMS_9(n) VANTOREL_PARAMS_8(n), VANTOREL_ARG(n, 8) a8
#define VANTOREL_PARAMS_10(n) VANTOREL_PARAMS_9(n), VANTOREL_ARG(n, 9) a9
#define VANTOREL_ARGS_0
#define VANTOREL_ARGS_1 a0
#define VANTOREL_ARGS_2 VANTOREL_ARGS_1, a1
#define VANTOREL_ARGS_3 VANTOREL_ARGS_2, a2
#define VANTOREL_ARGS_4 VANTOREL_ARGS_3, a3
#define VANTOREL_ARGS_5 VANTOREL_ARGS_4, a4
#define VANTOREL_ARGS_6 VANTOREL_ARGS_5, a5
#define VANTOREL_ARGS_7 VANTOREL_ARGS_6, a6
#define VANTOREL_ARGS_8 VANTOREL_ARGS_7, a7
#define VANTOREL_ARGS_9 VANTOREL_ARGS_8, a8
#define VANTOREL_ARGS_10 VANTOREL_ARGS_9, a9

#define VANTOREL_FORWARD(library, arity, name)                                                                   \
    extern "C" Engine::DisplayLibraries::Signature<decltype(name)>::Result name(VANTOREL_PARAMS_##arity(name)) { \
        using namespace Engine::DisplayLibraries;                                                                \
        static_assert(Signature<decltype(name)>::kArity == arity, #name " takes another number of parameters");  \
        static const auto real = reinterpret_cast<decltype(&name)>(Find(library, #name));                        \
        return real(VANTOREL_ARGS_##arity);                                                                      \
    }

#define WINDOW(arity, name) VANTOREL_FORWARD(window, arity, name)
#define PICTURES(arity, name) VANTOREL_FORWARD(pictures, arity, name)
#define GL(arity, name) VANTOREL_FORWARD(gl, arity, name)

WINDOW(7, SDL_BuildAudioCVT)
WINDOW(1, SDL_ConvertAudio)
WINDOW(3, SDL_ConvertSurfaceFormat)
WINDOW(6, SDL_CreateRGBSurfaceWithFormatFrom)
WINDOW(6, SDL_CreateWindow)
WINDOW(1, SDL_DestroyWindow)
WINDOW(1, SDL_FreeSurface)
WINDOW(1, SDL_FreeWAV)
WINDOW(1, SDL_GL_CreateContext)
WINDOW(1, SDL_GL_DeleteContext)
WINDOW(2, SDL_GL_MakeCurrent)
WINDOW(3, SDL_GL_GetDrawableSize)
WINDOW(2, SDL_GL_SetAttribute)
WINDOW(1, SDL_GL_SetSwapInterval)
WINDOW(1, SDL_GL_SwapWindow)
WINDOW(0, SDL_GetError)
WINDOW(3, SDL_GetWindowSize)
WINDOW(1, SDL_InitSubSystem)
WINDOW(5, SDL_LoadWAV_RW)
WINDOW(1, SDL_LockSurface)
WINDOW(1, SDL_PollEvent)
WINDOW(1, SDL_PushEvent)
WINDOW(2, SDL_RWFromConstMem)
WINDOW(2, SDL_RWFromFile)
WINDOW(2, SDL_RWFromMem)
WINDOW(1, SDL_RWclose)
WINDOW(1, SDL_RWtell)
WINDOW(2, SDL_SetHint)
WINDOW(1, SDL_UnlockSurface)

PICTURES(3, IMG_LoadSizedSVG_RW)
PICTURES(2, IMG_Load_RW)
PICTURES(2, IMG_SavePNG)
PICTURES(3, IMG_SavePNG_RW)

GL(1, glActiveTexture)
GL(2, glAttachShader)
GL(2, glBindBuffer)
GL(2, glBindFramebuffer)
GL(2, glBindRenderbuffer)
GL(2, glBindTexture)
GL(1, glBindVertexArray)
GL(4, glBlendFuncSeparate)
GL(10, glBlitFramebuffer)
GL(4, glBufferData)
GL(1, glCheckFramebufferStatus)
GL(1, glClear)
GL(4, glClearColor)
GL(3, glClientWaitSync)
GL(1, glCompileShader)
GL(0, glCreateProgram)
GL(1, glCreateShader)
GL(1, glCullFace)
GL(2, glDeleteBuffers)
GL(2, glDeleteFramebuffers)
GL(1, glDeleteProgram)
GL(2, glDeleteRenderbuffers)
GL(1, glDeleteShader)
GL(1, glDeleteSync)
GL(2, glDeleteTextures)
GL(2, glDeleteVertexArrays)
GL(1, glDepthFunc)
GL(1, glDepthMask)
GL(1, glDisable)
GL(3, glDrawArrays)
GL(2, glDrawBuffers)
GL(5, glDrawElementsInstanced)
GL(1, glEnable)
GL(1, glEnableVertexAttribArray)
GL(2, glFenceSync)
GL(0, glFinish)
GL(0, glFlush)
GL(4, glFramebufferRenderbuffer)
GL(5, glFramebufferTexture2D)
GL(1, glFrontFace)
GL(2, glGenBuffers)
GL(2, glGenFramebuffers)
GL(2, glGenRenderbuffers)
GL(2, glGenTextures)
GL(2, glGenVertexArrays)
GL(4, glGetProgramInfoLog)
GL(3, glGetProgramiv)
GL(4, glGetShaderInfoLog)
GL(3, glGetShaderiv)
GL(2, glGetUniformLocation)
GL(1, glLinkProgram)
GL(2, glPixelStorei)
GL(2, glPolygonOffset)
GL(7, glReadPixels)
GL(4, glRenderbufferStorage)
GL(4, glScissor)
GL(4, glShaderSource)
GL(9, glTexImage2D)
GL(3, glTexParameteri)
GL(9, glTexSubImage2D)
GL(2, glUniform1f)
GL(2, glUniform1i)
GL(3, glUniform2f)
GL(4, glUniform3f)
GL(5, glUniform4f)
GL(3, glUniform4fv)
GL(4, glUniformMatrix4fv)
GL(1, glUseProgram)
GL(2, glVertexAttribDivisor)
GL(6, glVertexAttribPointer)
GL(4, glViewport)
