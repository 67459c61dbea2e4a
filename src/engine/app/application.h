#pragma once
// The application: owns the frame loop and, unless headless, the window.
//
// Each frame it pumps the platform seam's events (engine/platform/platform.h: SDL's with a
// window, only injected ones headless), hands them to input and to its own life-cycle events,
// then runs engine::FrameLoop::Step (update, fixed steps, late update, end of frame) and presents. Headless, a frame lasts exactly
// 1 / target frame rate of game time and the loop never sleeps, so runs go as fast as the
// CPU allows. Main thread only.

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/command_line.h"

namespace quillmoor::engine {

class PlatformWindow;
struct PlatformEvent;

struct ApplicationOptions {
  bool headless = true;
  long long maxFrames = -1;  // < 0: until Quit
  int width = 1280;
  int height = 720;
  std::string title = "Quillmoor";
};

class Application {
 public:
  static Application& Instance();

  static const char* Version();

  // Opens the window (falls back to headless with a warning when no window can be made).
  // False only when a window was asked for and the platform's video cannot start.
  bool Start(const ApplicationOptions& options);
  // Runs frames until Quit or the frame limit; returns the process exit code.
  int Run();
  // Runs one frame (tests drive the application this way).
  void RunOneFrame();
  void Quit(int exitCode = 0);
  // Closes the window and stops the video it started.
  void Shutdown();

  bool IsHeadless() const noexcept { return headless_; }
  bool IsQuitting() const noexcept { return quitting_; }
  // True when Run stopped because the frame limit ran out.
  bool ReachedFrameLimit() const noexcept { return max_frames_ >= 0 && frames_run_ >= max_frames_; }
  bool IsFocused() const noexcept { return focused_; }
  bool IsPaused() const noexcept { return paused_; }
  int GetWidth() const noexcept { return width_; }
  int GetHeight() const noexcept { return height_; }

  // Life-cycle events. Handlers run on the main thread.
  int OnFocusChanged(std::function<void(bool focused)> handler);
  int OnPauseChanged(std::function<void(bool paused)> handler);
  int OnQuitting(std::function<void()> handler);
  int OnLowMemory(std::function<void()> handler);
  void RemoveHandler(int id);

  // Raised by the window's events; public so headless runs and tests can raise them too.
  void RaiseFocusChanged(bool focused);
  void RaisePauseChanged(bool paused);
  void RaiseLowMemory();

 private:
  Application();
  ~Application();
  void PollWindowEvents();
  void HandleEvent(const PlatformEvent& event);
  void Present();

  struct Handlers;
  Handlers& GetHandlers();

  bool headless_ = true;
  bool started_ = false;
  bool quitting_ = false;
  bool quit_raised_ = false;
  bool focused_ = true;
  bool paused_ = false;
  int exit_code_ = 0;
  long long max_frames_ = -1;
  long long frames_run_ = 0;
  int width_ = 1280;
  int height_ = 720;
  std::unique_ptr<PlatformWindow> window_;
  std::chrono::steady_clock::time_point last_frame_;
};

}  // namespace quillmoor::engine
