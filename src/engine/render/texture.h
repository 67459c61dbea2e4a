#pragma once
// Images in memory and textures made from them.
//
// A Texture keeps its pixels in memory (RGBA, 8 bits a channel, top row first), so headless
// runs see the same sizes and pixels as windowed ones; the GL back end uploads them on first
// use. A PNG file loaded while no GL context is current (a headless run) takes its size from the
// file's header and decodes its pixels at their first read: a headless battle never reads them.
// Texture coordinates put (0, 0) at the bottom-left of the image.
//
// Textures come from PNG files under content/textures/ or from shapes drawn in code. A
// texture name, as scene files name them, is a content name ("ground" →
// content/textures/ground.png) or one of the built-in shapes "shape:solid" (64×64 white),
// "shape:circle" (a white disc, 64 px across, soft edge), "shape:checker" (64×64, 8 px
// cells of white and light grey). Renderers tint them with their colour. Main thread only.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"

namespace quillmoor::engine {

struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;  // width * height * 4 bytes, top row first

  Image() = default;
  Image(int w, int h, Color32 fill = {0, 0, 0, 0});
  bool IsEmpty() const noexcept { return width <= 0 || height <= 0; }
  // (0, 0) is the top-left pixel. Out of range: a transparent black pixel.
  Color32 GetPixel(int x, int y) const noexcept;
  void SetPixel(int x, int y, Color32 color) noexcept;

  // False (with a logged error) when the file cannot be written.
  bool SavePng(const std::filesystem::path& file) const;
  // Throws std::runtime_error naming the file when it cannot be read.
  static Image LoadPng(const std::filesystem::path& file);
};

enum class TextureWrapMode { Clamp = 0, Repeat = 1 };
enum class FilterMode { Point = 0, Bilinear = 1 };

class Texture final : public Object {
 public:
  explicit Texture(Image image, std::string name = {});
  ~Texture() override;

  int GetWidth() const noexcept { return width_; }
  int GetHeight() const noexcept { return height_; }
  // No pixels at all; known without decoding a file's pixels.
  bool IsEmpty() const noexcept { return width_ <= 0 || height_ <= 0; }
  // Throws std::runtime_error naming the file when pixels decoded late cannot be read.
  const Image& GetImage() const {
    if (!pending_.empty()) Decode();
    return image_;
  }
  // Replaces the pixels; the GPU copy is refreshed before the next draw.
  void SetImage(Image image);
  // Replaces the pixels of one rectangle (image coordinates, top row first; `rgba` holds
  // width × height pixels, rows top first); only that rectangle is uploaded again. A rectangle
  // reaching outside the image is clipped.
  void SetRegion(int x, int y, int width, int height, const std::uint8_t* rgba);

  TextureWrapMode GetWrapMode() const noexcept { return wrap_; }
  void SetWrapMode(TextureWrapMode mode) noexcept { wrap_ = mode; }
  FilterMode GetFilterMode() const noexcept { return filter_; }
  void SetFilterMode(FilterMode mode) noexcept { filter_ = mode; }

  // The texture name it was made from (empty for textures made in code); scene files store it.
  const std::string& GetSource() const noexcept { return source_; }
  void SetSource(std::string name) { source_ = std::move(name); }

  // --- shapes drawn in code (clamped, bilinear) ---
  static std::shared_ptr<Texture> CreateSolid(int width, int height, Color color);
  // Cells of `cellSize` pixels; the top-left cell has colour `a`.
  static std::shared_ptr<Texture> CreateChecker(int width, int height, int cellSize, Color a, Color b);
  // A disc filling the square, transparent outside, with an edge `softness` pixels wide.
  static std::shared_ptr<Texture> CreateCircle(int diameter, Color color, float softness = 1.5f);

  // A PNG file (repeat wrap, bilinear). Throws std::runtime_error.
  static std::shared_ptr<Texture> LoadFile(const std::filesystem::path& file);
  // A texture by name (see the top of this file), made once and kept. Throws
  // std::runtime_error for an unknown shape, a bad content name or an unreadable file.
  static std::shared_ptr<Texture> Get(std::string_view name);
  // Forgets the kept textures (tests, content reloads).
  static void ClearCache();
  // Forgets the kept textures nothing else holds (their memory goes with them); how many went.
  static int ReleaseUnused();

  // GL back end state; only the back end touches it.
  struct GpuState {
    unsigned id = 0;
    int generation = -1;
    bool dirty = true;  // the whole image
    // Image rows/columns changed since the last upload (empty while x1 < x0).
    int region_x0 = 0, region_y0 = 0, region_x1 = -1, region_y1 = -1;
  };
  GpuState& GetGpuState() const noexcept { return gpu_; }

 private:
  // A PNG file whose pixels wait for their first read; its size came from its header.
  Texture(std::filesystem::path pending, int width, int height, std::string name);
  void Decode() const;

  mutable Image image_;
  mutable std::filesystem::path pending_;
  int width_ = 0;
  int height_ = 0;
  TextureWrapMode wrap_ = TextureWrapMode::Clamp;
  FilterMode filter_ = FilterMode::Bilinear;
  std::string source_;
  mutable GpuState gpu_;
};

}  // namespace quillmoor::engine
