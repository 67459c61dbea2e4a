/*
 * Builds images and textures from PNG files or simple shapes, and keeps named textures in one
 * process-wide cache. Texture::Get looks in the cache first, then draws a shape or goes through
 * LoadFile, which either decodes at once or keeps just the path and the header's size. In the
 * second case GetImage triggers Decode on the first read, so code here must call GetImage before
 * touching `image_`. Changes to pixels are recorded in `gpu_`, either as a whole-image flag or as
 * one growing rectangle.
 */
#include "engine/render/texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <map>
#include <stdexcept>

#include "engine/core/log.h"
#include "engine/render/detail/surface_image.h"
#include "engine/render/gl_backend.h"
#include "engine/scene/serialization.h"

namespace quillmoor::engine {
namespace {

// Tried once; missing PNG support is only a warning here, and the later load or save reports its
// own error.
void EnsureImageLibrary() {
  static bool started = false;
  if (started) return;
  started = true;
  if ((IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0) LogWarning(std::string("PNG support: ") + IMG_GetError());
}

// std::less<> lets Get look up a string_view without building a std::string first.
std::map<std::string, std::shared_ptr<Texture>, std::less<>>& Cache() {
  static std::map<std::string, std::shared_ptr<Texture>, std::less<>> cache;
  return cache;
}

// A PNG file's size from its header: the signature, then an IHDR chunk of 13 bytes. False for
// anything else, which then goes through the decoder for its error.
bool ReadPngSize(const std::filesystem::path& file, int& width, int& height) {
  std::ifstream in(file, std::ios::binary);
  // 24 bytes reach to the end of the height: 8 of signature, 4 of chunk length, 4 of chunk type,
  // then 4 each for width and height.
  std::array<unsigned char, 24> head{};
  if (!in.read(reinterpret_cast<char*>(head.data()), head.size())) return false;
  constexpr std::array<unsigned char, 16> kStart{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
  if (!std::equal(kStart.begin(), kStart.end(), head.begin())) return false;
  // PNG stores numbers with the highest byte first: the bytes 0, 0, 1, 0 give 256.
  const auto word = [&](std::size_t at) {
    return (std::uint32_t{head[at]} << 24) | (std::uint32_t{head[at + 1]} << 16) | (std::uint32_t{head[at + 2]} << 8) |
           std::uint32_t{head[at + 3]};
  };
  const std::uint32_t w = word(16), h = word(20);
  // PNG sizes are 1 to 2^31 - 1.
  if (w == 0 || h == 0 || w > 0x7fffffffu || h > 0x7fffffffu) return false;
  width = static_cast<int>(w);
  height = static_cast<int>(h);
  return true;
}

constexpr std::string_view kShapePrefix = "shape:";
constexpr int kShapeSize = 64;

}  // namespace

Image::Image(int w, int h, Color32 fill) : width(std::max(w, 0)), height(std::max(h, 0)) {
  // The cast comes first so that the whole product is computed in size_t; as int it could overflow
  // for large images. Negative sizes were clamped to 0 above and give an empty buffer.
  rgba.resize(static_cast<std::size_t>(width) * height * 4);
  // A whole texel at a time (the compiler writes several at once), not four byte stores.
  const std::uint8_t texel[4] = {fill.r, fill.g, fill.b, fill.a};
  std::uint8_t* const data = rgba.data();
  for (std::size_t i = 0; i < rgba.size(); i += 4) std::memcpy(data + i, texel, 4);
}

Color32 Image::GetPixel(int x, int y) const noexcept {
  if (x < 0 || y < 0 || x >= width || y >= height) return {0, 0, 0, 0};
  // Four bytes a pixel, row by row: in an image 10 wide, pixel (3, 2) starts at byte (2 * 10 + 3)
  // * 4 = 92.
  const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 4;
  return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
}

// Writes outside the image are ignored, so callers may draw past the edges.
void Image::SetPixel(int x, int y, Color32 color) noexcept {
  if (x < 0 || y < 0 || x >= width || y >= height) return;
  const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 4;
  rgba[i] = color.r;
  rgba[i + 1] = color.g;
  rgba[i + 2] = color.b;
  rgba[i + 3] = color.a;
}

bool Image::SavePng(const std::filesystem::path& file) const {
  EnsureImageLibrary();
  if (IsEmpty()) {
    LogError("An empty image cannot be saved: " + file.string());
    return false;
  }
  // The surface borrows the pixels instead of copying them, hence the const_cast; `rgba` must
  // outlive it, and SDL_FreeSurface leaves the buffer to the vector. RGBA32 means the byte order
  // R, G, B, A on any machine.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(rgba.data()), width, height, 32,
                                                            width * 4, SDL_PIXELFORMAT_RGBA32);
  if (surface == nullptr) {
    LogError(std::string("Image surface: ") + SDL_GetError());
    return false;
  }
  const bool saved = IMG_SavePNG(surface, file.string().c_str()) == 0;
  if (!saved) LogError("Could not write " + file.string() + ": " + IMG_GetError());
  SDL_FreeSurface(surface);
  return saved;
}

Image Image::LoadPng(const std::filesystem::path& file) {
  EnsureImageLibrary();
  SDL_Surface* loaded = IMG_Load(file.string().c_str());
  if (loaded == nullptr) throw std::runtime_error("Could not read image " + file.string() + ": " + IMG_GetError());
  std::optional<Image> image = render_detail::TakeSurfaceImage(loaded);
  if (!image) throw std::runtime_error("Could not convert image " + file.string());
  return std::move(*image);
}

// The sizes are read from `image_`, not from the moved-from parameter, which relies on `image_`
// being declared before `width_` and `height_`.
Texture::Texture(Image image, std::string name)
    : Object(std::move(name)), image_(std::move(image)), width_(image_.width), height_(image_.height) {}

Texture::Texture(std::filesystem::path pending, int width, int height, std::string name)
    : Object(std::move(name)), pending_(std::move(pending)), width_(width), height_(height) {}

// Runs from a const getter, so it writes mutable members. `pending_` is cleared last: if reading
// or the size check throws, the path stays and the next read tries again. The sizes must agree
// because callers may already have used the header's width and height.
void Texture::Decode() const {
  Image image = Image::LoadPng(pending_);
  if (image.width != width_ || image.height != height_)
    throw std::runtime_error("Image " + pending_.string() + " decodes to " + std::to_string(image.width) + "x" +
                             std::to_string(image.height) + ", not the " + std::to_string(width_) + "x" +
                             std::to_string(height_) + " its header gives");
  image_ = std::move(image);
  pending_.clear();
}

Texture::~Texture() { render_detail::ReleaseTexture(gpu_); }

// Dropping the pending path keeps a late decode from overwriting the new pixels. The size may
// change, so the whole image is marked for upload instead of a region.
void Texture::SetImage(Image image) {
  image_ = std::move(image);
  pending_.clear();
  width_ = image_.width;
  height_ = image_.height;
  gpu_.dirty = true;
}

void Texture::SetRegion(int x, int y, int width, int height, const std::uint8_t* rgba) {
  GetImage();  // the rest of the pixels stay as the file has them
  // The clipped rectangle has inclusive ends. With x = -2 and width = 5, x0 is 0 and x1 is 2:
  // three columns are copied, starting two pixels into each source row.
  const int x0 = std::max(x, 0), y0 = std::max(y, 0);
  const int x1 = std::min(x + width, image_.width) - 1, y1 = std::min(y + height, image_.height) - 1;
  if (rgba == nullptr || x1 < x0 || y1 < y0) return;
  const std::size_t stride = static_cast<std::size_t>(image_.width) * 4;
  // Source rows keep their unclipped width, so the step from row to row stays right when columns
  // are cut off.
  const std::size_t sourceStride = static_cast<std::size_t>(width) * 4;
  for (int row = y0; row <= y1; ++row)
    std::copy_n(rgba + static_cast<std::size_t>(row - y) * sourceStride + static_cast<std::size_t>(x0 - x) * 4,
                static_cast<std::size_t>(x1 - x0 + 1) * 4,
                image_.rgba.data() + static_cast<std::size_t>(row) * stride + static_cast<std::size_t>(x0) * 4);
  // Changes gather into one bounding rectangle until it is emptied. Two small edits in opposite
  // corners therefore mark everything between them as well.
  if (gpu_.region_x1 < gpu_.region_x0) {
    gpu_.region_x0 = x0;
    gpu_.region_y0 = y0;
    gpu_.region_x1 = x1;
    gpu_.region_y1 = y1;
  } else {
    gpu_.region_x0 = std::min(gpu_.region_x0, x0);
    gpu_.region_y0 = std::min(gpu_.region_y0, y0);
    gpu_.region_x1 = std::max(gpu_.region_x1, x1);
    gpu_.region_y1 = std::max(gpu_.region_y1, y1);
  }
}

std::shared_ptr<Texture> Texture::CreateSolid(int width, int height, Color color) {
  return std::make_shared<Texture>(Image(width, height, color.ToColor32()), "Solid");
}

std::shared_ptr<Texture> Texture::CreateChecker(int width, int height, int cellSize, Color a, Color b) {
  Image image(width, height);
  // At least 1, since the cell size is a divisor below. With cells of 8, pixel (9, 3) lies in cell
  // (1, 0), whose odd sum picks the second colour.
  const int cell = std::max(cellSize, 1);
  const Color32 first = a.ToColor32(), second = b.ToColor32();
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) image.SetPixel(x, y, ((x / cell + y / cell) % 2 == 0) ? first : second);
  return std::make_shared<Texture>(std::move(image), "Checker");
}

std::shared_ptr<Texture> Texture::CreateCircle(int diameter, Color color, float softness) {
  Image image(diameter, diameter);
  const float radius = static_cast<float>(diameter) * 0.5f;
  const float edge = std::max(softness, 0.001f);
  Color32 pixel = color.ToColor32();
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) {
      const float dx = static_cast<float>(x) + 0.5f - radius, dy = static_cast<float>(y) + 0.5f - radius;
      // Coverage falls from 1 to 0 over the last `edge` pixels inside the radius. For diameter 64
      // and softness 1.5, a pixel centre 31.25 from the middle gets (32 - 31.25) / 1.5 = 0.5.
      const float coverage = std::clamp((radius - std::sqrt(dx * dx + dy * dy)) / edge, 0.0f, 1.0f);
      // Only alpha varies; pixels outside the disc keep its colour, so filtering across the edge
      // brings in no other tint.
      pixel.a = static_cast<std::uint8_t>(std::lround(coverage * color.a * 255.0f));
      image.SetPixel(x, y, pixel);
    }
  return std::make_shared<Texture>(std::move(image), "Circle");
}

std::shared_ptr<Texture> Texture::LoadFile(const std::filesystem::path& file) {
  std::shared_ptr<Texture> texture;
  int width = 0, height = 0;
  // With a context the pixels go up at the first draw anyway, and a bad file fails here.
  if (!render_detail::HasContext() && ReadPngSize(file, width, height))
    texture = std::shared_ptr<Texture>(new Texture(file, width, height, file.stem().string()));
  else
    texture = std::make_shared<Texture>(Image::LoadPng(file), file.stem().string());
  // Textures drawn in code keep the default, clamp.
  texture->SetWrapMode(TextureWrapMode::Repeat);
  return texture;
}

// Callers asking for the same name share one object, so a change to its pixels or modes shows for
// all of them. Every failure throws before the cache is written, so a name that failed is tried
// afresh next time.
std::shared_ptr<Texture> Texture::Get(std::string_view name) {
  auto& cache = Cache();
  if (auto found = cache.find(name); found != cache.end()) return found->second;
  std::shared_ptr<Texture> texture;
  if (name.starts_with(kShapePrefix)) {
    const std::string_view shape = name.substr(kShapePrefix.size());
    if (shape == "solid")
      texture = CreateSolid(kShapeSize, kShapeSize, Color::White());
    else if (shape == "circle")
      texture = CreateCircle(kShapeSize, Color::White());
    else if (shape == "checker")
      texture = CreateChecker(kShapeSize, kShapeSize, 8, Color::White(), Color(0.8f, 0.8f, 0.8f));
    else
      throw std::runtime_error("Unknown texture shape: " + std::string(name));
  } else {
    std::filesystem::path file;
    try {
      file = ResolveContentFile("textures", name);
    } catch (const SceneFileError& error) {
      throw std::runtime_error(std::string("Bad texture name '") + std::string(name) + "': " + error.what());
    }
    file.replace_extension(".png");
    texture = LoadFile(file);
  }
  texture->SetSource(std::string(name));
  cache.emplace(std::string(name), texture);
  return texture;
}

// Textures held elsewhere live on, but the next Get for their name makes a separate object.
void Texture::ClearCache() { Cache().clear(); }

int Texture::ReleaseUnused() {
  int released = 0;
  auto& cache = Cache();
  for (auto it = cache.begin(); it != cache.end();) {
    // A count of 1 is the cache's own reference. Erasing returns the next entry, which keeps the
    // walk valid.
    if (it->second.use_count() == 1) {
      it = cache.erase(it);
      ++released;
    } else {
      ++it;
    }
  }
  return released;
}

}  // namespace quillmoor::engine
