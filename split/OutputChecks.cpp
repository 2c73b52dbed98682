#include "split/OutputChecks.h"

#include <unistd.h>

#ifndef _WIN32
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#endif

#include <cerrno>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/FolderNames.h"
#include "split/BatchText.h"
#include "split/DestinationNames.h"
#include "split/FileError.h"
#include "split/Naming.h"
#ifndef _WIN32
#include "platform/posix/PosixFileTable.h"
#endif

namespace parvex {

namespace {

// Up to this many pieces each name is looked up directly; beyond, the folder is listed once.
constexpr std::int32_t kLookUpEachNameUpTo = 64;
// A long listing lets the window repaint after this many names.
constexpr std::int64_t kNamesBetweenYields = 1024;

// `name` bears no file yet, so whatever the probe leaves there is its own: a failure after the
// create still removes it if it can, lest it pass for the person's file at the next probe.
void ProbeWith(FileTable& files, const std::string& name) {
  files.OpenBinary(FileNumber::One, name);
  try {
    files.CloseAll();
    files.Delete(name);
  } catch (const FileError&) {
    try {
      files.CloseAll();
      files.Delete(name);
    } catch (const FileError&) {
      // The first failure is the one to report.
    }
    throw;
  }
}

// A name beside `probe` that nothing bears yet.
std::string UnusedNameBeside(FileTable& files, const std::string& probe) {
  const std::string stem = probe + "." + std::to_string(::getpid());
  for (std::uint64_t counter = 1;; ++counter) {
    std::string name = stem + std::to_string(counter) + ".tmp";
    if (!files.Exists(name))
      return name;
  }
}

// Each name the split will write: not the file to split under another name, and nothing the
// split would fail to replace halfway through.
class OutputGuard {
 public:
  OutputGuard(FileTable& files, std::optional<FileIdentity> source)
      : files_(files), source_(source) {}

  void Check(const std::string& name) const {
    if (source_ && files_.Identity(name) == source_) {
      throw Refusal(errors::kFileAlreadyExists,
                    FinalComponent(name) +
                        " would be written over the file to split, which is the same file; "
                        "choose a different output name or folder.");
    }
    try {
      files_.CheckReplaceable(name);
    } catch (const FileError& failure) {
      if (failure.number() != errors::kPathFileAccess &&
          failure.number() != errors::kPermissionDenied)
        throw;
      throw Refusal(failure.number(),
                    FinalComponent(name) +
                        " is there already and cannot be replaced (a folder, or a file you may "
                        "not change); move it away or choose a different output name.");
    }
  }

 private:
  FileTable& files_;
  std::optional<FileIdentity> source_;
};

#ifndef _WIN32
// overlayfs may list other inode numbers than it reports for the files themselves.
constexpr long kOverlayMagic = 0x794c7630;

// Looks through the folder once for piece names, by the listing's inode numbers and kinds: a
// regular file that is not the source needs only the questions whether it may be written and is
// not kept from being emptied (a refusal halfway through the writing would cost the person the old
// pieces before it); a name that could be the source, or that is not a regular file, or whose kind
// the listing does not give, gets the whole check. The whole check for each of millions of old
// pieces would hold the summary for seconds. False when the folder cannot be read.
bool SearchedByListing(SplitHost& host, const OutputGuard& guard, const std::string& folder,
                       const std::string& base, const SplitJob& job,
                       const std::optional<FileIdentity>& source) {
  DIR* listing = ::opendir(folder.empty() ? "." : folder.c_str());
  // A folder that is not there holds nothing to lose.
  if (listing == nullptr)
    return errno == ENOENT || errno == ENOTDIR;
  const int descriptor = ::dirfd(listing);
  struct stat folderInfo {};
  struct statfs folderSystem {};
  const bool inodesTell = ::fstat(descriptor, &folderInfo) == 0 &&
                          ::fstatfs(descriptor, &folderSystem) == 0 &&
                          folderSystem.f_type != kOverlayMagic;
  std::int64_t seen = 0;
  bool complete = true;
  try {
    for (;;) {
      errno = 0;
      const dirent* entry = ::readdir(listing);
      if (entry == nullptr) {
        complete = errno == 0;
        break;
      }
      if (++seen % kNamesBetweenYields == 0)
        host.YieldToWindow();
      const std::string_view name = entry->d_name;
      if (!name.starts_with(base) || !IsPieceNumber(name.substr(base.size()), job.PieceCount))
        continue;
      // Another file system holds no name of the source but through a link.
      const bool mayBeSource =
          source &&
          (!inodesTell || (static_cast<std::uint64_t>(folderInfo.st_dev) == source->device &&
                           static_cast<std::uint64_t>(entry->d_ino) == source->inode));
      if (entry->d_type == DT_REG && !mayBeSource &&
          ::faccessat(descriptor, entry->d_name, W_OK, AT_EACCESS) == 0 &&
          !MayBeKeptAsItIs(descriptor, entry->d_name))
        continue;
      guard.Check(folder + std::string(name));
    }
  } catch (...) {
    ::closedir(listing);
    throw;
  }
  ::closedir(listing);
  return complete;
}
#else
// Looks through the folder once for piece names of the source; false when it cannot be read.
bool SearchedByListing(SplitHost& host, const OutputGuard& guard, const std::string& folder,
                       const std::string& base, const SplitJob& job,
                       const std::optional<FileIdentity>&) {
  const std::optional<std::vector<std::string> > names = NamesInFolder(folder);
  if (!names)
    return false;
  std::int64_t seen = 0;
  for (const std::string& name : *names) {
    if (++seen % kNamesBetweenYields == 0)
      host.YieldToWindow();
    const std::optional<std::string> suffix = RestAfterPrefix(name, base);
    if (suffix && IsPieceNumber(*suffix, job.PieceCount)) {
      guard.Check(folder + name);
    }
  }
  return true;
}
#endif

void CheckEveryOutputName(SplitHost& host, FileTable& files, const SplitJob& job) {
  const std::optional<FileIdentity> source = files.Identity(job.SourcePath);
  const OutputGuard guard(files, source);
  guard.Check(BatchName(job.BasePath));

  const std::string base = FinalComponent(job.BasePath);
  const std::string folder = job.BasePath.substr(0, job.BasePath.size() - base.size());
  if (job.PieceCount > kLookUpEachNameUpTo &&
      SearchedByListing(host, guard, folder, base, job, source)) {
    return;
  }
  // Few pieces, or a folder that cannot be listed: each name is looked up.
  for (std::int64_t n = 1; n <= job.PieceCount; ++n) {
    guard.Check(PieceName(job.BasePath, n));
  }
}

}  // namespace

void ProbeOutputLocation(Session& session, const std::string& BasePath) {
  FileTable& files = session.files;
  const std::string probe = ProbeName(BasePath);
  // Whatever already bears the probe's name stays as it is; a fresh name proves the folder.
  ProbeWith(files, files.Exists(probe) ? UnusedNameBeside(files, probe) : probe);
}

void CheckOutputNames(Session& session, SplitHost& host, bool msDosForm) {
  const SplitJob& job = session.job;
  CheckEveryOutputName(host, session.files, job);
  CheckBatchNames(msDosForm ? BatchForm::MsDos : BatchForm::Windows95, FinalComponent(job.BasePath),
                  FinalComponent(job.SourcePath), job.PieceCount);
  // After the look at the disk, so that an output that is the source itself is called that.
  RefuseNamesTheDestinationCannotHold(job);
}

}  // namespace parvex
