// The two name fields and their Browse buttons.
#include "app/frmMain.h"
#include "split/Naming.h"

namespace parvex {

namespace {

constexpr int kDialogBufferLength = 255;
constexpr std::uint32_t kOpenFlags =
    ofn::kHideReadOnly | ofn::kPathMustExist | ofn::kFileMustExist | ofn::kShareAware;
constexpr std::uint32_t kSaveFlags = ofn::kHideReadOnly | ofn::kNoReadOnlyReturn;

// The dialog opens where the name already in the box lies: its folder, the current folder for a
// bare name, and the root of the first drive (the home folder on the desktop) for no name.
std::string StartFolderFor(const std::string& name) {
  if (name.empty())
    return "c:\\";
  return name.substr(0, name.size() - FinalComponent(name).size());
}

FileDialogRequest BrowseRequest(const Form& owner, std::string title, std::uint32_t flags,
                                const TextBox& field) {
  FileDialogRequest request;
  request.owner = &owner;
  request.filters = {{"All Files (*.*)", "*.*"}};
  // The name box starts with the name in the field, in the folder it lies in; never with a
  // buffer of blanks.
  request.fileBuffer = FinalComponent(field.text());
  request.maxFile = kDialogBufferLength;
  request.initialDir = StartFolderFor(field.text());
  request.title = std::move(title);
  request.flags = flags;
  return request;
}

std::string WithoutLeadingSpaces(const std::string& path) {
  const auto first = path.find_first_not_of(' ');
  return first == std::string::npos ? std::string() : path.substr(first);
}

}  // namespace

void frmMain::txtFTSName_Change() {
  cmdNext.setEnabled(true);
  if (txtFTSName.text().empty())
    cmdNext.setEnabled(false);
  session_.job.SourcePath = txtFTSName.text();
}

void frmMain::txtFTSScript_Change() {
  cmdNext.setEnabled(true);
  if (txtFTSScript.text().empty())
    cmdNext.setEnabled(false);
  session_.job.OutputName = txtFTSScript.text();
}

void frmMain::cmdFTSBrowse_Click() {
  const auto chosen =
      session_.ui.openFileDialog(BrowseRequest(*this, "Open", kOpenFlags, txtFTSName));
  if (chosen)
    txtFTSName.setText(WithoutLeadingSpaces(*chosen));
  setFocus(&txtFTSName);
}

void frmMain::cmdFTSScriptbrowse_Click() {
  const auto chosen =
      session_.ui.saveFileDialog(BrowseRequest(*this, "Save", kSaveFlags, txtFTSScript));
  if (chosen)
    txtFTSScript.setText(WithoutLeadingSpaces(*chosen));
  setFocus(&txtFTSScript);
}

}  // namespace parvex
