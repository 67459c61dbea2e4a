/*
 * Plain value types whose operators return new values, plus the conversions between float and byte
 * colours and from double to int. The vectors and colours compare exactly, component by component;
 * Approximately is the tolerant test for single floats. The conversions to int and to bytes limit
 * their input before the cast, since casting a value the target cannot hold is undefined.
 */
#pragma once
// Small value types for colours and vectors, and the engine's tolerant float comparison.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace quillmoor::engine {

// Approximately equal: the difference is below the larger of a millionth of the larger
// magnitude and eight times the smallest positive float.
inline bool Approximately(float a, float b) noexcept {
  const float scale = std::max(std::fabs(a), std::fabs(b));
  // For 1000 and 1000.0005 the tolerance is about 0.001, so they count as equal. The second term
  // matters near zero: the comparison is strict, and with a tolerance of 0 even 0 and 0 would
  // differ. Against 0, a value such as 0.0000001 is still different, as the tolerance shrinks with
  // it. NaN equals nothing.
  return std::fabs(b - a) < std::max(0.000001f * scale, std::numeric_limits<float>::denorm_min() * 8.0f);
}

// Rounds to the nearest integer, halves to the even neighbour, clamped to the int range
// (NaN gives 0) so an out-of-range value never reaches an undefined conversion.
inline int RoundToInt(double value) noexcept {
  if (std::isnan(value)) return 0;
  // Halves go to even under the default rounding mode: 2.5 gives 2 and 3.5 gives 4.
  const double rounded = std::nearbyint(value);
  // A double holds both int limits exactly, so these comparisons lose nothing: 3e9 gives
  // 2147483647.
  if (rounded <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  if (rounded >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  return static_cast<int>(rounded);
}

// Truncates toward zero, clamped to the int range (NaN gives 0).
inline int TruncateToInt(double value) noexcept {
  if (std::isnan(value)) return 0;
  if (value <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  if (value >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  // The cast drops the fraction: 2.9 gives 2 and -2.9 gives -2.
  return static_cast<int>(value);
}

struct Vector2 {
  float x = 0.0f;
  float y = 0.0f;

  constexpr Vector2() noexcept = default;
  constexpr Vector2(float x_, float y_) noexcept : x(x_), y(y_) {}

  static constexpr Vector2 Zero() noexcept { return {}; }
  static constexpr Vector2 One() noexcept { return {1.0f, 1.0f}; }

  constexpr Vector2 operator+(Vector2 o) const noexcept { return {x + o.x, y + o.y}; }
  constexpr Vector2 operator-(Vector2 o) const noexcept { return {x - o.x, y - o.y}; }
  constexpr Vector2 operator-() const noexcept { return {-x, -y}; }
  constexpr Vector2 operator*(float f) const noexcept { return {x * f, y * f}; }
  // The divisor is not tested; zero gives infinities or NaN, not an error.
  constexpr Vector2 operator/(float f) const noexcept { return {x / f, y / f}; }
  // Built on the binary operator, so the arithmetic stands in one place.
  constexpr Vector2& operator+=(Vector2 o) noexcept { return *this = *this + o; }
  constexpr Vector2& operator-=(Vector2 o) noexcept { return *this = *this - o; }
  constexpr bool operator==(const Vector2&) const noexcept = default;

  float Magnitude() const noexcept { return std::sqrt(x * x + y * y); }
  // Spares the square root when lengths are only compared; the other side must then be squared
  // too. (3, 4) gives 25 here and 5 from Magnitude.
  constexpr float SqrMagnitude() const noexcept { return x * x + y * y; }
};
// Lets the factor stand on the left as well.
constexpr Vector2 operator*(float f, Vector2 v) noexcept { return v * f; }

struct Vector3 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;

  constexpr Vector3() noexcept = default;
  // Two arguments are enough for a point in the z = 0 plane.
  constexpr Vector3(float x_, float y_, float z_ = 0.0f) noexcept : x(x_), y(y_), z(z_) {}
  // Explicit, so a Vector2 does not turn into a Vector3 unnoticed. XY is the way back and drops z.
  constexpr explicit Vector3(Vector2 v) noexcept : x(v.x), y(v.y) {}

  static constexpr Vector3 Zero() noexcept { return {}; }
  static constexpr Vector3 One() noexcept { return {1.0f, 1.0f, 1.0f}; }

  constexpr Vector3 operator+(Vector3 o) const noexcept { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vector3 operator-(Vector3 o) const noexcept { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vector3 operator-() const noexcept { return {-x, -y, -z}; }
  constexpr Vector3 operator*(float f) const noexcept { return {x * f, y * f, z * f}; }
  constexpr Vector3 operator/(float f) const noexcept { return {x / f, y / f, z / f}; }
  constexpr Vector3& operator+=(Vector3 o) noexcept { return *this = *this + o; }
  constexpr Vector3& operator-=(Vector3 o) noexcept { return *this = *this - o; }
  constexpr bool operator==(const Vector3&) const noexcept = default;

  constexpr Vector2 XY() const noexcept { return {x, y}; }
  float Magnitude() const noexcept { return std::sqrt(x * x + y * y + z * z); }
  constexpr float SqrMagnitude() const noexcept { return x * x + y * y + z * z; }
};
constexpr Vector3 operator*(float f, Vector3 v) noexcept { return v * f; }

// Declared ahead because Color names it as a return type before it is defined.
struct Color32;

// A float colour; channels nominally 0..1.
struct Color {
  float r = 0.0f;
  float g = 0.0f;
  float b = 0.0f;
  // A default colour is opaque black; Clear is the one with alpha 0.
  float a = 1.0f;

  constexpr Color() noexcept = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) noexcept : r(r_), g(g_), b(b_), a(a_) {}

  static constexpr Color White() noexcept { return {1.0f, 1.0f, 1.0f, 1.0f}; }
  static constexpr Color Black() noexcept { return {0.0f, 0.0f, 0.0f, 1.0f}; }
  static constexpr Color Clear() noexcept { return {0.0f, 0.0f, 0.0f, 0.0f}; }
  static constexpr Color Red() noexcept { return {1.0f, 0.0f, 0.0f, 1.0f}; }
  static constexpr Color Green() noexcept { return {0.0f, 1.0f, 0.0f, 1.0f}; }
  static constexpr Color Blue() noexcept { return {0.0f, 0.0f, 1.0f, 1.0f}; }

  constexpr bool operator==(const Color&) const noexcept = default;

  // Each channel clamped to 0..1, times 255, rounded with halves to even.
  constexpr Color32 ToColor32() const noexcept;
};

// An 8-bit colour.
struct Color32 {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;
  // Opaque by default, as in Color.
  std::uint8_t a = 255;

  constexpr Color32() noexcept = default;
  constexpr Color32(std::uint8_t r_, std::uint8_t g_, std::uint8_t b_, std::uint8_t a_ = 255) noexcept
      : r(r_), g(g_), b(b_), a(a_) {}

  constexpr bool operator==(const Color32&) const noexcept = default;

  // Each channel divided by 255.
  constexpr Color ToColor() const noexcept { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }
};

namespace detail {
// Rounds by hand because std::nearbyint cannot run in a constant expression. 0.5 scales to 127.5;
// 127 is odd, so the half goes up to 128, while 76.5 would stay at 76.
constexpr std::uint8_t ChannelToByte(float channel) noexcept {
  // NaN fails both comparisons and ends at 0.
  const float clamped = channel >= 1.0f ? 1.0f : (channel > 0.0f ? channel : 0.0f);
  const float scaled = clamped * 255.0f;
  // The value is not negative here, so the cast rounds down and the fraction lies in [0, 1). At
  // full scale it is 255 with no fraction, so the result cannot reach 256.
  auto whole = static_cast<int>(scaled);
  const float fraction = scaled - static_cast<float>(whole);
  if (fraction > 0.5f || (fraction == 0.5f && (whole & 1) != 0)) ++whole;
  return static_cast<std::uint8_t>(whole);
}
}  // namespace detail

// Defined down here because it builds a Color32, which must be complete by then. A byte colour
// taken through ToColor and back keeps its bytes, as the float error is far below half a step.
constexpr Color32 Color::ToColor32() const noexcept {
  return {detail::ChannelToByte(r), detail::ChannelToByte(g), detail::ChannelToByte(b), detail::ChannelToByte(a)};
}

}  // namespace quillmoor::engine
