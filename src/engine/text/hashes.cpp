/*
 * Computes checksums, digests and keyed digests of byte strings, and converts bytes to and from
 * hex and Base64 text. Digests come back from OpenSSL as raw bytes, so a caller wanting readable
 * text passes them on to ToHex. An OpenSSL failure is thrown as std::runtime_error, while
 * malformed text makes a decoder return nullopt, not a partial result. The CRC table is built on
 * first use and only read afterwards.
 */
#include "engine/text/hashes.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <array>
#include <memory>
#include <stdexcept>

namespace quillmoor::engine {

namespace {

// Entry i is the CRC of the single byte i, worked out lowest bit first with the reflected
// polynomial. For i = 128, seven shifts bring the value to 1 and the eighth step leaves
// 0xEDB88320.
std::array<std::uint32_t, 256> MakeCrcTable() {
  std::array<std::uint32_t, 256> table{};
  for (std::uint32_t i = 0; i < 256; ++i) {
    std::uint32_t value = i;
    for (int bit = 0; bit < 8; ++bit) value = (value & 1u) ? (0xEDB88320u ^ (value >> 1)) : (value >> 1);
    table[i] = value;
  }
  return table;
}

Bytes Digest(const EVP_MD* type, std::string_view data) {
  // The deleter frees the context on the normal return and on the throw below.
  std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
  unsigned char out[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (!context || EVP_DigestInit_ex(context.get(), type, nullptr) != 1 ||
      EVP_DigestUpdate(context.get(), data.data(), data.size()) != 1 ||
      EVP_DigestFinal_ex(context.get(), out, &length) != 1) {
    throw std::runtime_error("Digest failed");
  }
  // The buffer fits the largest digest, so only the first length bytes count: 16 for MD5, 20 for
  // SHA-1, 32 for SHA-256.
  return Bytes(out, out + length);
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

constexpr char kBase64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int Base64Value(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

}  // namespace

std::uint32_t Crc32(std::string_view data) {
  static const std::array<std::uint32_t, 256> table = MakeCrcTable();
  // Starting from all ones makes leading zero bytes change the result; with the final inversion,
  // empty input gives 0.
  std::uint32_t crc = 0xFFFFFFFFu;
  for (unsigned char c : data) crc = table[(crc ^ c) & 0xFFu] ^ (crc >> 8);
  return crc ^ 0xFFFFFFFFu;
}

Bytes Md5(std::string_view data) { return Digest(EVP_md5(), data); }
Bytes Sha1(std::string_view data) { return Digest(EVP_sha1(), data); }
Bytes Sha256(std::string_view data) { return Digest(EVP_sha256(), data); }

Bytes HmacSha256(std::string_view key, std::string_view data) {
  unsigned char out[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()), reinterpret_cast<const unsigned char*>(data.data()),
           data.size(), out, &length) == nullptr) {
    throw std::runtime_error("HMAC failed");
  }
  return Bytes(out, out + length);
}

std::string ToHex(const Bytes& bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text;
  text.reserve(bytes.size() * 2);
  for (std::uint8_t b : bytes) {
    text.push_back(kDigits[b >> 4]);
    text.push_back(kDigits[b & 0x0F]);
  }
  return text;
}

// Takes both letter cases but no prefix or spaces; "3F" gives 3 * 16 + 15 = 63. Empty text gives
// an empty Bytes, not nullopt.
std::optional<Bytes> FromHex(std::string_view hex) {
  if (hex.size() % 2 != 0) return std::nullopt;
  Bytes bytes;
  bytes.reserve(hex.size() / 2);
  for (std::size_t i = 0; i < hex.size(); i += 2) {
    const int high = HexValue(hex[i]);
    const int low = HexValue(hex[i + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    bytes.push_back(static_cast<std::uint8_t>(high * 16 + low));
  }
  return bytes;
}

std::string Base64Encode(std::string_view data) {
  std::string text;
  text.reserve((data.size() + 2) / 3 * 4);
  std::size_t i = 0;
  // Written as i + 2 < size because size - 2 would wrap around for inputs shorter than two bytes.
  for (; i + 2 < data.size(); i += 3) {
    // The uint8_t casts stop a signed char above 0x7F from spreading sign bits over its
    // neighbours. "Man" becomes 0x4D616E, split into 19, 22, 5, 46, which is "TWFu".
    const std::uint32_t v = (std::uint32_t(std::uint8_t(data[i])) << 16) |
                            (std::uint32_t(std::uint8_t(data[i + 1])) << 8) | std::uint8_t(data[i + 2]);
    text += {kBase64[(v >> 18) & 63], kBase64[(v >> 12) & 63], kBase64[(v >> 6) & 63], kBase64[v & 63]};
  }
  const std::size_t rest = data.size() - i;
  // Missing low bits count as zero: "M" gives "TQ==" and "Ma" gives "TWE=".
  if (rest == 1) {
    const std::uint32_t v = std::uint32_t(std::uint8_t(data[i])) << 16;
    text += {kBase64[(v >> 18) & 63], kBase64[(v >> 12) & 63], '=', '='};
  } else if (rest == 2) {
    const std::uint32_t v =
        (std::uint32_t(std::uint8_t(data[i])) << 16) | (std::uint32_t(std::uint8_t(data[i + 1])) << 8);
    text += {kBase64[(v >> 18) & 63], kBase64[(v >> 12) & 63], kBase64[(v >> 6) & 63], '='};
  }
  return text;
}

std::optional<Bytes> Base64Decode(std::string_view text) {
  if (text.size() % 4 != 0) return std::nullopt;
  Bytes bytes;
  bytes.reserve(text.size() / 4 * 3);
  for (std::size_t i = 0; i < text.size(); i += 4) {
    const bool last = i + 4 == text.size();
    int values[4];
    int padding = 0;
    for (int k = 0; k < 4; ++k) {
      const char c = text[i + k];
      // Padding is accepted only as the last one or two characters of the text; elsewhere '='
      // reaches Base64Value and is rejected.
      if (c == '=' && last && k >= 2) {
        values[k] = 0;
        ++padding;
        continue;
      }
      if (padding > 0) return std::nullopt;  // data after padding
      values[k] = Base64Value(c);
      if (values[k] < 0) return std::nullopt;
    }
    const std::uint32_t v = (std::uint32_t(values[0]) << 18) | (std::uint32_t(values[1]) << 12) |
                            (std::uint32_t(values[2]) << 6) | std::uint32_t(values[3]);
    bytes.push_back(static_cast<std::uint8_t>(v >> 16));
    // Each '=' drops one output byte: "TQ==" gives v = 0x4D0000 with padding 2, so only 0x4D is
    // kept.
    if (padding < 2) bytes.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
    if (padding < 1) bytes.push_back(static_cast<std::uint8_t>(v & 0xFF));
  }
  return bytes;
}

}  // namespace quillmoor::engine
