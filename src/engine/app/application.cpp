/*
 * Carries the program from start to exit. Start stores the options and opens the window, then Run
 * repeats RunOneFrame until quitting_ is set, raises the quitting handlers and returns the exit
 * code. Quit requests, whether from window events, signals, the frame limit or game code, meet in
 * Quit, which only sets fields, so a frame in progress still finishes. Life-cycle handlers live in
 * one table outside the Application object, keyed by id. Shutdown comes last.
 */
#include "engine/app/application.h"

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <map>

#include "engine/core/frame_loop.h"
#include "engine/core/log.h"
#include "engine/core/main_thread.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/platform/platform.h"
#include "engine/render/graphics.h"

#ifndef QM_VERSION
#define QM_VERSION "0.0.0"
#endif

namespace quillmoor::engine {
namespace {

// volatile sig_atomic_t is the type a signal handler may portably write. The handler does no more
// than that; RunOneFrame turns the flag into a Quit.
volatile std::sig_atomic_t stop_signal = 0;
void OnStopSignal(int) { stop_signal = 1; }

enum class HandlerKind { Focus, Pause, Quitting, LowMemory };

}  // namespace

// Handlers of all four kinds share one id sequence, so RemoveHandler needs only the id. The map
// iterates by id, which makes the call order the registration order.
struct Application::Handlers {
  int next_id = 1;
  std::map<int, std::pair<HandlerKind, std::function<void(bool)>>> entries;

  int Add(HandlerKind kind, std::function<void(bool)> fn) {
    int id = next_id++;
    entries.emplace(id, std::make_pair(kind, std::move(fn)));
    return id;
  }
  // Copies the matching handlers before calling any, because a handler may add or remove entries
  // and that would disturb the iteration. One removed during a raise therefore still runs this
  // time, and one added waits for the next raise. A throwing handler is logged and the rest still
  // run.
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

// Defined here, where platform.h is included, because window_ is a unique_ptr to a type the header
// only declares.
Application::Application() = default;
Application::~Application() = default;

Application& Application::Instance() {
  static Application application;
  return application;
}

// Created on first use, so handlers can be registered before Start, and they stay registered
// through Shutdown.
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
    std::string why_not;
    if (!Platform::StartVideo(why_not)) {
      LogError("The platform's video could not start: " + why_not);
      return false;
    }
    window_ = Platform::OpenWindow({.title = options.title, .width = width_, .height = height_}, why_not);
    Platform::StopVideo();  // the window holds its own
    if (window_ == nullptr) {
      // A missing window is not a failure: the run goes on headless and Start still returns true.
      LogWarning("No window could be opened (" + why_not + "); running headless");
      headless_ = true;
    } else {
      // A rate of 0 or less leaves the target frame rate as it was.
      if (const int rate = window_->GetRefreshRate(); rate > 0) Time::SetTargetFrameRate(rate);
      last_frame_ = std::chrono::steady_clock::now();
    }
  }
  started_ = true;
  return true;
}

void Application::PollWindowEvents() {
  Platform::PumpEvents();
  PlatformEvent event;
  while (Platform::PollEvent(event)) {
    Input::HandleEvent(event);
    HandleEvent(event);
  }
}

void Application::HandleEvent(const PlatformEvent& event) {
  switch (event.type) {
    case PlatformEventType::Quit: Quit(0); break;
    case PlatformEventType::LowMemory: RaiseLowMemory(); break;
    case PlatformEventType::FocusGained: RaiseFocusChanged(true); break;
    case PlatformEventType::FocusLost: RaiseFocusChanged(false); break;
    case PlatformEventType::Minimized: RaisePauseChanged(true); break;
    case PlatformEventType::Restored: RaisePauseChanged(false); break;
    case PlatformEventType::Resized:
      width_ = event.width;
      height_ = event.height;
      break;
    default: break;
  }
}

void Application::Present() {
  if (window_ == nullptr) return;
  int drawable_w = 0, drawable_h = 0;
  window_->GetDrawableSize(drawable_w, drawable_h);
  Graphics::DrawFrame(drawable_w, drawable_h);
  window_->Swap();
}

void Application::RunOneFrame() {
  // Quit does not return from here, so this frame still runs to its end before Run sees the flag.
  if (stop_signal) Quit(0);
  PollWindowEvents();
  double delta = 1.0 / Time::GetTargetFrameRate();
  if (window_ != nullptr) {
    const auto now = std::chrono::steady_clock::now();
    delta = std::chrono::duration<double>(now - last_frame_).count();
    // Stored before the clamp, so time cut off is dropped and not carried over: a 0.35 s stall
    // steps 0.1 s and the next frame measures afresh.
    last_frame_ = now;
    delta = std::clamp(delta, 0.0, 0.1);  // a stall (debugger, drag) must not become one huge step
  }
  FrameLoop::Step(delta);
  Present();
  ++frames_run_;
  // Passes the current exit code back in, so a Quit(3) made during the last allowed frame still
  // returns 3.
  if (max_frames_ >= 0 && frames_run_ >= max_frames_) Quit(exit_code_);
}

int Application::Run() {
  if (!started_) Start(ApplicationOptions{});
  // RunOneFrame checks the limit only after a frame, so a limit of 0 has to be caught before the
  // loop.
  if (max_frames_ == 0) Quit(0);
  while (!quitting_) RunOneFrame();
  if (!quit_raised_) {
    // Set before the handlers run, so they are raised once per Start even if Run is called again.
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
  if (window_ != nullptr) Graphics::ReleaseGpuResources();
  window_.reset();
  started_ = false;
}

int Application::OnFocusChanged(std::function<void(bool)> handler) {
  return GetHandlers().Add(HandlerKind::Focus, std::move(handler));
}
int Application::OnPauseChanged(std::function<void(bool)> handler) {
  return GetHandlers().Add(HandlerKind::Pause, std::move(handler));
}
int Application::OnQuitting(std::function<void()> handler) {
  // Wrapped to fit the table's bool signature; the value is ignored.
  return GetHandlers().Add(HandlerKind::Quitting, [handler = std::move(handler)](bool) { handler(); });
}
int Application::OnLowMemory(std::function<void()> handler) {
  return GetHandlers().Add(HandlerKind::LowMemory, [handler = std::move(handler)](bool) { handler(); });
}
void Application::RemoveHandler(int id) { GetHandlers().entries.erase(id); }

void Application::RaiseFocusChanged(bool focused) {
  // Stored first, so a handler that asks IsFocused gets the new state.
  focused_ = focused;
  GetHandlers().Raise(HandlerKind::Focus, focused);
}
void Application::RaisePauseChanged(bool paused) {
  paused_ = paused;
  GetHandlers().Raise(HandlerKind::Pause, paused);
}
void Application::RaiseLowMemory() { GetHandlers().Raise(HandlerKind::LowMemory, true); }

}  // namespace quillmoor::engine
