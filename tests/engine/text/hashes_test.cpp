/*
 * Compares the checksum, digest and keyed-hash functions with published test values, and checks
 * that the hex and Base64 decoders undo encoding and return no value for malformed text.
 */
#include "engine/text/hashes.h"

#include <gtest/gtest.h>

namespace quillmoor::engine {
namespace {

TEST(HashesTest, KnownVectors) {
  EXPECT_EQ(Crc32("123456789"), 0xCBF43926u);
  EXPECT_EQ(Crc32(""), 0u);
  EXPECT_EQ(Md5Hex(""), "d41d8cd98f00b204e9800998ecf8427e");
  EXPECT_EQ(Md5Hex("abc"), "900150983cd24fb0d6963f7d28e17f72");
  EXPECT_EQ(ToHex(Sha1("abc")), "a9993e364706816aba3e25717850c26c9cd0d89d");
  EXPECT_EQ(ToHex(HmacSha256("key", "The quick brown fox jumps over the lazy dog")),
            "f7bc83f430538424b13298e6aa6fb143ef4d59a14946175997479dbc2d1a3cd8");
}

TEST(HashesTest, HexAndBase64RoundTripAndRefuseBadText) {
  // Digits of either case are accepted, two per byte.
  EXPECT_EQ(FromHex("00Ff10"), (Bytes{0x00, 0xFF, 0x10}));
  // Three digits leave half a byte over.
  EXPECT_FALSE(FromHex("abc"));
  EXPECT_FALSE(FromHex("zz"));
  const struct {
    const char* plain;
    const char* encoded;
  } cases[] = {{"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foobar", "Zm9vYmFy"}};
  // The inputs cover each padding length: "f" needs two signs, "fo" one and "foo" none.
  for (const auto& c : cases) {
    EXPECT_EQ(Base64Encode(std::string_view(c.plain)), c.encoded);
    const auto decoded = Base64Decode(c.encoded);
    ASSERT_TRUE(decoded) << c.encoded;
    EXPECT_EQ(std::string(decoded->begin(), decoded->end()), c.plain);
  }
  // Refused in turn: a length that is no multiple of four, padding before a data character, and a
  // character outside the alphabet.
  EXPECT_FALSE(Base64Decode("Zg="));
  EXPECT_FALSE(Base64Decode("Z=g="));
  EXPECT_FALSE(Base64Decode("Zm9*"));
}

}  // namespace
}  // namespace quillmoor::engine
