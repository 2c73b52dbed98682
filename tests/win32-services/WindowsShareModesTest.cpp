// What others may do with the files the Win32 file table holds open: read them, but neither
// change nor remove them. The source may still lose another of its names.
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/win32/WideText.h"
#include "platform/win32/Win32FileTable.h"
#include "split/FileError.h"
#include "support/ErrorNumber.h"
#include "support/TempFolder.h"

namespace parvex {
namespace {

using testing::TempFolder;

// The error another program meets opening `path` with `access`; ERROR_SUCCESS when it may.
DWORD OtherProgramOpens(const std::string& path, DWORD access) {
  HANDLE handle = CreateFileW(ToWide(path).c_str(), access,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE)
    return GetLastError();
  CloseHandle(handle);
  return ERROR_SUCCESS;
}

TEST(WindowsShareModesTest, OthersMayReadTheOpenFilesButNotChangeOrRemoveThem) {
  TempFolder folder;
  const std::string source = folder / "msie301.zip";
  const std::string piece = folder / "msie301.001";
  testing::WriteFile(source, "the file to split");
  std::filesystem::create_hard_link(testing::PathOf(source), testing::PathOf(folder / "other"));
  Win32FileTable files;
  files.OpenForReading(FileNumber::One, source);
  files.CreateOrReplace(FileNumber::Two, piece);

  for (const std::string& open : {source, piece}) {
    SCOPED_TRACE(open);
    EXPECT_EQ(OtherProgramOpens(open, GENERIC_READ), static_cast<DWORD>(ERROR_SUCCESS));
    EXPECT_EQ(OtherProgramOpens(open, GENERIC_WRITE), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
  }
  EXPECT_FALSE(DeleteFileW(ToWide(piece).c_str()));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
  // Another name of the source may go; the source itself stays readable meanwhile.
  EXPECT_TRUE(DeleteFileW(ToWide(folder / "other").c_str()));
  std::string text(17, '.');
  files.Read(FileNumber::One, 1, {text.data(), text.size()});
  EXPECT_EQ(text, "the file to split");
  files.CloseAll();
  EXPECT_EQ(OtherProgramOpens(piece, GENERIC_WRITE), static_cast<DWORD>(ERROR_SUCCESS));
}

}  // namespace
}  // namespace parvex
