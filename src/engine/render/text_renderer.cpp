/*
 * Rasterizes a string into a white texture and draws it as one quad placed by the transform.
 * GetTextTexture is the hub: it compares the current settings with those stored in `raster_` and
 * redoes the work when they differ. GetWorldSize and CollectDraws both go through it, so no setter
 * has to invalidate anything. OpenFont starts SDL_ttf on first use and shares open fonts between
 * renderers. World size and colour are applied at draw time, so changing them leaves the raster
 * alone.
 */
#include "engine/render/text_renderer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <filesystem>
#include <map>
#include <memory>
#include <set>

#include "engine/core/log.h"
#include "engine/render/detail/surface_image.h"
#include "engine/scene/serialization.h"
#include "engine/scene/transform.h"

namespace quillmoor::engine {
namespace {

constexpr const char* kSystemFontFolder = "/usr/share/fonts/truetype/dejavu";

bool EnsureTtf() {
  static int state = 0;  // 0 not tried, 1 ready, -1 failed
  if (state == 0) {
    // One attempt per process: a failure is logged here and later calls return false without
    // trying again.
    state = TTF_WasInit() != 0 || TTF_Init() == 0 ? 1 : -1;
    if (state < 0) LogError(std::string("Text rendering unavailable: ") + TTF_GetError());
  }
  return state > 0;
}

struct FontCloser {
  void operator()(TTF_Font* font) const { TTF_CloseFont(font); }
};

// Fonts stay open for the process; the cache closes them at exit (TTF is never shut down).
TTF_Font* OpenFont(const std::string& name, int size) {
  static std::map<std::pair<std::string, int>, std::unique_ptr<TTF_Font, FontCloser>> fonts;
  static std::set<std::string> reported;
  if (!EnsureTtf()) return nullptr;
  // An open TTF_Font has one size, so a name used at 24 and 48 pixels gives two entries. Failures
  // are not stored; `reported` limits their log message to one per name, whatever the size.
  const auto key = std::make_pair(name, size);
  if (auto found = fonts.find(key); found != fonts.end()) return found->second.get();
  std::filesystem::path file;
  try {
    file = ResolveContentFile("fonts", name).replace_extension(".ttf");
  } catch (const SceneFileError& error) {
    if (reported.insert(name).second) LogError(std::string("Bad font name: ") + error.what());
    return nullptr;
  }
  std::error_code ignored;
  // With an error_code a failed check counts as a missing file instead of throwing, and so leads
  // to the system folder too.
  if (!std::filesystem::exists(file, ignored)) file = std::filesystem::path(kSystemFontFolder) / (name + ".ttf");
  TTF_Font* font = TTF_OpenFont(file.string().c_str(), size);
  if (font == nullptr) {
    if (reported.insert(name).second) LogError("Could not open font " + file.string() + ": " + TTF_GetError());
    return nullptr;
  }
  fonts.emplace(key, std::unique_ptr<TTF_Font, FontCloser>(font));
  return font;
}

}  // namespace

std::shared_ptr<Texture> TextRenderer::GetTextTexture() const {
  if (raster_.made && raster_.text == text_ && raster_.font == font_ && raster_.font_size == font_size_ &&
      raster_.alignment == alignment_)
    return raster_.texture;
  // Stored before the early returns, so failures are remembered as well: a font that did not open
  // gives null again, without another attempt, until one of the four inputs changes.
  raster_ = Raster{text_, font_, font_size_, alignment_, 0, nullptr, true};
  if (text_.empty() || font_size_ <= 0) return nullptr;
  TTF_Font* font = OpenFont(font_, font_size_);
  if (font == nullptr) return nullptr;
  // The alignment is a setting of the font object, which other renderers may share through the
  // cache, so it is set before each rendering.
  TTF_SetFontWrappedAlign(font, alignment_ == TextAlignment::Left     ? TTF_WRAPPED_ALIGN_LEFT
                                : alignment_ == TextAlignment::Center ? TTF_WRAPPED_ALIGN_CENTER
                                                                      : TTF_WRAPPED_ALIGN_RIGHT);
  // Wrap width 0 breaks lines at newlines only; white pixels take on the vertex colour unchanged
  // when tinted.
  SDL_Surface* rendered = TTF_RenderUTF8_Blended_Wrapped(font, text_.c_str(), SDL_Color{255, 255, 255, 255}, 0);
  if (rendered == nullptr) {
    LogError(std::string("Text could not be rendered: ") + TTF_GetError());
    return nullptr;
  }
  std::optional<Image> image = render_detail::TakeSurfaceImage(rendered);
  if (!image) return nullptr;
  raster_.line_height = TTF_FontLineSkip(font);
  raster_.texture = std::make_shared<Texture>(std::move(*image), "Text");
  return raster_.texture;
}

Vector2 TextRenderer::GetWorldSize() const {
  auto texture = GetTextTexture();
  if (!texture || raster_.line_height <= 0) return {};
  // World units per raster pixel. With size 0.5 and a line height of 50 the scale is 0.01, so a
  // 200×100 texture covers 2×1 units.
  const float scale = size_ / static_cast<float>(raster_.line_height);
  return {static_cast<float>(texture->GetWidth()) * scale, static_cast<float>(texture->GetHeight()) * scale};
}

void TextRenderer::CollectDraws(DrawList& list) const {
  auto texture = GetTextTexture();
  if (!texture) return;
  const Vector2 size = GetWorldSize();
  // For a block 4 units wide, left runs from 0 to 4, centre from -2 to 2 and right from -4 to 0.
  const float pivot_x = alignment_ == TextAlignment::Left ? 0.0f : alignment_ == TextAlignment::Center ? 0.5f : 1.0f;
  const float left = -pivot_x * size.x, right = left + size.x;
  const float bottom = -0.5f * size.y, top = 0.5f * size.y;
  const Transform& transform = GetTransform();
  auto corner = [&](float x, float y, float u, float v) {
    const Vector3 world = transform.TransformPoint({x, y, 0});
    return Vertex{world.x, world.y, world.z, u, v, color_.r, color_.g, color_.b, color_.a};
  };
  list.Begin(MakeItem(texture));
  list.AddQuad(corner(left, bottom, 0, 0), corner(right, bottom, 1, 0), corner(right, top, 1, 1),
               corner(left, top, 0, 1));
}

void TextRenderer::Describe(ComponentType<TextRenderer>& type) {
  DescribeRenderer(type);
  type.Field("text", &TextRenderer::text_)
      .Field("font", &TextRenderer::font_)
      .Field("fontSize", &TextRenderer::font_size_)
      .Field("size", &TextRenderer::size_)
      .Field("color", &TextRenderer::color_)
      .Field("alignment", &TextRenderer::alignment_);
}

}  // namespace quillmoor::engine
