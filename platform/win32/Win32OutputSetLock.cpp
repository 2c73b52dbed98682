/*
 * Lets one run at a time claim a set of output files, through a named mutex whose name is built
 * from the key. The returned object holds the claim until it is destroyed.
 */
#include <windows.h>

#include <memory>
#include <string>

#include "platform/Utf8.h"
#include "split/FileError.h"
#include "split/OutputSetLock.h"

namespace parvex {

namespace {

// A named mutex of the session: owned by one thread at a time, abandoned when its process ends.
class MutexSet final : public OutputSetLock {
 public:
  explicit MutexSet(HANDLE mutex) : mutex_(mutex) {}
  MutexSet(const MutexSet&) = delete;
  MutexSet& operator=(const MutexSet&) = delete;
  ~MutexSet() override {
    // Only the owning thread can release a mutex, so the object must be destroyed on the thread
    // that claimed it.
    ReleaseMutex(mutex_);
    CloseHandle(mutex_);
  }

 private:
  HANDLE mutex_;
};

}  // namespace

std::unique_ptr<OutputSetLock> ClaimOutputSet(const std::string& key) {
  const std::u32string name = DecodeUtf8("Local\\Parvex-" + key);
  const std::wstring wide(name.begin(), name.end());
  HANDLE mutex = CreateMutexW(nullptr, FALSE, wide.c_str());
  if (mutex == nullptr)
    throw Refusal(errors::kPathFileAccess,
                  "Parvex cannot make the lock with which it keeps other runs from writing the "
                  "same files at once.");
  // A zero timeout asks without waiting. An abandoned mutex also passes to the caller, so a run
  // that died does not block the next.
  const DWORD waited = WaitForSingleObject(mutex, 0);
  if (waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED)
    return std::make_unique<MutexSet>(mutex);
  CloseHandle(mutex);
  return nullptr;
}

}  // namespace parvex
