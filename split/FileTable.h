#pragma once

#include <cstdint>
#include <ctime>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace parvex {

// Which of the two open-file slots an operation uses.
enum class FileNumber { One = 1, Two = 2 };

// Identity of a file on disk, so that two names of one file are recognised as the same file.
struct FileIdentity {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  bool operator==(const FileIdentity&) const = default;
};

// What a name refers to, taken at one moment, so that a file changed in between is noticed.
struct FileStamp {
  std::int64_t length = 0;
  FileIdentity identity;
  std::int64_t modifiedNanoseconds = 0;  // last-modified time, as finely as the system keeps it
  bool operator==(const FileStamp&) const = default;
};

// What a name in a folder is.
enum class EntryKind { File, Folder, Link, Other };

// One name of a folder listing, with what the listing and at most one look at the name tell.
struct FolderEntry {
  std::string name;
  EntryKind kind = EntryKind::Other;
  // The file it is, where the system tells it for certain; nothing where it may be another's.
  std::optional<FileIdentity> identity;
  // CreateOrReplace replaces it, as the folder and the file's own kind, owner, mode and flags
  // tell; false says only that CheckReplaceable is to be asked.
  bool replaceable = false;
};

// What a folder listing asks of its caller: every name, in the system's order, goes to `wants`;
// the names it wants go to `take` with what is known of them. Either may throw to end it.
struct FolderVisitor {
  std::function<bool(std::string_view name)> wants;
  std::function<void(const FolderEntry& entry)> take;
};

// The file and disk operations of the program. Every failing operation throws FileError.
// Positions are counted from 1, as the piece writer and the batch writer count them.
//
// Links: no operation that creates or writes a file goes through a symbolic link (or any other
// redirecting name) in its last component. CreateOrReplace replaces the link itself with a new
// regular file, so its target, wherever it lies, is never opened for writing, and a dangling link
// never makes a file appear elsewhere. OpenBinary refuses a link with 75 rather than create or
// open its target. A regular file that has other names too (a hard link) is not emptied either:
// CreateOrReplace gives this name a new file and leaves the old one to its other names. Reading
// operations (Length, OpenForReading, Identity, Stamp) do follow links.
class FileTable {
 public:
  virtual ~FileTable() = default;

  // Length in bytes of a named regular file. A directory, FIFO or device fails with 75.
  virtual std::int64_t Length(const std::string& path) = 0;
  // Last-modified time of a named file.
  virtual std::time_t LastModified(const std::string& path) = 0;
  // Opens for binary read and write; a missing file is created, an existing one keeps its bytes.
  virtual void OpenBinary(FileNumber file, const std::string& path) = 0;
  // Opens an existing regular file for reading only.
  virtual void OpenForReading(FileNumber file, const std::string& path) = 0;
  // Creates a file, or empties the one that bears the name, for writing; a link or a file with
  // other names is replaced by a new file instead (see Links above). Anything else that bears
  // the name (a folder, a FIFO, a device) fails with 75 and is left as it is.
  virtual void CreateOrReplace(FileNumber file, const std::string& path) = 0;
  // CreateOrReplace, unless the name refers to `keep`: then false, and nothing is touched.
  virtual bool CreateOrReplaceUnless(FileNumber file, const std::string& path,
                                     const std::optional<FileIdentity>& keep) {
    if (keep && Identity(path) == keep)
      return false;
    CreateOrReplace(file, path);
    return true;
  }
  // Creates a file that no name bears yet, for writing; a name that anything bears already fails
  // with 58 "File already exists" and is left as it is.
  virtual void CreateNew(FileNumber file, const std::string& path) = 0;
  // Gives the file named `from` the name `to` in one step, in place of whatever bore that name
  // (a link itself, not its target); both names are in one folder.
  virtual void Rename(const std::string& from, const std::string& to) = 0;
  // Fails, touching nothing, as CreateOrReplace would fail on a name that something already
  // bears: 75 for a folder, FIFO or device, 70 for a file this user may not write or that the
  // system keeps from being emptied or removed (immutable, append-only). A name that
  // is not there passes when its folder is; a missing folder fails with 76.
  virtual void CheckReplaceable(const std::string& path) = 0;
  // Lists the folder ("" is the working folder) without "." and "..". A folder that is not there
  // lists no name; one that cannot be read fails as a name would (70 when this user may not
  // read it).
  virtual void ListFolder(const std::string& folder, const FolderVisitor& visitor) = 0;
  // Holds the folder open as the one the names of CreateInFolder and StampInFolder are in, in
  // place of any held before, until CloseFolder or CloseAll; a missing folder fails with 76.
  virtual void OpenFolder(const std::string& folder) = 0;
  // Lets the held folder go; holding none does nothing.
  virtual void CloseFolder() = 0;
  // CreateOrReplaceUnless for a name in the held folder: a name nothing bears is created with no
  // other question, and only a name that something bears takes the replace path.
  virtual bool CreateInFolder(FileNumber file, const std::string& name,
                              const std::optional<FileIdentity>& keep) = 0;
  // Stamp of a name in the held folder; nothing when none is held or the name cannot be looked
  // up; never fails.
  virtual std::optional<FileStamp> StampInFolder(const std::string& name) = 0;
  // Fills `buffer` from `position`; fewer bytes than asked fails with 62 "Input past end of file".
  virtual void Read(FileNumber file, std::int64_t position, std::span<char> buffer) = 0;
  // Writes all of `data` at `position`.
  virtual void Write(FileNumber file, std::int64_t position, std::span<const char> data) = 0;
  // Copies `size` bytes from `from` at `fromPosition` to `to` at `toPosition` inside the system,
  // as a Read and a Write would. False when the system cannot copy between these two files, or
  // the source ends early; the caller then reads and writes, which rewrites whatever part was
  // copied. A failure the system reports throws as Read and Write do. A table without such a
  // copy always says false.
  virtual bool CopyRange(FileNumber /*from*/, std::int64_t /*fromPosition*/, FileNumber /*to*/,
                         std::int64_t /*toPosition*/, std::int64_t /*size*/) {
    return false;
  }
  // Puts the open file's bytes, and everything else written to its file system, on the disk
  // itself, so that the disk may be taken out once the file is closed.
  virtual void Sync(FileNumber file) = 0;
  // Puts the open file's own bytes on the disk, and nothing else of its file system.
  virtual void Flush(FileNumber file) = 0;
  // Closes one file; closing a file that is not open does nothing.
  virtual void Close(FileNumber file) = 0;
  // Closes both files and the held folder; a failure is reported once both files have been tried.
  virtual void CloseAll();
  virtual bool IsOpen(FileNumber file) const = 0;
  virtual void Delete(const std::string& path) = 0;
  // Whether a name exists at all (file, folder or anything else); never fails.
  virtual bool Exists(const std::string& path) = 0;
  // The file a name refers to, or nothing when it does not exist; never fails.
  virtual std::optional<FileIdentity> Identity(const std::string& path) = 0;
  // Length, identity and modification time of what a name refers to, or nothing when it cannot
  // be looked up; never fails.
  virtual std::optional<FileStamp> Stamp(const std::string& path) = 0;
};

}  // namespace parvex
