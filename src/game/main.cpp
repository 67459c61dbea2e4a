// The game binary: reads the command line, starts the engine, the sound and the start-up queue,
// and runs frames until the window is closed (or --frames runs out).

#include <cstdio>
#include <string>

#include "engine/app/application.h"
#include "engine/app/command_line.h"
#include "engine/core/log.h"
#include "game/startup/dev_garage_round.h"
#include "game/startup/game_audio.h"
#include "game/startup/game_startup.h"

#ifndef QM_DEFAULT_CONTENT_DIR
#define QM_DEFAULT_CONTENT_DIR "content"
#endif

using namespace quillmoor;

int main(int argc, char** argv) {
  const engine::CommandLine line = engine::ParseCommandLine(argc, argv);
  const std::string program = argc > 0 ? argv[0] : "quillmoor";
  if (!line.errors.empty()) {
    for (const auto& error : line.errors) std::fprintf(stderr, "quillmoor: %s\n", error.c_str());
    std::fputs(engine::CommandLineHelp(program).c_str(), stderr);
    return 2;
  }
  if (line.help) {
    std::fputs(engine::CommandLineHelp(program).c_str(), stdout);
    return 0;
  }
  if (line.version) {
    std::printf("quillmoor %s\n", engine::Application::Version());
    return 0;
  }

  if (line.devSaveLoop) return game::RunSaveLoop(line.dataDir, line.frames.value_or(-1));

  auto& app = engine::Application::Instance();
  engine::ApplicationOptions options;
  options.headless = line.headless;
  options.maxFrames = line.frames.value_or(-1);
  options.width = line.width;
  options.height = line.height;
  if (!app.Start(options)) return 1;
  engine::LogInfo(std::string("quillmoor ") + engine::Application::Version() + (app.IsHeadless() ? " (headless)" : ""));

  // Every way the start can fail ends here: one message, a non-zero exit.
  bool failed = false;
  auto failStart = [&](const std::string& message) {
    if (failed) return;
    failed = true;
    std::fprintf(stderr, "quillmoor: start-up failed: %s\n", message.c_str());
    app.Quit(1);
  };

  int code = 0;
  try {
    game::GameStartup startup(
        {line.contentDir.empty() ? QM_DEFAULT_CONTENT_DIR : line.contentDir, line.dataDir, line.scene});
    // Before the scenes load: they reach the game's sound manager and haptics service from here.
    game::GameAudio audio(!app.IsHeadless());
    startup.Start(framework::InitializationQueue::Instance(), [&](bool ok, const std::string& message) {
      if (!ok) failStart(message);
      if (ok && line.devGarageRound && !game::RunDevGarageRound()) failStart("the garage round failed");
    });
    code = app.Run();
    // Frames ran out mid-start: the run did not do what it was asked to.
    if (app.ReachedFrameLimit()) startup.ReportUnfinished("not complete after " + std::to_string(options.maxFrames) + " frames");
    if (failed) code = code != 0 ? code : 1;
  } catch (...) {
    engine::LogCurrentException("start-up");
    code = 1;
  }
  app.Shutdown();
  return code;
}
