#pragma once
// The computer opponent's failures. Each derives from the plain exception base.

#include <stdexcept>
#include <string>

namespace quillmoor::vehicles {

class AiVehicleException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// No AI, move or aim config for a difficulty.
class AiConfigException : public std::runtime_error {
 public:
  explicit AiConfigException(int difficulty)
      : std::runtime_error("AiConfig for " + std::to_string(difficulty) + " level is missing."), difficulty_(difficulty) {}
  int Difficulty() const noexcept { return difficulty_; }

 private:
  int difficulty_;
};

class AiMoveConfigException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class AiAimConfigException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class AiWeaponChooserException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace quillmoor::vehicles
