/*
 * Turns text or bytes, with an optional salt, into a hex digest, and keys text into a Base64 HMAC.
 * The Md5 and Sha1 shorthands and the byte overload all end in the text overload of Hash, so
 * salting and the choice of algorithm sit in one place.
 */
#include "framework/module_services/hash_utilities.h"

#include "engine/text/hashes.h"

namespace quillmoor::framework {

std::string HashUtilities::Hash(std::string_view text, std::string_view salt, HashAlgorithm algorithm) {
  std::string data(text);
  // Text "ab" with salt "c" hashes the bytes "abc"; salting in another order would change the
  // digests.
  data.append(salt);
  switch (algorithm) {
    case HashAlgorithm::Md5: return engine::ToHex(engine::Md5(data));
    case HashAlgorithm::Sha1: return engine::ToHex(engine::Sha1(data));
    case HashAlgorithm::Sha256: return engine::ToHex(engine::Sha256(data));
  }
  // Reached only by a value outside the three enumerators, such as a cast integer.
  return {};
}

std::string HashUtilities::Hash(const std::vector<std::uint8_t>& bytes, std::string_view salt,
                                HashAlgorithm algorithm) {
  return Hash(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), salt, algorithm);
}

std::string HashUtilities::Md5Hash(std::string_view text, std::string_view salt) {
  return Hash(text, salt, HashAlgorithm::Md5);
}
std::string HashUtilities::Md5Hash(const std::vector<std::uint8_t>& bytes, std::string_view salt) {
  return Hash(bytes, salt, HashAlgorithm::Md5);
}
std::string HashUtilities::Sha1Hash(std::string_view text, std::string_view salt) {
  return Hash(text, salt, HashAlgorithm::Sha1);
}
std::string HashUtilities::Sha1Hash(const std::vector<std::uint8_t>& bytes, std::string_view salt) {
  return Hash(bytes, salt, HashAlgorithm::Sha1);
}
std::string HashUtilities::SHA256HMAC(std::string_view text, std::string_view key) {
  return engine::Base64Encode(engine::HmacSha256(key, text));
}

}  // namespace quillmoor::framework
