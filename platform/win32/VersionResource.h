#pragma once

#include <optional>
#include <string>

#include "platform/Toolkit.h"

namespace parvex {

// The program's own executable file, as GetModuleFileNameW names it.
std::string ProgramFilePath();

// The version metadata of an executable's VERSIONINFO resource, read with GetFileVersionInfoW:
// the strings ProductName, FileDescription, InternalName (the application title),
// LegalCopyright and LegalTrademarks of its first translation, and the figures of FILEVERSION
// written as major,minor,0,revision. Nothing when the file has no such resource.
std::optional<VersionInfo> ReadVersionResource(const std::string& file);

}  // namespace parvex
