/*
 * Loads the shipped demo scene and checks it in two ways: through its components and the main
 * camera's draw list, and by drawing it offscreen and reading pixels back. A replaced services
 * container supplies a fake localization service, so the title text depends on a language the test
 * controls. Content root, component registration and container are set before the scene loads. The
 * scenes and the container are process-wide, so both tests reset them at the end.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "engine/core/frame_loop.h"
#include "engine/render/camera.h"
#include "engine/render/graphics.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/offscreen_context.h"
#include "engine/render/register_render_components.h"
#include "engine/render/text_renderer.h"
#include "engine/render/texture.h"
#include "engine/scene/scene.h"
#include "engine/scene/serialization.h"
#include "foundation/effects/register_effect_components.h"
#include "foundation/localization_text/localized_text.h"
#include "foundation/particles/particle_system_wrapper.h"
#include "foundation/services/cached_services.h"

namespace quillmoor::foundation {
namespace {

// Knows a single key and answers with the current language in the text, such as "Title in German";
// other keys throw as a missing term does. It has room for one handler: a second subscription
// replaces the first, and the token is a constant that removal ignores.
class TitleTerms : public engine::Object, public ILocalizationService {
 public:
  int AddOnLanguageChanged(std::function<void()> handler) override {
    changed_ = std::move(handler);
    return 1;
  }
  void RemoveOnLanguageChanged(int) override { changed_ = nullptr; }
  std::vector<std::string> AvailableLanguages() const override { return {"English", "German"}; }
  std::string CurrentLanguage() const override { return language_; }
  std::string GetTextForKey(std::string_view key) const override {
    if (key != "UI/Common/Game_Title") throw LocalizationException("missing");
    return "Title in " + language_;
  }
  std::string GetTextForKey(std::string_view key, const std::vector<std::string>&) const override {
    return GetTextForKey(key);
  }
  void ChangeLanguage(std::string_view language) override {
    language_ = std::string(language);
    // Called after the language is stored, so a handler that reads the text again gets the new
    // one. The check covers the time when nobody is subscribed.
    if (changed_) changed_();
  }

 private:
  std::string language_ = "English";
  std::function<void()> changed_;
};

class TermsContainer : public CachedServicesContainer {
 public:
  // Held by its concrete type so the test can change the language; Localization() hands out the
  // same object through the interface.
  std::shared_ptr<TitleTerms> terms = std::make_shared<TitleTerms>();
  std::shared_ptr<ILocalizationService> Localization() override { return terms; }
};

TEST(DemoSceneTest, ShowsTheLocalizedTitleAndARunningEffect) {
  engine::SceneManager::Reset();
  engine::SetContentRoot(QM_CONTENT_DIR);
  engine::RegisterRenderComponents();
  RegisterEffectComponents();
  auto container = std::make_shared<TermsContainer>();
  CachedServices::OverrideServicesContainer(container);

  engine::SceneManager::LoadScene("demo", engine::LoadSceneMode::Single);
  // Lets the loaded components run before anything is inspected.
  engine::FrameLoop::StepFrames(2);
  auto title = engine::GameObject::Find("Title");
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->GetComponent<engine::TextRenderer>()->GetText(), "Title in English");
  // No frame is stepped before the next check, so the title has to update while the change is
  // being announced.
  container->terms->ChangeLanguage("German");
  EXPECT_EQ(title->GetComponent<engine::TextRenderer>()->GetText(), "Title in German");

  auto smoke = engine::GameObject::Find("Smoke");
  ASSERT_NE(smoke, nullptr);
  auto effect = smoke->GetComponent<EngineParticleSystemWrapper>();
  ASSERT_NE(effect, nullptr);
  EXPECT_TRUE(effect->IsAlive());

  // Every kind of renderer draws through the main camera; the ground repeats its texture.
  engine::Camera* camera = engine::Camera::GetMain();
  ASSERT_NE(camera, nullptr);
  engine::DrawList list;
  camera->BuildDrawList(list);
  // A set, because an object may add several draw items and their order does not matter here.
  std::set<std::string> drawn;
  for (const auto& item : list.items) drawn.insert(item.renderer->GetGameObject().GetName());
  // An exact match: a visible object added to or removed from the demo scene must be changed here
  // too.
  EXPECT_EQ(drawn, (std::set<std::string>{"Ground", "Sun", "Crate", "Title", "Smoke"}));
  auto ground = engine::GameObject::Find("Ground")->GetComponent<engine::MeshRenderer>();
  EXPECT_EQ(ground->GetWrapMode(), engine::TextureWrapMode::Repeat);

  auto text = title->GetComponent<LocalizedText>();
  text->SetKey("UI/Unknown");  // a missing term keeps the shown text
  EXPECT_EQ(title->GetComponent<engine::TextRenderer>()->GetText(), "Title in German");

  // The override would outlive this test, so a plain container replaces the fake one.
  CachedServices::OverrideServicesContainer(std::make_shared<CachedServicesContainer>());
  engine::SceneManager::Reset();
}

}  // namespace
}  // namespace quillmoor::foundation

namespace quillmoor::foundation {
namespace {

// The demo scene as the window shows it, drawn offscreen and read back (needs OpenGL: the
// CTest entry "DemoScenePixelTest.UnderXvfb" runs it under a virtual X server).
TEST(DemoScenePixelTest, SkySunAndGroundAreWhereTheSceneSaysAndTheFrameIsSaved) {
  std::string whyNot;
  auto context = engine::OffscreenContext::Create(whyNot);
  // Skips instead of failing on a machine without OpenGL, and does so before any global state is
  // touched.
  if (!context) GTEST_SKIP() << "No OpenGL for pixel tests: " << whyNot;
  engine::SceneManager::Reset();
  engine::SetContentRoot(QM_CONTENT_DIR);
  engine::RegisterRenderComponents();
  RegisterEffectComponents();
  CachedServices::OverrideServicesContainer(std::make_shared<TermsContainer>());
  engine::SceneManager::LoadScene("demo", engine::LoadSceneMode::Single);
  engine::FrameLoop::StepFrames(30);

  constexpr int kWidth = 320, kHeight = 180;  // 16:9; the camera shows 10 world units of height
  ASSERT_TRUE(engine::Graphics::DrawFrame(kWidth, kHeight));
  auto image = engine::Graphics::CaptureScreenshot(kWidth, kHeight);
  ASSERT_TRUE(image.has_value());
  // The process id in the name keeps parallel runs from overwriting each other's picture.
  EXPECT_TRUE(image->SavePng(std::filesystem::path(::testing::TempDir()) /
                             ("demo_scene_" + std::to_string(::getpid()) + ".png")));
  // The pixel under a world point (top row first).
  auto at = [&](float x, float y) {
    // World height runs from -5 to 5 and half the width is 5 * 320 / 180, about 8.89, for a view
    // centred on the origin. The point (-8, 4.5) lands near column 16, row 9. Rows count
    // downwards, hence 5 - y. Points must lie inside the view, as the right edge would map to
    // column 320, one past the last.
    const float halfWidth = 5.0f * kWidth / kHeight;
    return image->GetPixel(static_cast<int>((x + halfWidth) / (2 * halfWidth) * kWidth),
                           static_cast<int>((5.0f - y) / 10.0f * kHeight));
  };
  const engine::Color32 sky = at(-8.0f, 4.5f);
  EXPECT_NEAR(sky.r, 0x73, 2);
  EXPECT_NEAR(sky.g, 0xA8, 2);
  EXPECT_NEAR(sky.b, 0xDB, 2);
  // This point lands near column 250, row 36. The small tolerance allows for rounding in the
  // drawing.
  const engine::Color32 sun = at(5.0f, 3.0f);
  EXPECT_NEAR(sun.r, 0xFF, 3);
  EXPECT_NEAR(sun.g, 0xD9, 3);
  EXPECT_NEAR(sun.b, 0x4A, 3);
  const engine::Color32 ground = at(0.0f, -4.8f);
  // Fails when all three channels are within 8 of the sky sampled above; a clear difference in one
  // channel is enough. The ground's own colour is not pinned down.
  EXPECT_FALSE(std::abs(ground.r - sky.r) < 8 && std::abs(ground.g - sky.g) < 8 && std::abs(ground.b - sky.b) < 8)
      << "the ground is not drawn";

  CachedServices::OverrideServicesContainer(std::make_shared<CachedServicesContainer>());
  engine::SceneManager::Reset();
  // Cached textures are released while the OpenGL context still exists, so the context goes last.
  engine::Texture::ClearCache();
  context.reset();
}

}  // namespace
}  // namespace quillmoor::foundation
