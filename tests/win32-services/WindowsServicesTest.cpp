// The Windows services behind the toolkit, against the real system (wine in CI).
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/win32/CommandLine.h"
#include "platform/win32/Drives.h"
#include "platform/win32/FileDialogs.h"
#include "platform/win32/RegistrySettings.h"
#include "platform/win32/VersionResource.h"
#include "platform/win32/WideText.h"
#include "support/TempFolder.h"

namespace parvex {
namespace {

// Each case is checked in both directions, so a conversion that loses something on the way back
// fails as well. The emoji is U+1F600: less 0x10000 that is 0xF600, whose upper ten bits give
// \xd83d and lower ten \xde00.
TEST(WideTextTest, NamesTravelAsUtf16AndBack) {
  const struct {
    const char* name;
    std::string utf8;
    std::wstring utf16;
  } cases[] = {
      {"ASCII", "report.zip", L"report.zip"},
      {"Latin letters", "jos\xc3\xa9", L"jos\u00e9"},
      {"beyond the basic plane", "\xf0\x9f\x98\x80.zip", L"\xd83d\xde00.zip"},
      // A lone surrogate, which NTFS names may hold, is kept as the escape of platform/Utf8.h.
      {"a lone low surrogate", "caf\xe9", L"caf\xdce9"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ToWide(c.utf8), c.utf16);
    EXPECT_EQ(FromWide(c.utf16), c.utf8);
  }
}

TEST(CommandLineTest, TheProgramsNameIsTakenOffAndTheRestKept) {
  const struct {
    const wchar_t* line;
    std::string arguments;
  } cases[] = {
      {L"parvex.exe", ""},
      {L"parvex.exe c:\\data\\msie301.zip", "c:\\data\\msie301.zip"},
      {L"\"c:\\Program Files\\Parvex\\parvex.exe\" c:\\data\\msie301.zip", "c:\\data\\msie301.zip"},
      {L"parvex.exe   c:\\data\\msie301.zip", "c:\\data\\msie301.zip"},
      // Explorer quotes a dropped path with spaces: the one quoted path loses its quotes.
      {L"\"c:\\Parvex\\parvex.exe\" \"c:\\My Files\\msie 301.zip\"", "c:\\My Files\\msie 301.zip"},
      // Anything else stays as it came, several paths too.
      {L"parvex.exe \"c:\\a b.zip\" \"c:\\c d.zip\"", "\"c:\\a b.zip\" \"c:\\c d.zip\""},
      {L"parvex.exe c:\\a.zip c:\\b.zip", "c:\\a.zip c:\\b.zip"},
      {L"parvex.exe \"c:\\a.zip", "\"c:\\a.zip"},
      {L"parvex.exe c:\\a.zip  ", "c:\\a.zip  "},
      {L"parvex.exe c:\\jos\u00e9.zip", "c:\\jos\xc3\xa9.zip"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(FromWide(c.line));
    EXPECT_EQ(ArgumentsOf(c.line), c.arguments);
  }
}

// Each case has a key of its own, since CTest runs the cases side by side in one registry.
class RegistrySettingsTest : public ::testing::Test {
 protected:
  // Runs after a failed ASSERT too, so a broken case leaves no key behind for its next run. The
  // result is ignored.
  void TearDown() override { RegDeleteTreeW(HKEY_CURRENT_USER, appKey_.c_str()); }
  // Must stay declared above appKey_, which is built from it: members are initialised in the order
  // of declaration.
  const std::string app_ =
      std::string("Parvex Test ") + ::testing::UnitTest::GetInstance()->current_test_info()->name();
  // Spelled out instead of taken from SettingsKeyPath, so the raw read in the first case checks
  // the place independently of the code under test.
  const std::wstring appKey_ = L"Software\\VB and VBA Program Settings\\" + ToWide(app_);
};

TEST_F(RegistrySettingsTest, SettingsAreStringsWhereTheClassicRuntimeKeptThem) {
  // Nothing is stored yet, so this is the fallback. After the write the fallback is still "True",
  // so "False" can come from the registry alone.
  EXPECT_EQ(ReadRegistrySetting(app_, "Current Version", "ShowSplash", "True"), "True");
  ASSERT_TRUE(WriteRegistrySetting(app_, "Current Version", "ShowSplash", "False"));
  EXPECT_EQ(ReadRegistrySetting(app_, "Current Version", "ShowSplash", "True"), "False");

  // Read back without the program's help: a REG_SZ under the classic key.
  DWORD type = 0;
  // The size passed to RegGetValueW is in bytes, not characters: 16 characters are 32 bytes,
  // enough for "False" and its terminator. RRF_RT_ANY lets a value of another type through, which
  // leaves the type check below something to catch.
  wchar_t value[16] = {};
  DWORD bytes = sizeof value;
  ASSERT_EQ(RegGetValueW(HKEY_CURRENT_USER, (appKey_ + L"\\Current Version").c_str(), L"ShowSplash",
                         RRF_RT_ANY, &type, value, &bytes),
            ERROR_SUCCESS);
  EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
  EXPECT_EQ(std::wstring(value), L"False");
}

TEST_F(RegistrySettingsTest, AValueThatIsNoStringReadsAsTheFallback) {
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, SettingsKeyPath(app_, "Current Version").c_str(), 0,
                            nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  // A zero could be mistaken for "0" or "False"; the fallback "True" differs from both, so a
  // converted number would show.
  const DWORD number = 0;
  RegSetValueExW(key, L"ShowSplash", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number),
                 sizeof number);
  RegCloseKey(key);
  EXPECT_EQ(ReadRegistrySetting(app_, "Current Version", "ShowSplash", "True"), "True");
}

// The expected strings and numbers are those of the resource linked into the test program itself,
// so the two must be changed together, as must the file name checked first.
TEST(VersionResourceTest, TheProgramReadsItsOwnVersionInfo) {
  const std::string self = ProgramFilePath();
  EXPECT_TRUE(self.ends_with("parvex_tests.exe")) << self;
  const std::optional<VersionInfo> info = ReadVersionResource(self);
  ASSERT_TRUE(info.has_value());
  EXPECT_EQ(info->productName, "Parvex Test");
  EXPECT_EQ(info->fileDescription, "Tests of the file splitter");
  EXPECT_EQ(info->title, "Parvex Test Title");
  EXPECT_EQ(info->legalCopyright, "Copyright \xc2\xa9 the Parvex authors");
  EXPECT_EQ(info->legalTrademarks, "No marks");
  EXPECT_EQ(info->major, 3);
  EXPECT_EQ(info->minor, 5);
  EXPECT_EQ(info->revision, 12);
}

// A file without the resource and a file that does not exist give the same empty result.
TEST(VersionResourceTest, AFileWithoutVersionInfoHasNone) {
  testing::TempFolder folder;
  testing::WriteFile(folder / "plain.txt", "no resources here");
  EXPECT_FALSE(ReadVersionResource(folder / "plain.txt").has_value());
  EXPECT_FALSE(ReadVersionResource(folder / "missing.exe").has_value());
}

TEST(DrivesTest, DrivesAreLettersWithAColonAndTheWorkingOneIsAmongThem) {
  const std::vector<std::string> drives = LogicalDrives();
  ASSERT_FALSE(drives.empty());
  for (const std::string& drive : drives) {
    EXPECT_EQ(drive.size(), 2u);
    EXPECT_TRUE(drive[0] >= 'a' && drive[0] <= 'z') << drive;
    EXPECT_EQ(drive[1], ':');
  }
  EXPECT_TRUE(std::is_sorted(drives.begin(), drives.end()));
  // Holds when the tests run from a folder on a lettered drive; from a network path without a
  // letter there would be nothing to find.
  const std::string working = WorkingDrive();
  EXPECT_NE(std::find(drives.begin(), drives.end(), working), drives.end()) << working;
  EXPECT_NE(std::find(drives.begin(), drives.end(), "c:"), drives.end());
  EXPECT_FALSE(IsRemovableDrive("c:"));
}

TEST(DrivesTest, FreeSpaceIsAskedOfTheRoot) {
  DiskFreeSpace figures;
  ASSERT_TRUE(DriveFreeSpace("c:\\", figures));
  EXPECT_GT(figures.bytesPerSector, 0u);
  EXPECT_GT(figures.sectorsPerCluster, 0u);
  EXPECT_GT(figures.totalClusters, 0u);
  EXPECT_LE(figures.freeClusters, figures.totalClusters);
  // A drive that is not there fails and leaves the figures alone.
  const std::vector<std::string> drives = LogicalDrives();
  // Looks for a free letter from z down to d and tests the first one found. With all of them taken
  // the loop ends without checking anything.
  for (char letter = 'z'; letter > 'c'; --letter) {
    const std::string drive{letter, ':'};
    if (std::find(drives.begin(), drives.end(), drive) == drives.end()) {
      // Four different values, so that a write to any field, or a swap of two, shows in the
      // comparison.
      DiskFreeSpace untouched{1, 2, 3, 4};
      EXPECT_FALSE(DriveFreeSpace(drive + "\\", untouched)) << drive;
      EXPECT_EQ(untouched, (DiskFreeSpace{1, 2, 3, 4}));
      break;
    }
  }
}

TEST(DialogRecordTest, TheRecordIsTheWFormAtThisPlatformsSize) {
  FileDialogRequest request;
  request.filters = {{"All Files (*.*)", "*.*"}};
  request.maxFile = 255;
  request.initialDir = "c:\\";
  request.title = "Open";
  request.flags = 0x5804;
  DialogRecord dialog(request, nullptr);
  const OPENFILENAMEW& record = dialog.record();

  EXPECT_EQ(record.lStructSize, sizeof(OPENFILENAMEW));
  // The first check follows the header in use; this one pins the size in bytes, 152 with 8-byte
  // pointers and 88 with 4-byte ones, so a change of packing or of structure version is noticed.
  EXPECT_EQ(record.lStructSize, sizeof(void*) == 8 ? 152u : 88u);
  EXPECT_EQ(record.hInstance, GetModuleHandleW(nullptr));
  const wchar_t filter[] = L"All Files (*.*)\0*.*\0";
  // Compared by length, since a string comparison would stop at the first null. The 21 characters
  // are 15 of description, a null, 3 of pattern, a null, and the literal's own terminator, which
  // makes the double null that ends the list.
  EXPECT_EQ(std::wmemcmp(record.lpstrFilter, filter, sizeof filter / sizeof(wchar_t)), 0);
  EXPECT_EQ(record.nMaxFile, 255u);
  // An empty name buffer proposes no file, and chosenName() at the end reads as empty from the
  // same state.
  EXPECT_EQ(record.lpstrFile[0], L'\0');
  EXPECT_EQ(record.nMaxFileTitle, 255u);
  EXPECT_EQ(std::wstring(record.lpstrInitialDir), L"c:\\");
  EXPECT_EQ(std::wstring(record.lpstrTitle), L"Open");
  EXPECT_EQ(record.Flags, 0x5804u);
  EXPECT_EQ(record.lpstrCustomFilter, nullptr);
  EXPECT_EQ(record.lpfnHook, nullptr);
  EXPECT_EQ(record.lpstrDefExt, nullptr);
  EXPECT_EQ(dialog.chosenName(), "");
}

}  // namespace
}  // namespace parvex
