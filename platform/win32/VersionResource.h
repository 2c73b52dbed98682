#pragma once

#include <optional>
#include <string>

#include "platform/Services.h"

namespace parvex {

// The program's own executable file, as GetModuleFileNameW names it.
std::string ProgramFilePath();

// The version metadata of an executable's VERSIONINFO resource, read with GetFileVersionInfoW:
// the strings ProductName, FileDescription, InternalName (the application title),
// LegalCopyright and LegalTrademarks of its first translation, and the figures of FILEVERSION
// written as major,minor,0,revision. Nothing when the file has no such resource.
std::optional<VersionInfo> ReadVersionResource(const std::string& file);

// The Windows program as it was started: its command line, its file and its version resource,
// read once.
class Win32ProgramInfo final : public ProgramInfo {
 public:
  Win32ProgramInfo();

  std::string commandLine() const override { return commandLine_; }
  std::string programFile() const override { return ProgramFilePath(); }
  VersionInfo version() const override { return version_; }

 private:
  std::string commandLine_;
  VersionInfo version_;
};

}  // namespace parvex
