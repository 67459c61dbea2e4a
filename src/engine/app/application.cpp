#include "engine/app/application.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <map>

#include "engine/core/frame_loop.h"
#include "engine/core/log.h"
#include "engine/core/main_thread.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/render/graphics.h"

#ifndef QM_VERSION
#define QM_VERSION "0.0.0"
#endif

namespace quillmoor::engine {
namespace {

volatile std::sig_atomic_t stop_signal = 0;
void OnStopSignal(int) { stop_signal = 1; }

enum class HandlerKind { Focus, Pause, Quitting, LowMemory };

}  // namespace

struct Application::Handlers {
  int next_id = 1;
  std::map<int, std::pair<HandlerKind, std::function<void(bool)>>> entries;

  int Add(HandlerKind kind, std::function<void(bool)> fn) {
    int id = next_id++;
    entries.emplace(id, std::make_pair(kind, std::move(fn)));
    return id;
  }
  void Raise(HandlerKind kind, bool value) {
    std::vector<std::function<void(bool)>> due;
    for (auto& [id, entry] : entries)
      if (entry.first == kind) due.push_back(entry.second);
    for (auto& fn : due) {
      try {
        fn(value);
      } catch (...) {
        LogCurrentException("application event handler");
      }
    }
  }
};

Application& Application::Instance() {
  static Application application;
  return application;
}

Application::Handlers& Application::GetHandlers() {
  static Handlers handlers;
  return handlers;
}

const char* Application::Version() { return QM_VERSION; }

bool Application::Start(const ApplicationOptions& options) {
  MarkMainThread();
  headless_ = options.headless;
  max_frames_ = options.maxFrames;
  width_ = options.width;
  height_ = options.height;
  quitting_ = false;
  quit_raised_ = false;
  frames_run_ = 0;
  std::signal(SIGINT, OnStopSignal);
  std::signal(SIGTERM, OnStopSignal);

  if (!headless_) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
      LogError(std::string("SDL could not start: ") + SDL_GetError());
      return false;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_Window* window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width_,
                                          height_, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    SDL_GLContext context = window != nullptr ? SDL_GL_CreateContext(window) : nullptr;
    if (context == nullptr) {
      LogWarning(std::string("No window could be opened (") + SDL_GetError() + "); running headless");
      if (window != nullptr) SDL_DestroyWindow(window);
      SDL_Quit();
      headless_ = true;
    } else {
      window_ = window;
      gl_context_ = context;
      SDL_GL_SetSwapInterval(1);
      SDL_DisableScreenSaver();  // the screen never sleeps while the game runs
      SDL_DisplayMode mode;
      if (SDL_GetCurrentDisplayMode(0, &mode) == 0 && mode.refresh_rate > 0)
        Time::SetTargetFrameRate(mode.refresh_rate);
      last_counter_ = SDL_GetPerformanceCounter();
    }
  }
  started_ = true;
  return true;
}

void Application::PollWindowEvents() {
  if (window_ == nullptr) return;
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    Input::HandleSdlEvent(event);
    switch (event.type) {
      case SDL_QUIT: Quit(0); break;
      case SDL_APP_LOWMEMORY: RaiseLowMemory(); break;
      case SDL_WINDOWEVENT:
        switch (event.window.event) {
          case SDL_WINDOWEVENT_FOCUS_GAINED: RaiseFocusChanged(true); break;
          case SDL_WINDOWEVENT_FOCUS_LOST: RaiseFocusChanged(false); break;
          case SDL_WINDOWEVENT_MINIMIZED: RaisePauseChanged(true); break;
          case SDL_WINDOWEVENT_RESTORED: RaisePauseChanged(false); break;
          case SDL_WINDOWEVENT_SIZE_CHANGED:
            width_ = event.window.data1;
            height_ = event.window.data2;
            break;
          default: break;
        }
        break;
      default: break;
    }
  }
}

void Application::Present() {
  if (window_ == nullptr) return;
  int drawable_w = 0, drawable_h = 0;
  SDL_GL_GetDrawableSize(static_cast<SDL_Window*>(window_), &drawable_w, &drawable_h);
  Graphics::DrawFrame(drawable_w, drawable_h);
  SDL_GL_SwapWindow(static_cast<SDL_Window*>(window_));
}

void Application::RunOneFrame() {
  if (stop_signal) Quit(0);
  PollWindowEvents();
  double delta = 1.0 / Time::GetTargetFrameRate();
  if (window_ != nullptr) {
    const unsigned long long now = SDL_GetPerformanceCounter();
    delta = static_cast<double>(now - last_counter_) / static_cast<double>(SDL_GetPerformanceFrequency());
    last_counter_ = now;
    delta = std::clamp(delta, 0.0, 0.1);  // a stall (debugger, drag) must not become one huge step
  }
  FrameLoop::Step(delta);
  Present();
  ++frames_run_;
  if (max_frames_ >= 0 && frames_run_ >= max_frames_) Quit(exit_code_);
}

int Application::Run() {
  if (!started_) Start(ApplicationOptions{});
  if (max_frames_ == 0) Quit(0);
  while (!quitting_) RunOneFrame();
  if (!quit_raised_) {
    quit_raised_ = true;
    GetHandlers().Raise(HandlerKind::Quitting, true);
  }
  return exit_code_;
}

void Application::Quit(int exitCode) {
  exit_code_ = exitCode;
  quitting_ = true;
}

void Application::Shutdown() {
  // GL objects die with the context; a later context must not reuse their names.
  if (gl_context_ != nullptr) Graphics::ReleaseGpuResources();
  if (gl_context_ != nullptr) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(gl_context_));
  if (window_ != nullptr) {
    SDL_DestroyWindow(static_cast<SDL_Window*>(window_));
    SDL_Quit();
  }
  gl_context_ = nullptr;
  window_ = nullptr;
  started_ = false;
}

int Application::OnFocusChanged(std::function<void(bool)> handler) {
  return GetHandlers().Add(HandlerKind::Focus, std::move(handler));
}
int Application::OnPauseChanged(std::function<void(bool)> handler) {
  return GetHandlers().Add(HandlerKind::Pause, std::move(handler));
}
int Application::OnQuitting(std::function<void()> handler) {
  return GetHandlers().Add(HandlerKind::Quitting, [handler = std::move(handler)](bool) { handler(); });
}
int Application::OnLowMemory(std::function<void()> handler) {
  return GetHandlers().Add(HandlerKind::LowMemory, [handler = std::move(handler)](bool) { handler(); });
}
void Application::RemoveHandler(int id) { GetHandlers().entries.erase(id); }

void Application::RaiseFocusChanged(bool focused) {
  focused_ = focused;
  GetHandlers().Raise(HandlerKind::Focus, focused);
}
void Application::RaisePauseChanged(bool paused) {
  paused_ = paused;
  GetHandlers().Raise(HandlerKind::Pause, paused);
}
void Application::RaiseLowMemory() { GetHandlers().Raise(HandlerKind::LowMemory, true); }

}  // namespace quillmoor::engine
