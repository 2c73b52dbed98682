#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace parvex::testing {

// A fresh folder under the system's temporary folder, removed with everything in it at the end.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::string& path() const { return path_; }
  // The full path of a name inside the folder.
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

// A UTF-8 name as the file system takes it, and back. The narrow forms of std::filesystem would
// read the name in the "C" locale on Windows, so tests with names beyond ASCII go through these.
std::filesystem::path PathOf(const std::string& utf8);
std::string Utf8Of(const std::filesystem::path& path);

// Bytes that differ from piece to piece, so that a misplaced chunk shows.
std::string PatternBytes(std::int64_t size, std::uint32_t seed = 1);
void WriteFile(const std::string& path, const std::string& bytes);
std::string ReadFile(const std::string& path);

}  // namespace parvex::testing
