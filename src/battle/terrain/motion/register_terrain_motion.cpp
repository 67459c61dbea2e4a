/*
 * Describes the motion components to the engine by name: which fields are template values, which
 * methods are operations, and under which string each type is registered.
 * RegisterTerrainMotionComponents is the entry point, the Describe functions list the members, and
 * the codec at the top turns the smoothing settings into JSON and back. The strings are separate
 * from the C++ names, so renaming a member does not change its key.
 */
#include <nlohmann/json.hpp>

#include "battle/terrain/motion/spline_path_manual_resolver.h"
#include "battle/terrain/motion/spline_path_motion.h"
#include "battle/terrain/motion/spline_path_rotation.h"

namespace quillmoor::engine {

// Smoothing settings are read with the terrain's own reader and written field by field.
template <>
struct FieldCodec<terrain::TerrainSmoothSettings> {
  // A std::exception from the reader is turned into a failure on the context, with its message,
  // and does not leave this function.
  static void Read(const nlohmann::json& json, terrain::TerrainSmoothSettings& value, ReadContext& context) {
    try {
      terrain::from_json(json, value);
    } catch (const std::exception& error) {
      context.Fail(error.what());
    }
  }
  static void Write(nlohmann::json& json, const terrain::TerrainSmoothSettings& value, WriteContext&) {
    // Replaces whatever the JSON held with these six keys; a new setting has to be added here too,
    // or it is not written.
    json = {{"enableSmoothing", value.enableSmoothing},
            {"smoothRange", value.smoothRange},
            {"smoothWeights", value.smoothWeights},
            {"smoothSteps", value.smoothSteps},
            {"landingSmoothMultiplier", value.landingSmoothMultiplier},
            {"terrainSmoothFactor", value.terrainSmoothFactor}};
  }
  // Empty, so cloning leaves the settings as they are.
  static void Remap(terrain::TerrainSmoothSettings&, const CloneContext&) {}
};

}  // namespace quillmoor::engine

namespace quillmoor::terrain {

// The codec specialization has to stay above this point, since it must be declared before anything
// instantiates it for terrainSmoothSettings.
void SplinePathMotion::Describe(engine::ComponentType<SplinePathMotion>& type) {
  type.Field("targetTransform", &SplinePathMotion::targetTransform)
      .Field("terrainSmoothSettings", &SplinePathMotion::terrainSmoothSettings)
      .Operation("Move", &SplinePathMotion::Move)
      .Operation("Brake", &SplinePathMotion::Brake);
}

void SplinePathManualResolver::Describe(engine::ComponentType<SplinePathManualResolver>& type) {
  type.Field("targetTransform", &SplinePathManualResolver::targetTransform)
      .Field("autoRotate", &SplinePathManualResolver::autoRotate)
      .Field("clampPosition", &SplinePathManualResolver::clampPosition);
}

namespace {

// Shared by both rotations, so a field added here must exist under the same name in each.
template <class T>
void DescribeRotation(engine::ComponentType<T>& type) {
  type.Field("targetTransform", &T::targetTransform)
      .Field("splineMotion", &T::splineMotion)
      .Field("rotationConfig", &T::rotationConfig);
}

}  // namespace

void SplinePathSimpleRotation::Describe(engine::ComponentType<SplinePathSimpleRotation>& type) {
  DescribeRotation(type);
}

void SplinePathComplexRotation::Describe(engine::ComponentType<SplinePathComplexRotation>& type) {
  DescribeRotation(type);
  // Adds to the shared fields registered just above.
  type.Field("endPointsOffsetX", &SplinePathComplexRotation::endPointsOffsetX)
      .Field("endPointsOffsetY", &SplinePathComplexRotation::endPointsOffsetY)
      .Field("tracksDiffFactor", &SplinePathComplexRotation::tracksDiffFactor)
      .Field("heightTValue", &SplinePathComplexRotation::heightTValue)
      .Field("heightMaxDiff", &SplinePathComplexRotation::heightMaxDiff);
}

void RegisterTerrainMotionComponents() {
  engine::ComponentRegistry::Register<SplinePathMotion>("SplinePathMotion");
  engine::ComponentRegistry::Register<SplinePathManualResolver>("SplinePathManualResolver");
  engine::ComponentRegistry::Register<SplinePathSimpleRotation>("SplinePathSimpleRotation");
  engine::ComponentRegistry::Register<SplinePathComplexRotation>("SplinePathComplexRotation");
}

}  // namespace quillmoor::terrain
