#include "app/QuickSplit.h"

#include <cstdint>
#include <memory>
#include <string>

#include "app/CenterForm.h"
#include "app/frmDnDST.h"
#include "app/frmMain.h"
#include "split/FileError.h"
#include "split/FileLength.h"
#include "split/Naming.h"

namespace parvex {

namespace {

constexpr std::int32_t kDiskSize = 1457664;

// Whether the failure could come from several dropped files, which arrive as one path: a folder
// part that names no folder, or, where the shell quotes each name that holds a space, a name with
// quotation marks in it, which no Windows name can hold.
bool CouldBeSeveralFiles(const FileError& failure, const std::string& commandLine) {
  return failure.number() == errors::kPathNotFound ||
         (failure.number() == errors::kBadFileName && commandLine.find('"') != std::string::npos);
}

void PageSteps(frmMain& main, int count) {
  for (int i = 0; i < count; ++i)
    main.cmdNext_Click();
}

// The program vanishes when it is done: the desktop says what it made and where.
void TellTheSplitIsDone(frmMain& main, const std::string& path) {
  const SplitJob& job = main.job();
  std::string folder =
      job.BasePath.substr(0, job.BasePath.size() - FinalComponent(job.BasePath).size());
  // Without the separator at its end, unless that is the root or a drive's root.
  if (folder.size() > 1 && folder.back() != ':' && folder[folder.size() - 2] != ':')
    folder.pop_back();
  // A name given from a terminal may be relative to the folder the person is in.
  const std::string where =
      folder.empty() || folder == "." ? "the folder it was started in" : folder;
  main.session().notices.notify(
      FinalComponent(path) + " is split into " + std::to_string(job.PieceCount) + " pieces",
      "The pieces and " + FinalComponent(BatchName(job.BasePath)) + ", which joins them, are in " +
          where + ".");
}

void SplitToDiskSize(frmMain& main, const std::string& path) {
  Toolkit& ui = main.session().ui;
  if (FileLength32(main.session().files, path) <= kDiskSize) {
    ui.messageBox("This file already fits on a 3\u00bd disk.", msgbox::kInformation);
    ui.endProgram();
  }
  main.txtFTSName.setText(path);
  PageSteps(main, 3);
  main.show();
  PageSteps(main, 3);
  TellTheSplitIsDone(main, path);
  ui.endProgram();
}

void SplitToDisks(frmMain& main, const frmDnDST& dialog, const std::string& path) {
  main.txtFTSName.setText(path);
  PageSteps(main, 1);
  main.show();
  main.optDirect.select();
  main.optDirect_Click();
  main.drvDirect.setDrive(dialog.drvDnDST.drive());
  PageSteps(main, 4);
}

void GoOnInWizard(frmMain& main, const std::string& path) {
  main.txtFTSName.setText(path);
  PageSteps(main, 2);
  main.show();
}

}  // namespace

void RunQuickSplit(frmMain& main) {
  Session& session = main.session();
  Toolkit& ui = session.ui;
  main.quickSplitDialog = std::make_unique<frmDnDST>(session);
  frmDnDST& dialog = *main.quickSplitDialog;
  try {
    dialog.load();
    CenterForm(dialog, &main);
    dialog.showModal();
    const std::string path = session.program.commandLine();
    switch (session.job.SplitMode) {
      case kSplitModeDisk:
        SplitToDiskSize(main, path);
        break;
      case kSplitModeDirect:
        SplitToDisks(main, dialog, path);
        break;
      case kSplitModeCustom:
        GoOnInWizard(main, path);
        break;
      default:
        break;
    }
  } catch (const FileError& failure) {
    const char* explanation = CouldBeSeveralFiles(failure, session.program.commandLine())
                                  ? "This could be caused by dropping multiple files."
                                  : "Sorry, this file cannot be split.";
    ui.messageBox(FailureMessage(failure, explanation), msgbox::kExclamation);
    ui.endProgram();
  }
}

}  // namespace parvex
