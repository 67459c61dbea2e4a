#pragma once
// Checksums, hashes and Base64 over bytes. Digests come back as raw bytes; ToHex prints them
// as lower-case hex. Thread safe.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillmoor::engine {

using Bytes = std::vector<std::uint8_t>;

// CRC-32 as zlib computes it (polynomial 0xEDB88320, initial and final xor 0xFFFFFFFF).
std::uint32_t Crc32(std::string_view data);

Bytes Md5(std::string_view data);
Bytes Sha1(std::string_view data);
Bytes Sha256(std::string_view data);
Bytes HmacSha256(std::string_view key, std::string_view data);

std::string ToHex(const Bytes& bytes);
// Hex digits in any case; nothing for an odd length or a non-hex character.
std::optional<Bytes> FromHex(std::string_view hex);

// The MD5 of `data` as 32 lower-case hex digits: the content hash text of settings bundles.
inline std::string Md5Hex(std::string_view data) { return ToHex(Md5(data)); }

// Standard alphabet with '=' padding.
std::string Base64Encode(std::string_view data);
inline std::string Base64Encode(const Bytes& data) {
  return Base64Encode(std::string_view(reinterpret_cast<const char*>(data.data()), data.size()));
}
// Nothing for text that is not padded standard Base64 (white space is not allowed).
std::optional<Bytes> Base64Decode(std::string_view text);

}  // namespace quillmoor::engine
