/*
 * Detects wine by an export of ntdll that Windows itself does not have, and sets file times by
 * converting a time_t to the file clock, whose epoch may differ from the system clock's.
 */
#include "support/HostNames.h"

#ifdef _WIN32
#include <windows.h>
#endif

#include <chrono>
#include <filesystem>

#include "support/TempFolder.h"

namespace parvex::testing {

bool RunningUnderWine() {
#ifdef _WIN32
  const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
#else
  return false;
#endif
}

void SetLastModified(const std::string& path, std::time_t when) {
  using namespace std::chrono;
  const auto sys = time_point_cast<system_clock::duration>(system_clock::from_time_t(when));
  std::filesystem::last_write_time(PathOf(path), file_clock::from_sys(sys));
}

}  // namespace parvex::testing
