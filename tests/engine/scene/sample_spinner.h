/*
 * Gives the tests a component whose fields cover numbers, text, a vector, an object handle, an
 * interface pointer and a wired event. Describe ties the names used in JSON to members and
 * operations, and Register makes the type loadable by name. The operations change plain members,
 * so a test can fire on_spin and read off what was called.
 */
#pragma once
// The component type the sample content files use.

#include <string>

#include "engine/scene/scene.h"

namespace quillmoor::engine::testing {

class ISpin {
 public:
  virtual ~ISpin() = default;
  virtual float Total() const = 0;
};

class SampleSpinner : public Component, public ISpin {
 public:
  static void Describe(ComponentType<SampleSpinner>& type) {
    type.Field("speed", &SampleSpinner::speed)
        .Field("turns", &SampleSpinner::turns, kNonNegative)
        .Field("label", &SampleSpinner::label)
        .Field("offset", &SampleSpinner::offset)
        .Field("target", &SampleSpinner::target)
        .Field("partner", &SampleSpinner::partner)
        .Field("onSpin", &SampleSpinner::on_spin)
        .Operation("Spin", &SampleSpinner::Spin)
        .Operation("CountTurn", &SampleSpinner::CountTurn)
        .Operation("SetLabel", &SampleSpinner::SetLabel)
        .Operation("Follow", &SampleSpinner::Follow);
  }
  static void Register() { ComponentRegistry::Register<SampleSpinner>("SampleSpinner"); }

  float Total() const override { return total; }
  void Spin(float amount) { total += amount; }
  void CountTurn() { ++turns; }
  void SetLabel(const std::string& text) { label = text; }
  void Follow(GameObject* object) { followed = object; }

  float speed = 1;
  int turns = 0;
  std::string label;
  Vector3 offset;
  Handle<GameObject> target;
  std::shared_ptr<ISpin> partner;
  WiredEvent on_spin;
  // Not described as fields, so content cannot set them: they change through Spin and Follow.
  float total = 0;
  GameObject* followed = nullptr;
};

}  // namespace quillmoor::engine::testing
