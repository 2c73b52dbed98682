/*
 * Gives file table tests a temporary folder with known contents and the host's real table, plus a
 * way to call path operations by their FileOp. The fixture writes and checks files through
 * standard streams, so what the table did is judged independently of the table. Invoke and NameOf
 * cover the same seven operations, so one added to a test's list belongs in both.
 */
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <span>
#include <string>

#include "support/FaultyFileTable.h"
#include "support/HostFileTable.h"
#include "support/TempFolder.h"

namespace parvex::testing {

// A folder with a file "file" of ten digits and a folder "folder", and a file table.
inline std::span<const char> Bytes(const std::string& text) {
  // The span only views the text, so the string must outlive it; a temporary lasts just to the end
  // of the full expression.
  return {text.data(), text.size()};
}

class FileTableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MakeFile("file", "0123456789");
    std::filesystem::create_directory(PathOf("folder"));
  }
  // Runs before the members are destroyed, so no file is still open when folder_ removes the
  // folder; Windows refuses to delete files held open in the usual way.
  void TearDown() override { files_.CloseAll(); }

  std::string PathOf(const std::string& name) const { return dir_ + "/" + name; }
  void MakeFile(const std::string& name, const std::string& contents) const {
    // Binary mode keeps line endings as given. The temporary stream is closed at the end of the
    // statement, so the bytes can be read back at once.
    std::ofstream(PathOf(name), std::ios::binary) << contents;
  }
  std::string Contents(const std::string& name) const {
    std::ifstream in(PathOf(name), std::ios::binary);
    // A file that cannot be opened gives an empty string, the same as an empty file.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  std::string ReadText(FileNumber file, std::int64_t position, std::size_t size) {
    // Filled with dots first, so bytes that Read leaves untouched stand out from the digits of
    // "file".
    std::string text(size, '.');
    files_.Read(file, position, {text.data(), text.size()});
    return text;
  }

  TempFolder folder_;
  // Initialized from folder_, so it has to be declared after it.
  const std::string dir_ = folder_.path();
  HostFileTable files_;
};

// Opens use slot One and CreateOrReplace slot Two. FAIL returns from the function, which is why
// this one must return void.
inline void Invoke(FileTable& files, FileOp op, const std::string& path) {
  switch (op) {
    case FileOp::Length:
      files.Length(path);
      break;
    case FileOp::LastModified:
      files.LastModified(path);
      break;
    case FileOp::OpenBinary:
      files.OpenBinary(FileNumber::One, path);
      break;
    case FileOp::OpenForReading:
      files.OpenForReading(FileNumber::One, path);
      break;
    case FileOp::CreateOrReplace:
      files.CreateOrReplace(FileNumber::Two, path);
      break;
    case FileOp::CheckReplaceable:
      files.CheckReplaceable(path);
      break;
    case FileOp::Delete:
      files.Delete(path);
      break;
    default:
      FAIL() << "not a named operation";
  }
}

inline const char* NameOf(FileOp op) {
  switch (op) {
    case FileOp::Length:
      return "Length";
    case FileOp::LastModified:
      return "LastModified";
    case FileOp::OpenBinary:
      return "OpenBinary";
    case FileOp::OpenForReading:
      return "OpenForReading";
    case FileOp::CreateOrReplace:
      return "CreateOrReplace";
    case FileOp::CheckReplaceable:
      return "CheckReplaceable";
    case FileOp::Delete:
      return "Delete";
    default:
      return "?";
  }
}

}  // namespace parvex::testing
