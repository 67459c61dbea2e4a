// The garage survives a kill: the game runs a garage round (promotion, an equipment slot, weapon
// copies kept only in memory), loses focus and is killed with SIGKILL right after; a second run on
// the same data folder starts normally and keeps the unlocked tank, its promotion, its slots and
// the inventory.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/storage/preferences_store.h"
#include "framework/prefs/json_object_mapper.h"
#include "settings/saved/garage/inventory_records.h"

namespace quillmoor::game {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Runs the game on `dataDir` with `args` and kills it once its output holds `line` (or after 60 s).
bool RunUntilLineThenKill(const fs::path& dataDir, const std::string& line) {
  int pipeEnds[2];
  if (::pipe(pipeEnds) != 0) return false;
  const pid_t child = ::fork();
  // The child's stdout becomes the pipe's write end, and both original descriptors are closed.
  // Once the parent closes its own copy, the child's exit ends the pipe and the reader sees it.
  if (child == 0) {
    ::dup2(pipeEnds[1], STDOUT_FILENO);
    ::close(pipeEnds[0]);
    ::close(pipeEnds[1]);
    const int null = ::open("/dev/null", O_WRONLY);
    if (null >= 0) ::dup2(null, STDERR_FILENO);
    ::execl(QM_GAME_BINARY, QM_GAME_BINARY, "--headless", "--dev-garage-round", "--data-dir", dataDir.c_str(), nullptr);
    ::_exit(127);
  }
  ::close(pipeEnds[1]);
  std::string output;
  const auto started = Clock::now();
  // The search covers all the text gathered so far, so a line split over two reads ("garage fl",
  // then "ushed") is still found.
  while (output.find(line) == std::string::npos && Clock::now() - started < std::chrono::seconds(60)) {
    pollfd poll{pipeEnds[0], POLLIN, 0};
    // Waiting at most 100 ms at a time brings a silent child back to the loop condition, where the
    // 60 s limit is checked.
    if (::poll(&poll, 1, 100) <= 0) continue;
    char buffer[4096];
    const ssize_t got = ::read(pipeEnds[0], buffer, sizeof buffer);
    // Zero bytes means the write end is closed, for example after a failed exec, so the loop need
    // not run out its 60 s.
    if (got <= 0) break;
    output.append(buffer, static_cast<std::size_t>(got));
  }
  ::kill(child, SIGKILL);
  // Waiting for the killed child means it is gone before the caller opens the store; the status
  // itself is not used.
  int status = 0;
  ::waitpid(child, &status, 0);
  ::close(pipeEnds[0]);
  return output.find(line) != std::string::npos;
}

int RunFrames(const fs::path& dataDir) {
  const std::string command = std::string(QM_GAME_BINARY) + " --headless --frames 60 --data-dir '" +
                              dataDir.string() + "' > /dev/null 2>&1";
  const int status = std::system(command.c_str());
  // std::system gives a wait status, not an exit code: a normal exit with 0 yields 0, and anything
  // that is not a normal exit yields -1.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

struct Garage {
  int level = 0;
  int promotion = 0;
  std::string weaponSlots;
  std::string equipmentSlots;
  std::vector<settings::InventoryWeaponData> weapons;
};

Garage ReadGarage(const fs::path& dataDir) {
  engine::PreferencesStore store;
  Garage garage;
  // A store that does not open yields the defaults, and level 0 then fails the caller's check for
  // 1.
  if (!store.Open(dataDir)) return garage;
  garage.level = store.GetInt("quillmoor_2_tank_level_vask");
  garage.promotion = store.GetInt("quillmoor_2_tank_promotion_vask");
  garage.weaponSlots = store.GetString("quillmoor_2_tank_weapon_slots_vask");
  garage.equipmentSlots = store.GetString("quillmoor_2_tank_equipment_slots_vask");
  const std::string weapons = store.GetString("quillmoor_2_weapons_inventory");
  if (!weapons.empty())
    garage.weapons = framework::FromJsonText<std::vector<settings::InventoryWeaponData>>(weapons);
  store.Close();
  return garage;
}

TEST(GarageKillTest, AFocusLossFlushKeepsTheGarageThroughAKillAndTheNextStart) {
  const fs::path data = fs::temp_directory_path() / ("qm_garage_kill_" + std::to_string(::getpid()));
  fs::remove_all(data);
  // The newline is part of the match, so the kill comes only after the whole line has arrived.
  ASSERT_TRUE(RunUntilLineThenKill(data, "garage flushed\n")) << "the garage round did not report its flush";

  const Garage killed = ReadGarage(data);
  EXPECT_EQ(killed.level, 1) << "the default tank is unlocked";
  EXPECT_EQ(killed.promotion, 1);
  EXPECT_NE(killed.weaponSlots.find("\"0\":"), std::string::npos) << killed.weaponSlots;
  EXPECT_NE(killed.equipmentSlots.find("\"0\":"), std::string::npos) << killed.equipmentSlots;
  // Fatal, because front() on an empty vector is undefined.
  ASSERT_FALSE(killed.weapons.empty());
  EXPECT_EQ(killed.weapons.front().weaponId, "cannon");
  EXPECT_EQ(killed.weapons.front().count, 3) << "the copies kept only in memory were written before the flush";

  ASSERT_EQ(RunFrames(data), 0);
  const Garage again = ReadGarage(data);
  EXPECT_EQ(again.level, 1);
  EXPECT_EQ(again.promotion, 1);
  // The slots are compared as raw text, so even the same slots written in another form by the
  // second run would fail here.
  EXPECT_EQ(again.weaponSlots, killed.weaponSlots);
  EXPECT_EQ(again.equipmentSlots, killed.equipmentSlots);
  EXPECT_EQ(again.weapons, killed.weapons);
  fs::remove_all(data);
}

}  // namespace
}  // namespace quillmoor::game
