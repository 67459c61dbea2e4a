#pragma once
// The music manager in its least form: no menu track plays yet, so it only keeps the requests for
// the radio version per reason and answers which version would play. Every switch is logged.
// Main thread only.

#include <map>
#include <string>

#include "contracts/device/game_service_interfaces.h"
#include "engine/core/object.h"

namespace quillmoor::device {

class MusicManager final : public engine::Object, public IMusicManager {
 public:
  MusicManager() : engine::Object("MusicManager") {}
  void SwitchToRadioVersion(const std::string& reason) override;
  void SwitchToNormalVersion(const std::string& reason) override;
  bool IsRadioVersion() const override { return !requests_.empty(); }
  int Requests(const std::string& reason) const;

 private:
  std::map<std::string, int> requests_;
};

}  // namespace quillmoor::device
