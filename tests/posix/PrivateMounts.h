#pragma once

#include <string>

namespace parvex::testing {

// Gives this process a mount namespace of its own, once: what its tests mount no other process
// sees, and it all goes when the process ends, however it ends (a crash, a timeout's kill).
// Threads started before the first call stay in the machine's namespace. Empty once done, else
// why the machine refused.
std::string PrivateMountNamespace();

// A file system mounted by a test inside the private namespace; unmounted when it goes, lazily
// when something still holds it.
class TestMount {
 public:
  TestMount(const std::string& source, const std::string& at, const std::string& type,
            unsigned long flags, const std::string& options);
  ~TestMount();
  TestMount(const TestMount&) = delete;
  TestMount& operator=(const TestMount&) = delete;

  bool mounted() const { return mounted_; }
  // Why it is not mounted.
  const std::string& refusal() const { return refusal_; }
  // Unmounts it now, as a person's disk is taken out; false when the system refused.
  bool unmount();

 private:
  std::string at_;
  bool mounted_ = false;
  std::string refusal_;
};

// A tmpfs over /media, so that the person's media folder (/media/USER) can hold a test's disks
// without touching the machine's own. Makes the media folder.
class PrivateMedia {
 public:
  explicit PrivateMedia(const std::string& mediaFolder);
  bool ready() const { return media_.mounted(); }
  const std::string& refusal() const { return media_.refusal(); }

 private:
  TestMount media_;
};

// A FUSE file system whose daemon never answers: /dev/fuse is opened and never read, so every
// request on the mount (stat, statfs, a listing) waits until the connection closes. It closes,
// and every waiting call ends, before the mount goes.
class DeadFuseMount {
 public:
  explicit DeadFuseMount(const std::string& at);
  ~DeadFuseMount();
  DeadFuseMount(const DeadFuseMount&) = delete;
  DeadFuseMount& operator=(const DeadFuseMount&) = delete;

  bool mounted() const { return mounted_; }
  const std::string& refusal() const { return refusal_; }

 private:
  std::string at_;
  int connection_ = -1;
  bool mounted_ = false;
  std::string refusal_;
};

}  // namespace parvex::testing
