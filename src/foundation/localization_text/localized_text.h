#pragma once
// Shows a localization term on the TextRenderer of its object: set on Start and again each
// time the language changes. A key the tables lack leaves the text as it is (logged). Scene
// file type "LocalizedText", field "key". Main thread only.

#include <string>

#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"

namespace quillmoor::foundation {

class LocalizedText : public engine::Component {
 public:
  static void Describe(engine::ComponentType<LocalizedText>& type);

  const std::string& GetKey() const noexcept { return key_; }
  // Applies the new key at once when started.
  void SetKey(std::string key);
  // Reads the term into the text renderer now.
  void Refresh();

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  std::string key_;
  int language_token_ = 0;
  bool started_ = false;
};

}  // namespace quillmoor::foundation
