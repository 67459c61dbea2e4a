#pragma once
// Sound clips: WAV files read from content/sounds/<name>.wav, or silent clips of a given
// length. A clip knows its length without a sound device (headless runs still time it);
// the samples are handed to the mixer only when a source plays it on an open device.
// Main thread only.

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

namespace quillmoor::engine {

class AudioError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class AudioClip {
  struct Key {};

 public:
  // content/sounds/<name>.wav through the content root, read once and kept. The name is a
  // relative path of plain segments. Throws AudioError for a bad name or a file that is
  // missing or not a WAV.
  static std::shared_ptr<const AudioClip> Load(std::string_view name);
  // A WAV file anywhere (not kept). Throws AudioError.
  static std::shared_ptr<const AudioClip> FromFile(const std::filesystem::path& file, std::string name);
  // A clip with no samples that lasts `lengthSeconds` (negative counts as 0).
  static std::shared_ptr<const AudioClip> CreateSilent(std::string name, double lengthSeconds);
  // Tests: forgets the loaded clips.
  static void ClearCache();

  AudioClip(Key, std::string name, std::filesystem::path file, double length);
  ~AudioClip();
  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;

  const std::string& GetName() const noexcept { return name_; }
  // Seconds.
  double GetLength() const noexcept { return length_; }
  // Empty for a silent clip.
  const std::filesystem::path& GetFile() const noexcept { return file_; }

 private:
  friend struct AudioClipAccess;
  std::string name_;
  std::filesystem::path file_;
  double length_ = 0.0;
  mutable void* chunk_ = nullptr;  // the mixer's copy of the samples, made on first device play
};

}  // namespace quillmoor::engine
