/*
 * Makes and removes the tests' temporary folders and reads, writes and generates the files in
 * them. Paths travel as UTF-8 strings and are turned into file system paths only where a call
 * needs one.
 */
#include "support/TempFolder.h"

#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>
#include <system_error>

namespace parvex::testing {

TempFolder::TempFolder() {
  namespace fs = std::filesystem;
  std::random_device seed;
  std::mt19937_64 draw(seed());
  const fs::path base = fs::temp_directory_path();
  for (int attempt = 0; attempt < 100; ++attempt) {
    const fs::path candidate = base / ("parvex-test-" + std::to_string(draw() % 1000000000));
    std::error_code error;
    // Returns false without an error when the name is already taken, so two test runs cannot share
    // a folder; another number is drawn instead.
    if (fs::create_directory(candidate, error)) {
      path_ = Utf8Of(candidate);
      return;
    }
  }
  throw std::runtime_error("cannot make a temporary folder");
}

TempFolder::~TempFolder() {
  std::error_code ignored;
  // The error_code form reports failure without throwing a file system error, which would end the
  // program if it left a destructor.
  std::filesystem::remove_all(PathOf(path_), ignored);
}

std::filesystem::path PathOf(const std::string& utf8) {
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string Utf8Of(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return {text.begin(), text.end()};
}

std::string PatternBytes(std::int64_t size, std::uint32_t seed) {
  std::string bytes(static_cast<std::size_t>(size), '\0');
  // The sequence depends only on the seed, so a shorter result is a prefix of a longer one.
  // Unsigned arithmetic wraps, as the generator needs.
  std::uint32_t state = seed * 2654435761u + 1;
  for (char& byte : bytes) {
    state = state * 1664525u + 1013904223u;
    // The top byte is taken because the low bits of such a generator repeat after short cycles.
    byte = static_cast<char>(state >> 24);
  }
  return bytes;
}

void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(PathOf(path), std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out)
    throw std::runtime_error("cannot write " + path);
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(PathOf(path), std::ios::binary);
  if (!in)
    throw std::runtime_error("cannot read " + path);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace parvex::testing
