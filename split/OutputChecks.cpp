#include "split/OutputChecks.h"

#include <unistd.h>

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/FolderNames.h"
#include "split/BatchText.h"
#include "split/DestinationNames.h"
#include "split/FileError.h"
#include "split/Naming.h"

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

// Looks through the folder once for piece names: a regular file that the listing tells is not
// the source and that the table tells CreateOrReplace replaces needs no question of its own (the
// whole check for each of millions of old pieces would hold the summary for seconds); any other
// piece name gets the whole check, as a refusal halfway through the writing would cost the person
// the old pieces before it. False when this user may not read the folder.
bool SearchedByListing(Toolkit& ui, FileTable& files, const OutputGuard& guard,
                       const std::string& folder, const std::string& base, const SplitJob& job,
                       const std::optional<FileIdentity>& source) {
  std::int64_t seen = 0;
  const FolderVisitor visitor{
      [&](std::string_view name) {
        if (++seen % kNamesBetweenYields == 0)
          ui.yield();
        const std::optional<std::string> suffix = RestAfterPrefix(name, base);
        return suffix && IsPieceNumber(*suffix, job.PieceCount);
      },
      [&](const FolderEntry& entry) {
        const bool mayBeSource = source && (!entry.identity || *entry.identity == *source);
        if (entry.kind == EntryKind::File && entry.replaceable && !mayBeSource)
          return;
        guard.Check(folder + entry.name);
      }};
  try {
    files.ListFolder(folder, visitor);
  } catch (const FileError& failure) {
    // A folder one may write but not read: each name is looked up instead.
    if (failure.number() == errors::kPermissionDenied && seen == 0)
      return false;
    throw;
  }
  return true;
}

void CheckEveryOutputName(Toolkit& ui, FileTable& files, const SplitJob& job) {
  const std::optional<FileIdentity> source = files.Identity(job.SourcePath);
  const OutputGuard guard(files, source);
  guard.Check(BatchName(job.BasePath));

  const std::string base = FinalComponent(job.BasePath);
  const std::string folder = job.BasePath.substr(0, job.BasePath.size() - base.size());
  if (job.PieceCount > kLookUpEachNameUpTo &&
      SearchedByListing(ui, files, guard, folder, base, job, source)) {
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

void CheckOutputNames(Session& session, bool msDosForm) {
  const SplitJob& job = session.job;
  CheckEveryOutputName(session.ui, session.files, job);
  CheckBatchNames(msDosForm ? BatchForm::MsDos : BatchForm::Windows95, FinalComponent(job.BasePath),
                  FinalComponent(job.SourcePath), job.PieceCount);
  // After the look at the disk, so that an output that is the source itself is called that.
  RefuseNamesTheDestinationCannotHold(job);
}

}  // namespace parvex
