// A direct-to-disk split onto a real removable drive A: (under wine, the emulated floppy that
// scripts/wine-floppy.sh attaches), and the batch file joining the pieces in the system's cmd.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/Program.h"
#include "app/frmMain.h"
#include "platform/headless/HeadlessServices.h"
#include "platform/headless/Person.h"
#include "platform/win32/Drives.h"
#include "platform/win32/WideText.h"
#include "split/DiskFigures.h"
#include "support/HostFileTable.h"
#include "support/TempFolder.h"
#include "support/Wizard.h"

namespace parvex::testing {
namespace {

namespace fs = std::filesystem;

const std::string kFloppy = "a:";
const std::string kWriteProtected = "b:";
// A 3½-inch disk holds 1474560 bytes; anything much larger is no floppy.
constexpr std::int64_t kLargestFloppy = 2 * 1474560;

// The machine's own drives, free-space query and disk changes; a lettered drive keeps its letter
// from disk to disk, as the defaults of Drives say.
class MachineDrives final : public Drives {
 public:
  std::vector<std::string> drives() const override { return LogicalDrives(); }
  std::string currentDrive() const override { return WorkingDrive(); }
  bool diskFreeSpace(const std::string& root, DiskFreeSpace& figures) override {
    return DriveFreeSpace(root, figures);
  }
};

// The headless person on the machine's drives.
struct RealDrivesDesktop {
  Services services() {
    return {ui, drives, rest.settings, rest.program, rest.dates, rest.notices};
  }

  headless::HeadlessToolkit ui;
  MachineDrives drives;
  headless::HeadlessDesktop rest;
};

// Takes the disk out: moves what the drive holds into `kept`, so that the drive is blank again.
void ChangeDisk(const fs::path& drive, const fs::path& kept) {
  for (const auto& entry : fs::directory_iterator(drive)) {
    fs::copy_file(entry.path(), kept / entry.path().filename(),
                  fs::copy_options::overwrite_existing);
    fs::remove(entry.path());
  }
}

// Runs a batch file in the system's command interpreter, in its own folder, and waits.
DWORD RunBatch(const fs::path& folder, const std::wstring& batch) {
  std::wstring command = L"cmd.exe /c " + batch + L" < nul";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                      folder.wstring().c_str(), &startup, &process)) {
    return GetLastError();
  }
  WaitForSingleObject(process.hProcess, 120000);
  DWORD code = 1;
  GetExitCodeProcess(process.hProcess, &code);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return code;
}

// The figures of a blank floppy in `drive`; nothing, and the reason, when the drive is not one.
std::optional<DiskBytes> BlankFloppyIn(const std::string& drive, std::string& whyNot) {
  const std::vector<std::string> drives = LogicalDrives();
  DiskFreeSpace figures;
  if (std::find(drives.begin(), drives.end(), drive) == drives.end() || !IsRemovableDrive(drive) ||
      !DriveFreeSpace(DriveRoot(drive), figures)) {
    whyNot = "no removable drive " + drive + " (scripts/wine-floppy.sh attaches one under wine)";
    return std::nullopt;
  }
  const DiskBytes disk = MeasureDisk(figures);
  if (disk.total > kLargestFloppy || disk.used > 0) {
    whyNot = drive + " is no blank small disk: " + std::to_string(disk.total) + " bytes, " +
             std::to_string(disk.used) + " used (wine-floppy.sh mounts a tmpfs only as root)";
    return std::nullopt;
  }
  return disk;
}

// The wizard up to page 2, direct to disks in `drive`, and on through the first-disk check.
void ToRecombiningPageOn(const std::string& drive, headless::HeadlessToolkit& toolkit,
                         frmMain& main, const std::string& source, int disks) {
  person::Click(main.cmdNext);
  person::Type(main.txtFTSName, source);
  person::Click(main.cmdNext);
  person::Click(main.optDirect);
  person::ChooseDrive(main.drvDirect, drive);
  toolkit.expectMessage("Please insert a blank disk in drive " + drive, msgbox::kOkOnly);
  toolkit.expectMessage("You will need to have " + std::to_string(disks) + " disks.",
                        msgbox::kOkOnly);
  person::Click(main.cmdNext);
}

TEST(EmulatedFloppyTest, PiecesGoOntoTheDisksAndTheBatchFileJoinsThemInCmd) {
  std::string whyNot;
  const std::optional<DiskBytes> blank = BlankFloppyIn(kFloppy, whyNot);
  if (!blank)
    GTEST_SKIP() << whyNot;
  const DiskBytes disk = *blank;
  const fs::path floppy = L"a:\\";
  TempFolder folder;
  const fs::path kept = PathOf(folder / "kept");
  fs::create_directory(kept);
  const std::string source = folder / "msie301.zip";
  const std::string bytes = PatternBytes(disk.free * 2 + 50000);
  WriteFile(source, bytes);

  RealDrivesDesktop desktop;
  headless::HeadlessToolkit& toolkit = desktop.ui;
  desktop.rest.settings.values()[kShowSplashKey] = "False";
  HostFileTable files;
  Program program(desktop.services(), files);
  program.Start();
  frmMain& main = program.main();
  ToRecombiningPageOn(kFloppy, toolkit, main, source, 3);
  EXPECT_EQ(main.txtFTSScript.text(), "a:\\msie301.zip");
  EXPECT_EQ(main.txtExact.text(), std::to_string(disk.free));
  person::Click(main.cmdNext);
  const int nextDisk = msgbox::kOkCancel | msgbox::kExclamation;
  for (int change = 0; change < 2; ++change) {
    toolkit.expectMessage("Please insert the next disk.", nextDisk, msgbox::kOk,
                          [&] { ChangeDisk(floppy, kept); });
  }
  person::Click(main.cmdNext);
  ASSERT_EQ(main.lblDone.caption(), "Done!");
  EXPECT_EQ(toolkit.pendingMessages(), 0u);
  // The last disk holds the last piece and the batch file.
  EXPECT_TRUE(fs::exists(floppy / L"msie301.003"));
  EXPECT_TRUE(fs::exists(floppy / L"msie301.BAT"));
  ChangeDisk(floppy, kept);

  // On the destination computer: the pieces and the batch file in one folder, run in cmd.
  fs::remove(PathOf(source));
  ASSERT_EQ(RunBatch(kept, L"msie301.BAT"), 0u);
  EXPECT_TRUE(ReadFile(Utf8Of(kept / L"msie301.zip")) == bytes);
}

// Windows reports ERROR_WRITE_PROTECT for a floppy with its tab set, wine ERROR_ACCESS_DENIED for
// the read-only tmpfs that stands for it: 70 either way, on the probe of page 5.
TEST(EmulatedFloppyTest, AWriteProtectedDiskIsRefusedByTheProbeWithPermissionDenied) {
  std::string whyNot;
  const std::optional<DiskBytes> blank = BlankFloppyIn(kWriteProtected, whyNot);
  if (!blank)
    GTEST_SKIP() << whyNot;
  TempFolder folder;
  const std::string source = folder / "msie301.zip";
  WriteFile(source, PatternBytes(blank->free + 1000));

  RealDrivesDesktop desktop;
  headless::HeadlessToolkit& toolkit = desktop.ui;
  desktop.rest.settings.values()[kShowSplashKey] = "False";
  HostFileTable files;
  Program program(desktop.services(), files);
  program.Start();
  frmMain& main = program.main();
  ToRecombiningPageOn(kWriteProtected, toolkit, main, source, 2);
  EXPECT_EQ(main.txtFTSScript.text(), "b:\\msie301.zip");
  toolkit.expectMessage("Error 70: Permission denied\rPlease choose a different file.",
                        msgbox::kOkOnly | msgbox::kExclamation);
  person::Click(main.cmdNext);
  EXPECT_EQ(toolkit.pendingMessages(), 0u);
  ExpectState(main, WizardState::OutputName);
  std::vector<std::string> names;
  files.ListFolder("b:\\", {[&](std::string_view name) {
                              names.emplace_back(name);
                              return false;
                            },
                            [](const FolderEntry&) {}});
  EXPECT_EQ(names, std::vector<std::string>());
}

}  // namespace
}  // namespace parvex::testing
