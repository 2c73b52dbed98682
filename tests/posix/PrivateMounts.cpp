/*
 * Mounts file systems for tests inside a mount namespace that the process enters at most once.
 * TestMount and DeadFuseMount ask for that namespace first and mount nothing when it is refused;
 * PrivateMedia gets the same through its TestMount. A refused mount does not throw: the reason is
 * kept as text, so a caller has to check the mounted state before using the path.
 */
#include "posix/PrivateMounts.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace parvex::testing {

namespace {

std::string Refusal(const char* what) {
  return std::string(what) + ": " + std::strerror(errno);
}

}  // namespace

std::string PrivateMountNamespace() {
  // The static is initialised once, even when several threads call, and a refusal is remembered
  // too: later calls return the same text without trying again.
  static const std::string refusal = []() -> std::string {
    if (::unshare(CLONE_NEWNS) != 0)
      return Refusal("unshare(CLONE_NEWNS)");
    // Nothing mounted here may reach the machine's namespace, nor anything of it come in.
    if (::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
      return Refusal("making / private");
    return {};
  }();
  return refusal;
}

TestMount::TestMount(const std::string& source, const std::string& at, const std::string& type,
                     unsigned long flags, const std::string& options)
    : at_(at) {
  refusal_ = PrivateMountNamespace();
  if (!refusal_.empty())
    return;
  // An error here is passed over because the mount on a missing folder fails as well and gives the
  // reason.
  std::error_code ignored;
  std::filesystem::create_directories(at, ignored);
  mounted_ = ::mount(source.c_str(), at.c_str(), type.c_str(), flags, options.c_str()) == 0;
  if (!mounted_)
    refusal_ = Refusal(("mounting " + type + " at " + at).c_str());
}

TestMount::~TestMount() {
  if (mounted_ && ::umount2(at_.c_str(), 0) != 0)
    ::umount2(at_.c_str(), MNT_DETACH);
}

bool TestMount::unmount() {
  if (!mounted_ || ::umount2(at_.c_str(), 0) != 0)
    return false;
  // Keeps the destructor from unmounting whatever else may lie at that path by then.
  mounted_ = false;
  return true;
}

PrivateMedia::PrivateMedia(const std::string& mediaFolder)
    : media_("parvex-media", "/media", "tmpfs", MS_NOSUID | MS_NODEV, "size=64k,mode=0755") {
  // Made after the mount, since a folder made before it would be hidden beneath the tmpfs.
  if (media_.mounted())
    std::filesystem::create_directories(mediaFolder);
}

DeadFuseMount::DeadFuseMount(const std::string& at) : at_(at) {
  refusal_ = PrivateMountNamespace();
  if (!refusal_.empty())
    return;
  struct stat device {};
  if (::stat("/dev/fuse", &device) != 0) {
    // The module may only wait to be loaded.
    if (std::system("modprobe fuse >/dev/null 2>&1") != 0 || ::stat("/dev/fuse", &device) != 0) {
      refusal_ = "this machine has no /dev/fuse, and modprobe fuse did not make one";
      return;
    }
  }
  connection_ = ::open("/dev/fuse", O_RDWR | O_CLOEXEC);
  if (connection_ < 0) {
    refusal_ = Refusal("opening /dev/fuse");
    return;
  }
  std::error_code ignored;
  std::filesystem::create_directories(at, ignored);
  // The kernel finds the connection by the descriptor number in the options, so /dev/fuse has to
  // be open before the mount.
  const std::string options =
      "fd=" + std::to_string(connection_) + ",rootmode=40000,user_id=0,group_id=0";
  mounted_ = ::mount("parvex-dead", at.c_str(), "fuse", MS_NOSUID | MS_NODEV, options.c_str()) == 0;
  if (!mounted_)
    refusal_ = Refusal(("mounting a FUSE file system at " + at).c_str());
}

DeadFuseMount::~DeadFuseMount() {
  // Closing the connection aborts it: every call still waiting on the mount fails and returns.
  if (connection_ >= 0)
    ::close(connection_);
  if (mounted_)
    ::umount2(at_.c_str(), MNT_DETACH);
}

}  // namespace parvex::testing
