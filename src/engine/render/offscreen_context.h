#pragma once
// A hidden window with a current OpenGL 3.3 context, for tests and tools that render without
// showing anything (screenshots through Graphics::CaptureScreenshot). It needs an X display
// (DISPLAY set, for example under xvfb-run): it switches the platform's video to X11 for the
// rest of the process (Platform::UseX11Video). Main thread only; one at a time.

#include <memory>
#include <string>

namespace quillmoor::engine {

class PlatformWindow;

class OffscreenContext {
 public:
  // Null with the reason in `whyNot` when no context can be made.
  static std::unique_ptr<OffscreenContext> Create(std::string& whyNot);
  ~OffscreenContext();
  OffscreenContext(const OffscreenContext&) = delete;
  OffscreenContext& operator=(const OffscreenContext&) = delete;

 private:
  OffscreenContext();
  std::unique_ptr<PlatformWindow> window_;  // hidden, holding the context
};

}  // namespace quillmoor::engine
