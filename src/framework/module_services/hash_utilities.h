#pragma once
// Salted digests as lower-case hex, and HMAC-SHA256 as Base64. A non-empty salt's UTF-8 bytes
// are appended to the data before hashing; an empty one hashes the data alone.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quillmoor::framework {

enum class HashAlgorithm { Md5, Sha1, Sha256 };

class HashUtilities {
 public:
  static std::string Hash(const std::vector<std::uint8_t>& bytes, std::string_view salt, HashAlgorithm algorithm);
  static std::string Hash(std::string_view text, std::string_view salt, HashAlgorithm algorithm);
  static std::string Md5Hash(std::string_view text, std::string_view salt = {});
  static std::string Md5Hash(const std::vector<std::uint8_t>& bytes, std::string_view salt = {});
  static std::string Sha1Hash(std::string_view text, std::string_view salt = {});
  static std::string Sha1Hash(const std::vector<std::uint8_t>& bytes, std::string_view salt = {});
  // HMAC-SHA256 of `text` keyed with `key`, as Base64.
  static std::string SHA256HMAC(std::string_view text, std::string_view key);
};

}  // namespace quillmoor::framework
