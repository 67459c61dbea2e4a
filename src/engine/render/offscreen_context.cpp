#include "engine/render/offscreen_context.h"

#include <SDL.h>

#include <cstdlib>

#include "engine/render/graphics.h"

namespace quillmoor::engine {

std::unique_ptr<OffscreenContext> OffscreenContext::Create(std::string& whyNot) {
  const char* display = std::getenv("DISPLAY");
  if (display == nullptr || *display == '\0') {
    whyNot = "no X display (DISPLAY is not set); run under xvfb-run";
    return nullptr;
  }
  // Tests default to SDL's dummy driver, which has no OpenGL.
  setenv("SDL_VIDEODRIVER", "x11", 1);
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    whyNot = std::string("SDL video could not start: ") + SDL_GetError();
    return nullptr;
  }
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_Window* window = SDL_CreateWindow("offscreen", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 64, 64,
                                        SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  SDL_GLContext context = window != nullptr ? SDL_GL_CreateContext(window) : nullptr;
  if (context == nullptr) {
    whyNot = std::string("no OpenGL 3.3 context: ") + SDL_GetError();
    if (window != nullptr) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  SDL_GL_MakeCurrent(window, context);
  std::unique_ptr<OffscreenContext> made(new OffscreenContext());
  made->window_ = window;
  made->context_ = context;
  if (!Graphics::IsGpuAvailable()) {
    whyNot = "the renderer cannot start on this OpenGL context";
    return nullptr;
  }
  return made;
}

OffscreenContext::~OffscreenContext() {
  Graphics::ReleaseGpuResources();
  SDL_GL_MakeCurrent(static_cast<SDL_Window*>(window_), nullptr);
  SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  SDL_DestroyWindow(static_cast<SDL_Window*>(window_));
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace quillmoor::engine
