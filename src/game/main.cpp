// The game binary: reads the command line, starts the engine, the sound and the start-up queue,
// and runs frames until the window is closed (or --frames runs out).

#include <cstdio>
#include <optional>
#include <string>

#include "flow/level/level_manager.h"
#include "engine/app/application.h"
#include "engine/app/command_line.h"
#include "engine/core/log.h"
#include "devtools/emulator/battle_emulator_flow.h"
#include "engine/core/random.h"
#include "framework/assets/resources.h"
#include "framework/build_info/build_info.h"
#include "game/startup/dev_battle_round.h"
#include "game/startup/game_battle_loop.h"
#include "game/startup/dev_garage_round.h"
#include "flow/level/game_mode_services.h"
#include "game/startup/dev_level_round.h"
#include "game/startup/game_flow_bridges.h"
#include "game/startup/game_audio.h"
#include "game/startup/game_startup.h"

#ifndef QM_BUILD_RESOURCES_DIR
#define QM_BUILD_RESOURCES_DIR ""
#endif

#ifndef QM_DEFAULT_CONTENT_DIR
#define QM_DEFAULT_CONTENT_DIR "content"
#endif

using namespace quillmoor;

// "0.1.0 (commit 1a2b3c4…, built 2026-…)" from the build information the build wrote.
static std::string VersionText() {
  using framework::BuildInfo;
  std::string text = BuildInfo::GetInfoByKey(BuildInfo::VersionKey);
  if (text.empty()) text = engine::Application::Version();
  const std::string commit = BuildInfo::GetInfoByKey(BuildInfo::GitCommitHashKey);
  const std::string date = BuildInfo::GetInfoByKey(BuildInfo::CommitDateKey);
  if (!commit.empty()) text += " (commit " + commit + (date.empty() ? "" : ", " + date) + ")";
  return text;
}

int main(int argc, char** argv) {
  framework::Resources::SetBuildResourcesFolder(QM_BUILD_RESOURCES_DIR);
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
    std::printf("quillmoor %s\n", VersionText().c_str());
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
  if (line.seed) engine::Random::Seed(*line.seed);
  devtools::BattleEmulatorRunOptions::Current().battles = line.battles;
  devtools::BattleEmulatorRunOptions::Current().maxRounds = line.maxRounds;
  if (line.seed) devtools::BattleEmulatorRunOptions::Current().seed = static_cast<std::uint32_t>(*line.seed);
  if (line.timeScale) devtools::BattleEmulatorRunOptions::Current().timeScale = static_cast<float>(*line.timeScale);
  engine::LogInfo("quillmoor " + VersionText() + (app.IsHeadless() ? " (headless)" : ""));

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
    // Developer and computer battles start from the main screen, not through the tutorial battles.
    if (line.devBattles > 0 || line.computerBattles > 0) flow::LevelManager::IsIntroductionTutorialDisabled() = true;
    // Before the scenes load: they reach the game's sound manager and haptics service from here.
    game::GameAudio audio(!app.IsHeadless());
    game::GameFlowBridges flowBridges;
    game::DevBattleRound battleRound(line.devBattles, failStart);
    // A developer level round plays one mode's battles in place of the main screen's battles.
    std::optional<game::DevLevelRound> levelRound;
    if (line.devStage) flow::DevCampaignStageOverride() = line.devStage;
    if (!line.devLevel.empty())
      levelRound.emplace(game::DevLevelRound::ParseMode(line.devLevel), line.computerBattles, failStart);
    // Without a scene named or developer battles, the main screen starts the battles.
    std::optional<game::GameBattleLoop> battles;
    if (line.scene.empty() && line.devBattles == 0 && line.devLevel.empty())
      battles.emplace(line.computerBattles, failStart);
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
