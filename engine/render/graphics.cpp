/*
 * Holds one SDL window and its GL context in a single shared state that opening, presenting, pixel
 * readback and the readiness check use. A first Open loads the display libraries, starts SDL
 * video, then makes the window and the context in that order; a failure on the way goes through
 * Fail, which leaves nothing half open. Once a frame is drawn, Present swaps it onto the screen,
 * and ReadFrame copies it back for the PNG writer. The PNG functions work on plain pixels and need
 * no window, while building a program needs the context to be current.
 */
#include "engine/render/graphics.hpp"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cstring>

#include "engine/core/console.hpp"
#include "engine/device/display_libraries.hpp"
#include "engine/render/gl.hpp"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
// The software GL driver and the desktop libraries under the window keep a few allocations they never free; they
// are theirs, not ours.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:swrast_dri.so\nleak:libgallium\nleak:libEGL_mesa.so\nleak:libGLX_mesa.so\nleak:libdbus-1.so\n"
           "leak:libX11.so\nleak:libxcb.so\n";
}
#endif
#endif

namespace Engine {

namespace {
// A non-null context is what counts as open. The width and height are drawable pixels, which on a
// high-density display can exceed the window's own size.
struct Window {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    int width = 0;
    int height = 0;
    std::string error;
};

Window& State() {
    static Window state;
    return state;
}

// Takes down whatever exists so far, the context before the window it draws to. It returns false
// so that Open can report and leave in one statement; the caller's message, with SDL's error text
// in it, is built before the teardown can overwrite that text.
bool Fail(std::string message) {
    auto& state = State();
    state.error = std::move(message);
    if (state.context) {
        SDL_GL_DeleteContext(state.context);
        state.context = nullptr;
    }
    if (state.window) {
        SDL_DestroyWindow(state.window);
        state.window = nullptr;
    }
    return false;
}
Uint32 WindowFlags(const WindowOptions& options) {
    return SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI |
           (options.visible ? SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE : SDL_WINDOW_HIDDEN);
}

}  // namespace

bool Graphics::Open(const WindowOptions& options) {
    auto& state = State();
    if (state.context) {
        // Open already at another size: a window of the size asked for takes the context over, and what the
        // context holds (textures, buffers, programs) stays. A window drawn off the screen cannot be resized.
        int width = 0;
        int height = 0;
        // Asks for the window's size in the units of the options; the stored width and height are
        // drawable pixels and could differ from the options even when nothing changed.
        SDL_GetWindowSize(state.window, &width, &height);
        if (width == options.width && height == options.height) {
            return true;
        }
        // The new window is made while the old one still exists, so a failure leaves something to
        // go back to.
        SDL_Window* window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                              options.width, options.height, WindowFlags(options));
        if (!window || SDL_GL_MakeCurrent(window, state.context) != 0) {
            if (window) {
                SDL_DestroyWindow(window);
            }
            // Gives the context back to the old window: Open returns false here, yet the graphics
            // stay open at the old size.
            SDL_GL_MakeCurrent(state.window, state.context);
            state.error = std::string("no window of the size asked for: ") + SDL_GetError();
            return false;
        }
        // The old window may go only now that the context is current on the new one.
        SDL_DestroyWindow(state.window);
        state.window = window;
        // Has to follow the change of window, because Resized measures the window held in the
        // state.
        Resized(options.width, options.height);
        glViewport(0, 0, state.width, state.height);
        return true;
    }
    // Drawing needs all three libraries; one that does not load is said here, before anything is drawn.
    if (std::string missing; !DisplayLibraries::OpenAll(missing)) {
        return Fail(missing);
    }
    // The window would otherwise turn SIGTERM and SIGINT into a quit event, which only a program that reads the
    // window's events hears; the programs catch the signals themselves (Termination).
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        return Fail(std::string("no display: ") + SDL_GetError());
    }
    // SDL reads these attributes when it creates the window and the context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    state.window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                    options.width, options.height, WindowFlags(options));
    if (!state.window) {
        return Fail(std::string("no window: ") + SDL_GetError());
    }
    state.context = SDL_GL_CreateContext(state.window);
    if (!state.context) {
        return Fail(std::string("no OpenGL ES 3.0 context: ") + SDL_GetError());
    }
    SDL_GL_SetSwapInterval(0);  // The loop keeps its own pace.
    SDL_GL_GetDrawableSize(state.window, &state.width, &state.height);
    // Without a usable drawable size, the size asked for stands in, so the viewport is never empty
    // for positive options.
    if (state.width <= 0 || state.height <= 0) {
        state.width = options.width;
        state.height = options.height;
    }
    // Drops the message of an earlier attempt that failed.
    state.error.clear();
    glViewport(0, 0, state.width, state.height);
    return true;
}

void Graphics::Close() {
    auto& state = State();
    // The teardown is the same as after a failure; the empty message also clears the last error.
    Fail("");
    state.width = state.height = 0;
}

bool Graphics::IsOpen() {
    return State().context != nullptr;
}
const std::string& Graphics::Error() {
    return State().error;
}
int Graphics::Width() {
    return State().width;
}
int Graphics::Height() {
    return State().height;
}

// The arguments count only while there is no window. Otherwise the drawable size replaces them: on
// a display of scale 2, a window 540 wide may be stored as 1080. The GL viewport is left to the
// caller.
void Graphics::Resized(int width, int height) {
    auto& state = State();
    if (state.window) {
        SDL_GL_GetDrawableSize(state.window, &width, &height);
    }
    state.width = width;
    state.height = height;
}

void Graphics::Present() {
    if (State().window) {
        SDL_GL_SwapWindow(State().window);
    }
}

void* Graphics::NativeWindow() {
    return State().window;
}

// Reads the back buffer, so it belongs after the drawing and before Present, as a swap leaves that
// buffer's contents undefined. When closed, it sets both sizes to 0 and returns no pixels.
std::vector<Color32> Graphics::ReadFrame(int& width, int& height) {
    width = Width();
    height = Height();
    std::vector<Color32> pixels;
    if (!IsOpen() || width <= 0 || height <= 0) {
        width = height = 0;
        return pixels;
    }
    pixels.resize(static_cast<size_t>(width) * height);
    // A render texture may be bound; framebuffer 0 is the window's own. It stays bound afterwards.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // GL reads from the bottom row up.
    for (int y = 0; y < height / 2; ++y) {
        // Swaps each row with its mirror row. With a height of 5, rows 0 and 4 change places, then
        // 1 and 3, and row 2 stays.
        std::swap_ranges(pixels.begin() + y * width, pixels.begin() + (y + 1) * width,
                         pixels.begin() + (height - 1 - y) * width);
    }
    return pixels;
}

bool Graphics::SaveFramePng(const std::string& path) {
    int width = 0;
    int height = 0;
    const auto pixels = ReadFrame(width, height);
    return !pixels.empty() && WritePng(path, pixels.data(), width, height);
}

namespace {
// The surface borrows the pixels without copying them, so they must outlive it, and freeing it
// leaves them alone. ABGR8888 names a packed 32-bit value, which on a little-endian machine lies
// in memory as R, G, B, A.
SDL_Surface* WrapPixels(const Color32* pixels, int width, int height) {
    return SDL_CreateRGBSurfaceWithFormatFrom(const_cast<Color32*>(pixels), width, height, 32, width * 4,
                                              SDL_PIXELFORMAT_ABGR8888);
}
}  // namespace

bool WritePng(const std::string& path, const Color32* pixels, int width, int height) {
    SDL_Surface* surface = WrapPixels(pixels, width, height);
    if (!surface) {
        return false;
    }
    const bool ok = IMG_SavePNG(surface, path.c_str()) == 0;
    SDL_FreeSurface(surface);
    if (!ok) {
        Console::Error("Could not write the picture {}: {}", path, IMG_GetError());
    }
    return ok;
}

std::vector<uint8_t> EncodePng(const Color32* pixels, int width, int height) {
    std::vector<uint8_t> bytes;
    SDL_Surface* surface = WrapPixels(pixels, width, height);
    if (!surface) {
        return bytes;
    }
    // Stored (incompressible) rows cost one filter byte each, plus the container's framing.
    std::vector<uint8_t> buffer(static_cast<size_t>(width) * height * 4 + height + 65536);
    // The memory stream cannot grow, so the buffer must hold the worst case from the start: 540 by
    // 960 pixels give 2073600 + 960 + 65536 = 2140096 bytes.
    SDL_RWops* stream = SDL_RWFromMem(buffer.data(), static_cast<int>(buffer.size()));
    // The 0 keeps the stream open after saving, since its position is read next as the length of
    // the PNG.
    if (stream && IMG_SavePNG_RW(surface, stream, 0) == 0) {
        const Sint64 size = SDL_RWtell(stream);
        if (size > 0) {
            bytes.assign(buffer.begin(), buffer.begin() + size);
        }
    }
    if (stream) {
        SDL_RWclose(stream);
    }
    SDL_FreeSurface(surface);
    return bytes;
}

namespace Gl {

bool Ready() {
    return Graphics::IsOpen();
}

namespace {
// Returns 0 on failure, a number GL never gives to a real shader.
GLuint Compile(GLenum kind, const std::string& source, const std::string& name) {
    const GLuint shader = glCreateShader(kind);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        Console::Error("The {} shader of {} does not compile: {}", kind == GL_VERTEX_SHADER ? "vertex" : "fragment",
                       name, log);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}
}  // namespace

GLuint BuildProgram(const std::string& vertex, const std::string& fragment, const std::string& name) {
    const GLuint vs = Compile(GL_VERTEX_SHADER, vertex, name);
    // Both shaders are compiled before either result is checked, so one run logs the errors of
    // both.
    const GLuint fs = Compile(GL_FRAGMENT_SHADER, fragment, name);
    if (!vs || !fs) {
        return 0;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // Attached shaders are only marked for deletion here; GL frees them when the program itself
    // goes.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        Console::Error("The program {} does not link: {}", name, log);
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

}  // namespace Gl
}  // namespace Engine
