/*
 * Runs the life of a still decal: loading its template, capturing its authored colours, fading its
 * sprites and resetting it for reuse. Initialize records the colours the first time it runs, so it
 * has to come before any colour scheme is applied; Deinitialize writes them back and clears the
 * fade and radius state. Fades and delayed fades are tweens carrying the decal's address as id,
 * which lets Deinitialize and OnDestroy cancel them together. Radius is measured on first use and
 * feeds the physics overlap query.
 */
#include "battle/terrain/decals/decal.h"

#include <algorithm>
#include <limits>

#include "battle/terrain/color_scheme.h"
#include "battle/terrain/terrain_exceptions.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/serialization.h"
#include "foundation/particles/particle_system_wrapper.h"
#include "foundation/particles/particle_systems_manager.h"
#include "foundation/services/cached_services.h"

namespace quillmoor::terrain {

using engine::Vector2;
using engine::Vector3;

namespace {

// Turns both ways of failing into a TerrainException that names the template: a load that throws,
// and a load that gives no object or an object without a T. Callers therefore never receive null.
template <class T>
std::shared_ptr<T> LoadDecalComponent(std::string_view name, const char* typeName) {
  std::shared_ptr<engine::GameObject> object;
  try {
    object = engine::LoadTemplate(name);
  } catch (const std::exception& error) {
    throw TerrainException(std::string("Decal template '") + std::string(name) + "' cannot be loaded: " + error.what());
  }
  auto component = object ? object->GetComponent<T>() : nullptr;
  if (!component) throw TerrainException(std::string("Decal template '") + std::string(name) + "' has no " + typeName);
  return component;
}

}  // namespace

std::shared_ptr<Decal> Decal::LoadTemplate(std::string_view name) { return LoadDecalComponent<Decal>(name, "Decal"); }

// The template is loaded first even when it will be replaced, because the override is looked up by
// its object name. The replacement goes through the overload without a scheme, so overrides do not
// chain: if A maps to B and B maps to C, asking for A gives B.
std::shared_ptr<Decal> Decal::LoadTemplate(std::string_view name, const ColorScheme* colorScheme) {
  auto decal = LoadTemplate(name);
  if (colorScheme == nullptr) return decal;
  // The scheme matches the template's own name ("Decal_Big"), not the path it was loaded from.
  const std::string& ownName = decal->GetGameObject().GetName();
  const std::string& replacement = colorScheme->TryGetOverridenDecal(ownName);
  // Getting the same name back means there is no override, which saves a second load.
  if (replacement == ownName) return decal;
  // Schemes name a replacement as the template's own name ("Decal_Ice"); such a name is found in
  // the folder of the template it replaces. A name with a folder is a content name as it stands.
  const std::size_t slash = name.rfind('/');
  if (replacement.find('/') != std::string::npos || slash == std::string_view::npos) return LoadTemplate(replacement);
  // With "decals/Decal_Big" the slash is at index 6, so the first 7 characters, "decals/", are
  // kept and put before the replacement name.
  return LoadTemplate(std::string(name.substr(0, slash + 1)) + replacement);
}

void Decal::Describe(engine::ComponentType<Decal>& type) { DescribeStillDecal(type); }

void Decal::Initialize(TerrainFxController* fxController) {
  BaseDecal::Initialize(fxController);
  // Captured once per object and kept through pooling. A missing sprite still gets an entry,
  // white, so that index i means the same sprite here and in sprite_renderers_.
  if (!authored_colors_) {
    authored_colors_.emplace();
    for (const auto& sprite : sprite_renderers_)
      authored_colors_->push_back(sprite ? sprite->GetColor() : engine::Color::White());
  }
  overlap_results_.reserve(1);
  if (particle_system_wrapper_template_) {
    auto manager = foundation::CachedServices::ParticleSystemsManager();
    if (manager) {
      if (auto effect = manager->Spawn(particle_system_wrapper_template_, &GetTransform()))
        effect->SetId(foundation::ParticleId(shared_from_this()));
    }
  }
}

void Decal::Deinitialize() {
  BaseDecal::Deinitialize();
  // Comes before the colours are restored: a fade still running would write its alpha over them,
  // or call its completion on a decal already back in the pool.
  engine::Tweens::Kill(static_cast<const void*>(this));
  if (particle_system_wrapper_template_) {
    if (auto manager = foundation::CachedServices::ParticleSystemsManager())
      manager->Kill(foundation::ParticleId(shared_from_this()));
  }
  // A pooled decal comes back as authored: visible again, and measured again at its next scale.
  if (authored_colors_) {
    // Bounded by both lists, since SetSpriteRenderers may have changed the number of sprites after
    // the colours were captured.
    for (std::size_t i = 0; i < sprite_renderers_.size() && i < authored_colors_->size(); ++i)
      if (sprite_renderers_[i]) sprite_renderers_[i]->SetColor((*authored_colors_)[i]);
  }
  radius_initialized_ = false;
  radius_ = 0.0f;
  fading_sequence_ = engine::Tween();
  // Without this reset, FadeOut would ignore every request in the decal's next use.
  fading_ = false;
}

// The tween callbacks hold a plain pointer to this decal, so none may outlive it.
void Decal::OnDestroy() { engine::Tweens::Kill(static_cast<const void*>(this)); }

// Grows one box around all sprites, then averages its half-width and half-height. A single 4 by 2
// sprite at scale 1 gives (2 + 1) * 0.5 = 1.5. The result is kept until Deinitialize, so the final
// scale must be set before the first call.
float Decal::Radius() {
  if (radius_initialized_) return radius_;
  radius_initialized_ = true;
  radius_ = 0.0f;
  bool any = false;
  Vector2 lo{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
  Vector2 hi{std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest()};
  for (const auto& sprite : sprite_renderers_) {
    if (!sprite) continue;
    const engine::Transform& transform = sprite->GetTransform();
    const Vector3 centre = transform.GetPosition();
    const Vector3 scale = transform.GetLossyScale();
    const Vector2 size = sprite->GetLocalSize();
    // The absolute value keeps mirrored sprites, which have a negative scale, from turning the box
    // inside out.
    const float halfX = std::abs(size.x * scale.x) * 0.5f, halfY = std::abs(size.y * scale.y) * 0.5f;
    lo = {std::min(lo.x, centre.x - halfX), std::min(lo.y, centre.y - halfY)};
    hi = {std::max(hi.x, centre.x + halfX), std::max(hi.y, centre.y + halfY)};
    any = true;
  }
  if (any) radius_ = ((hi.x - lo.x) * 0.5f + (hi.y - lo.y) * 0.5f) * 0.5f;
  return radius_;
}

int Decal::GetIntersectingObjectsCount(const engine::ContactFilter2D& contactFilter) {
  const Vector3 position = GetTransform().GetPosition();
  const int found =
      engine::PhysicsWorld::OverlapCircle({position.x, position.y}, Radius(), contactFilter, overlap_results_);
  return std::min(found, 1);
}

void Decal::FadeOut(FadeCallback onComplete) {
  if (fading_) return;
  fading_ = true;
  std::vector<float> startAlphas;
  startAlphas.reserve(sprite_renderers_.size());
  // One entry per sprite, with 0 standing in for a missing one, so the indices match inside the
  // tween.
  for (const auto& sprite : sprite_renderers_) startAlphas.push_back(sprite ? sprite->GetColor().a : 0.0f);
  fading_sequence_ = engine::Tweens::Float(0.0f, 1.0f, fade_duration_,
                                           [this, startAlphas = std::move(startAlphas)](float t) {
                                             for (std::size_t i = 0; i < sprite_renderers_.size(); ++i) {
                                               if (!sprite_renderers_[i]) continue;
                                               engine::Color color = sprite_renderers_[i]->GetColor();
                                               // Scales from the alpha at the start of the fade,
                                               // not the current one, so steps do not compound: a
                                               // sprite starting at 0.8 has 0.6 at t = 0.25. Red,
                                               // green and blue are read afresh and stay as they
                                               // are.
                                               color.a = startAlphas[i] * (1.0f - t);
                                               sprite_renderers_[i]->SetColor(color);
                                             }
                                           })
                         .SetEase(engine::Ease::Linear)
                         .SetId(static_cast<const void*>(this))
                         .OnComplete([onComplete = std::move(onComplete)] {
                           if (onComplete) onComplete();
                         });
}

// IsFading stays false during the delay, so another request can start the fade earlier; the
// delayed one then finds fading_ set and does nothing.
void Decal::FadeOutWithDelay(float delay, FadeCallback onComplete) {
  engine::Tweens::DelayedCall(
      delay, [this, onComplete = std::move(onComplete)]() mutable { FadeOut(std::move(onComplete)); }, false)
      .SetId(static_cast<const void*>(this));
}

}  // namespace quillmoor::terrain
