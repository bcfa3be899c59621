#include "d3d9/unfit_driver.h"

#include <iostream>
#include <mutex>

#include <SDL.h>
#include <epoxy/gl.h>

#include "kernel/exit_status.h"
#include "sdl/gl_context.h"

namespace platform::d3d9 {
namespace {

constexpr const char* kNeeds = "OpenGL 3.3 core with GL_ARB_clip_control (or OpenGL 4.5)";

std::string GlString(GLenum name) {
    const auto* text = reinterpret_cast<const char*>(glGetString(name));
    return text ? text : "?";
}

std::string CurrentContext() { return "OpenGL " + GlString(GL_VERSION) + " on " + GlString(GL_RENDERER); }

// What the driver gives when asked for a context of no particular kind.
std::string AnyContext() {
    const RestoreCurrentGlContext restore;
    SDL_Window* window = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!window) return std::string("no window to ask it on (") + SDL_GetError() + ")";
    SDL_GL_ResetAttributes();
    std::string offered;
    if (SDL_GLContext context = SDL_GL_CreateContext(window)) {
        offered = CurrentContext();
        SDL_GL_MakeCurrent(nullptr, nullptr);
        SDL_GL_DeleteContext(context);
    } else {
        offered = std::string("no OpenGL context at all (") + SDL_GetError() + ")";
    }
    SDL_DestroyWindow(window);
    return offered;
}

std::once_flag said;  // for the process, whichever way the driver falls short

template <typename Offered>
void Report(Offered offered) {
    std::call_once(said, [&] {
        std::cerr << "Direct3D device not created: the layer needs " << kNeeds << "; the driver offers "
                  << offered() << "\n";
    });
    NoteUnfitDriver();
}

}  // namespace

void ReportNoCoreContext(const std::string& sdlError) {
    Report([&] { return AnyContext() + ", and no 3.3 core context (" + sdlError + ")"; });
}

void ReportNoClipControl() {
    Report([] { return CurrentContext() + " without GL_ARB_clip_control"; });
}

}  // namespace platform::d3d9
