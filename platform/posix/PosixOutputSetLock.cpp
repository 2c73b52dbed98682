#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>

#include "split/FileError.h"
#include "split/OutputSetLock.h"

namespace parvex {

namespace {

// The user's own folder for the holds: the session's runtime folder, else one in /tmp that only
// this user can enter.
std::string HoldFolder() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  const std::string folder = runtime != nullptr && runtime[0] == '/'
                                 ? std::string(runtime) + "/parvex"
                                 : "/tmp/parvex-" + std::to_string(::getuid());
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
    throw Refusal(errors::kPathFileAccess,
                  "Parvex cannot make " + folder +
                      ", where it keeps other runs from writing the same files at once.");
  struct stat info {};
  if (::lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::getuid() ||
      (info.st_mode & 077) != 0)
    throw Refusal(errors::kPathFileAccess,
                  folder +
                      " is not a folder that only you can change, so Parvex cannot keep "
                      "other runs from writing the same files at once there.");
  return folder;
}

bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// flock: held by the open file, released when the process ends in any way.
class FlockedSet final : public OutputSetLock {
 public:
  FlockedSet(int descriptor, std::string path) : descriptor_(descriptor), path_(std::move(path)) {}
  FlockedSet(const FlockedSet&) = delete;
  FlockedSet& operator=(const FlockedSet&) = delete;
  // Removed while still held: a run that opened it meanwhile sees it gone and opens it afresh.
  ~FlockedSet() override {
    ::unlink(path_.c_str());
    ::close(descriptor_);
  }

 private:
  int descriptor_;
  std::string path_;
};

}  // namespace

std::unique_ptr<OutputSetLock> ClaimOutputSet(const std::string& key) {
  const std::string path = HoldFolder() + "/" + key + ".lock";
  for (;;) {
    const int descriptor = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (descriptor < 0)
      throw Refusal(errors::kPathFileAccess,
                    "Parvex cannot open " + path +
                        ", with which it keeps other runs from writing the same files at once.");
    if (::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
      const int error = errno;
      ::close(descriptor);
      if (error == EWOULDBLOCK)
        return nullptr;
      throw Refusal(errors::kPathFileAccess,
                    "Parvex cannot lock " + path +
                        ", with which it keeps other runs from writing the same files at once.");
    }
    // The run that held it may have removed it between the open and the lock.
    struct stat held {};
    struct stat named {};
    if (::fstat(descriptor, &held) == 0 && ::stat(path.c_str(), &named) == 0 &&
        SameFile(held, named))
      return std::make_unique<FlockedSet>(descriptor, path);
    ::close(descriptor);
  }
}

}  // namespace parvex
