/*
 * Checks the small value helpers for numbers, objects, enums, versions, colours and vectors,
 * mostly at the edges of their input: NaN, infinity, overflow, destroyed objects and malformed
 * text. The helpers are static calls, so most tests are plain input and output pairs, some of them
 * in tables with a trace that names the failing row. Shared state matters only in the round-trip
 * test, which seeds the engine's random generator before it draws colours. The enums and the
 * interface type declared between the tests exist to give the templates awkward types to work on.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "engine/core/object.h"
#include "engine/core/random.h"
#include "framework/extensions/base_extension.h"
#include "framework/extensions/color_extension.h"
#include "framework/extensions/numeric_extension.h"
#include "framework/extensions/object_extension.h"
#include "framework/extensions/vector_extension.h"

namespace quillmoor::framework {
namespace {

using engine::Color;
using engine::Color32;
using engine::Vector2;
using engine::Vector3;

TEST(NumericExtensionTest, CutTruncatesTowardZeroAndClampsOutOfRange) {
  // The tail is the number of decimal places to keep, and a negative one cuts digits left of the
  // point: 1234.5 with -2 scales to 12.345, truncates to 12 and scales back to 1200. Clamping
  // happens on the scaled value, so the largest result shrinks as the tail grows: 1e30 with tail 2
  // ends at 2147483647 / 100. NaN becomes 0.
  struct Case {
    float value;
    int tail;
    float expected;
  } cases[] = {
      {1.23456f, 2, 1.23f},
      {-1.239f, 2, -1.23f},
      {5.0f, 0, 5.0f},
      {0.999f, 0, 0.0f},
      {1234.5f, -2, 1200.0f},
      // Beyond the int range the scaled value is clamped rather than converted undefined.
      {3e9f, 0, 2147483647.0f},
      {-3e9f, 0, -2147483648.0f},
      {1e30f, 2, 21474836.47f},
      {std::numeric_limits<float>::infinity(), 1, 214748364.7f},
      {std::numeric_limits<float>::quiet_NaN(), 2, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.value << " tail " << c.tail);
    EXPECT_FLOAT_EQ(NumericExtension::Cut(c.value, c.tail), c.expected);
  }
}

TEST(NumericExtensionTest, ClampParityAndNaN) {
  EXPECT_EQ(NumericExtension::Clamp(5, 0, 3), 3);
  EXPECT_EQ(NumericExtension::Clamp(-1, 0, 3), 0);
  EXPECT_EQ(NumericExtension::Clamp(2, 0, 3), 2);
  // NaN compares false with both bounds, so a clamp built on the two comparisons alone would hand
  // it back; the lower bound is expected instead.
  EXPECT_EQ(NumericExtension::Clamp(std::numeric_limits<float>::quiet_NaN(), 0.0f, 1.0f), 0.0f);
  EXPECT_EQ(NumericExtension::Clamp(std::string("m"), std::string("a"), std::string("f")), "f");
  // In C++ -3 % 2 is -1, so a parity check that compares the remainder with 1 would miss negative
  // odd numbers.
  EXPECT_TRUE(NumericExtension::IsOdd(-3));
  EXPECT_FALSE(NumericExtension::IsEven(-3));
  EXPECT_TRUE(NumericExtension::IsEven(0));
  EXPECT_TRUE(NumericExtension::IsEven(-4));
}

TEST(ObjectExtensionTest, DestroyedEngineObjectCountsAsNull) {
  auto object = std::make_shared<engine::Object>("probe");
  EXPECT_FALSE(ObjectExtension::IsNull(object));
  engine::Handle<engine::Object> handle(object);
  // The shared pointer still owns the object after this call, so from here on the null result
  // comes from the destroyed mark and not from an empty pointer.
  object->MarkDestroyed();
  EXPECT_TRUE(ObjectExtension::IsNull(object));
  EXPECT_TRUE(ObjectExtension::IsNull(handle));
  // Types that are not engine objects have no destroyed state, so only the pointer itself counts
  // for them.
  EXPECT_TRUE(ObjectExtension::IsNull(std::shared_ptr<int>()));
  EXPECT_FALSE(ObjectExtension::IsNull(std::make_shared<int>(1)));
  EXPECT_TRUE(ObjectExtension::IsNull(nullptr));
}

struct Interface {
  virtual ~Interface() = default;
};
// Interface has no relation to engine::Object; the two meet only in this type, so a pointer to
// Interface says nothing at compile time about being destroyable.
struct EngineThing : engine::Object, Interface {};

TEST(ObjectExtensionTest, InterfacePointerToDestroyedEngineObjectCountsAsNull) {
  auto thing = std::make_shared<EngineThing>();
  // IsNull gets a static type without MarkDestroyed, so it has to find the engine object behind
  // the pointer at run time. The view does not own anything; thing keeps the object alive.
  const Interface* view = thing.get();
  EXPECT_FALSE(ObjectExtension::IsNull(view));
  thing->MarkDestroyed();
  EXPECT_TRUE(ObjectExtension::IsNull(view));
}

enum class Sparse { Negative = -3, Zero = 0, Two = 2, Big = 300 };
// Declared out of numeric order on purpose of the check below: the result must follow the values
// 0, 1, 255 and not the declaration. 255 is also the top of the underlying type, where a loop
// counter of that same type would wrap.
enum Plain : unsigned char { PlainA = 1, PlainB = 0, PlainC = 255 };

TEST(BaseExtensionTest, EnumValuesInAscendingOrder) {
  EXPECT_EQ(BaseExtension::GetEnumValues<Sparse>(),
            (std::vector<Sparse>{Sparse::Negative, Sparse::Zero, Sparse::Two, Sparse::Big}));
  EXPECT_EQ(BaseExtension::GetEnumValues<Plain>(), (std::vector<Plain>{PlainB, PlainA, PlainC}));
}

TEST(BaseExtensionTest, ToVersion) {
  // Parts that are not given are stored as -1, not 0.
  EXPECT_EQ(BaseExtension::ToVersion("1.2"), (Version{1, 2, -1, -1}));
  EXPECT_EQ(BaseExtension::ToVersion("1.2.3.4"), (Version{1, 2, 3, 4}));
  EXPECT_EQ(BaseExtension::ToVersion("10.0.7").ToString(), "10.0.7");
  // The third part decides: -1 for the absent one is less than the 0 that was written out.
  EXPECT_LT(BaseExtension::ToVersion("1.2"), BaseExtension::ToVersion("1.2.0"));
  // Parts compare as numbers, 9 < 10; compared as text the order would be reversed.
  EXPECT_LT(BaseExtension::ToVersion("1.9"), BaseExtension::ToVersion("1.10"));
  // Two to four parts are accepted, each made of digits only. The last entry is well formed but
  // does not fit in a 32-bit int, and it must raise the same exception type as the others.
  for (const char* bad : {"1", "", "1.", ".1", "1.2.3.4.5", "1.-2", "a.b", "1.2x", "1.99999999999"}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW(BaseExtension::ToVersion(bad), std::invalid_argument);
  }
}

TEST(ColorExtensionTest, HexAndPacking) {
  EXPECT_EQ(Color32Extension::ToHex(Color32(255, 0, 0, 255)), "#FF0000FF");
  // The packed number keeps alpha in the top byte, followed by red, green and blue, whereas the
  // hex text puts alpha last. The same opaque red is therefore 0xFFFF0000 packed and FF0000FF as
  // text.
  EXPECT_EQ(Color32Extension::ToUInt(Color32(255, 0, 0, 255)), 0xFFFF0000u);
  EXPECT_EQ(Color32Extension::ToInt(Color32(255, 0, 0, 255)), static_cast<std::int32_t>(0xFFFF0000u));
  EXPECT_EQ(Color32Extension::ToColor32(0x80102030u), Color32(0x10, 0x20, 0x30, 0x80));
  // 0.5 * 255 is 127.5 and rounds up to 128, which is 80 in hex; truncation would give 7F.
  EXPECT_EQ(ColorExtension::ToHex(Color(1.0f, 0.5f, 0.0f, 1.0f)), "#FF8000FF");
  // Channels are clamped to 0..1 before conversion, so 2.0 becomes FF and -1.0 becomes 00.
  EXPECT_EQ(ColorExtension::ToHex(Color(2.0f, -1.0f, 0.0f, 0.0f)), "#FF000000");
}

TEST(ColorExtensionTest, ShiftAndSet) {
  // Shift moves red, green and blue and leaves alpha at 0.3. Red would reach 1.1 and stops at 1.
  EXPECT_EQ(ColorExtension::Shift(Color(0.9f, 0.1f, 0.5f, 0.3f), 0.2f), Color(1.0f, 0.3f, 0.7f, 0.3f));
  EXPECT_EQ(ColorExtension::Shift(Color(0.1f, 0.5f, 0.0f, 0.3f), -0.2f).r, 0.0f);
  // 250 + 10 has to saturate at 255; arithmetic in a byte would wrap to 4.
  EXPECT_EQ(Color32Extension::Shift(Color32(250, 10, 0, 7), 10), Color32(255, 20, 10, 7));
  EXPECT_EQ(ColorExtension::SetA(Color::Red(), 0.5f), Color(1, 0, 0, 0.5f));
  // An empty optional keeps the channel as it was, so only green changes here.
  EXPECT_EQ(ColorExtension::Set(Color::Red(), std::nullopt, 1.0f), Color(1, 1, 0, 1));
  EXPECT_EQ(Color32Extension::SetG(Color32(1, 2, 3, 4), 9), Color32(1, 9, 3, 4));
}

// The expected numbers follow the model in which brightness is (max + min) / 2. For (0.2, 0.4,
// 0.3) that is 0.3, saturation is 0.2 / 0.6 = 1/3, and hue is 120 + 60 * (0.3 - 0.2) / 0.2 = 150.
// Grey has no hue of its own and reports 0 for both hue and saturation.
TEST(ColorExtensionTest, HueSaturationBrightness) {
  struct Case {
    Color color;
    float hue, saturation, brightness;
  } cases[] = {
      {Color::Red(), 0, 1, 0.5f},
      {Color::Green(), 120, 1, 0.5f},
      {Color::Blue(), 240, 1, 0.5f},
      {Color(1, 0, 1), 300, 1, 0.5f},
      {Color(0.5f, 0.5f, 0.5f), 0, 0, 0.5f},
      {Color(1, 0.5f, 0.5f), 0, 1, 0.75f},
      {Color(0.2f, 0.4f, 0.3f), 150, 1.0f / 3.0f, 0.3f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ColorExtension::ToHex(c.color));
    EXPECT_NEAR(ColorExtension::GetHue(c.color), c.hue, 1e-4);
    EXPECT_NEAR(ColorExtension::GetSaturation(c.color), c.saturation, 1e-5);
    EXPECT_NEAR(ColorExtension::GetBrightness(c.color), c.brightness, 1e-6);
  }
  EXPECT_NEAR(Color32Extension::GetHue(Color32(0, 0, 255, 255)), 240, 1e-4);
}

TEST(ColorExtensionTest, HsbRoundTrip) {
  // A fixed seed makes a failing colour come up again on the next run.
  engine::Random::Seed(42);
  for (int i = 0; i < 500; ++i) {
    const Color color = ColorExtension::RandomColor();
    ASSERT_EQ(color.a, 1.0f);
    const Color back = ColorExtension::FromHsb(ColorExtension::GetHue(color), ColorExtension::GetSaturation(color),
                                               ColorExtension::GetBrightness(color));
    // ASSERT ends the test at the first bad sample instead of printing up to 500 similar failures.
    ASSERT_NEAR(back.r, color.r, 1e-4);
    ASSERT_NEAR(back.g, color.g, 1e-4);
    ASSERT_NEAR(back.b, color.b, 1e-4);
  }
  const Color32 random32 = Color32Extension::RandomColor();
  EXPECT_EQ(random32.a, 255);
}

TEST(VectorExtensionTest, MixedDimensionsAndClamp) {
  using V = VectorExtension;
  EXPECT_EQ(V::Clamp(Vector3(5, -5, 0.5f), 0, 1), Vector3(1, 0, 0.5f));
  EXPECT_EQ(V::Clamp(Vector2(2, -2), -1, 1), Vector2(1, -1));
  // The result has the dimension of the first operand. A missing z counts as 0 when a Vector2 is
  // added to a Vector3, and a surplus z is ignored the other way round, as the 9 in the next check
  // is.
  EXPECT_EQ(V::Add(Vector3(1, 2, 3), Vector2(1, 1)), Vector3(2, 3, 3));
  EXPECT_EQ(V::Sub(Vector2(1, 2), Vector3(1, 1, 9)), Vector2(0, 1));
  // Three offsets turn a Vector2 into a Vector3, with z starting from 0.
  EXPECT_EQ(V::Translate(Vector2(1, 2), 1.0f, 1.0f, 5.0f), Vector3(2, 3, 5));
  EXPECT_EQ(V::Translate(Vector3(1, 2, 3), Vector2(1, 1)), Vector3(2, 3, 3));
  EXPECT_EQ(V::Translate(Vector3(1, 2, 3), 1.0f, 1.0f, 1.0f), Vector3(2, 3, 4));
  EXPECT_EQ(V::FlipZ(Vector3(1, 2, 3)), Vector3(1, 2, -3));
  EXPECT_EQ(V::SetY(Vector2(1, 2), 7), Vector2(1, 7));
  EXPECT_EQ(V::ToVector3(Vector2(1, 2)), Vector3(1, 2, 0));
  // Each axis is compared by itself: both differ by 0.09, while the straight distance of about
  // 0.127 would exceed the tolerance.
  EXPECT_TRUE(V::CompareTo(Vector2(0, 0), Vector2(0.09f, -0.09f), 0.1f));
  EXPECT_FALSE(V::CompareTo(Vector3(0, 0, 0), Vector3(0, 0, 0.1f), 0.1f));  // strictly below
}

}  // namespace
}  // namespace quillmoor::framework
