// The POSIX file table's transfers: reads, writes and copies inside the system at a position of
// an open file, and what puts a file on the disk.

#include <fcntl.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>

#include "platform/posix/PosixErrorNumbers.h"
#include "platform/posix/PosixFileTable.h"
#include "split/FileError.h"

namespace parvex {

namespace {

static_assert(sizeof(off_t) == sizeof(std::int64_t), "positions need a 64-bit off_t");

// What copy_file_range says when it cannot copy between two files at all: another file system
// (on older kernels), a kind of file or file system it does not handle, or no such call.
bool KernelCannotCopy(int error) {
  return error == EXDEV || error == EINVAL || error == ENOSYS || error == EOPNOTSUPP ||
         error == ENOTSUP;
}

off_t OffsetOf(std::int64_t position) {
  if (position < 1) {
    throw MakeFileError(errors::kPathFileAccess);
  }
  return static_cast<off_t>(position - 1);
}

}  // namespace

void PosixFileTable::Read(FileNumber file, std::int64_t position, std::span<char> buffer) {
  int descriptor = OpenDescriptor(file);
  off_t offset = OffsetOf(position);
  std::size_t done = 0;
  while (done < buffer.size()) {
    ssize_t count = ::pread(descriptor, buffer.data() + done, buffer.size() - done,
                            offset + static_cast<off_t>(done));
    if (count < 0) {
      if (errno == EINTR) {
        continue;
      }
      throw ErrorForDescriptor(errno).AfterBytes(done);
    }
    if (count == 0) {
      throw MakeFileError(errors::kInputPastEnd).AfterBytes(done);
    }
    done += static_cast<std::size_t>(count);
  }
}

void PosixFileTable::Write(FileNumber file, std::int64_t position, std::span<const char> data) {
  int descriptor = OpenDescriptor(file);
  off_t offset = OffsetOf(position);
  std::size_t done = 0;
  while (done < data.size()) {
    ssize_t count = ::pwrite(descriptor, data.data() + done, data.size() - done,
                             offset + static_cast<off_t>(done));
    if (count < 0) {
      if (errno == EINTR) {
        continue;
      }
      throw ErrorForDescriptor(errno).AfterBytes(done);
    }
    // Nothing written and no reason given: the only thing left is a full disk.
    if (count == 0) {
      throw MakeFileError(errors::kDiskFull).AfterBytes(done);
    }
    done += static_cast<std::size_t>(count);
  }
}

bool PosixFileTable::CopyRange(FileNumber from, std::int64_t fromPosition, FileNumber to,
                               std::int64_t toPosition, std::int64_t size) {
  int input = OpenDescriptor(from);
  int output = OpenDescriptor(to);
  off_t in = OffsetOf(fromPosition);
  off_t out = OffsetOf(toPosition);
  auto left = static_cast<std::size_t>(size);
  while (left > 0) {
    ssize_t count = ::copy_file_range(input, &in, output, &out, left, 0);
    if (count < 0) {
      if (errno == EINTR) {
        continue;
      }
      if (KernelCannotCopy(errno)) {
        return false;
      }
      throw ErrorForDescriptor(errno).AfterBytes(static_cast<std::size_t>(size) - left);
    }
    // The source ended early: the buffered read says so in its own words.
    if (count == 0) {
      return false;
    }
    left -= static_cast<std::size_t>(count);
  }
  return true;
}

// fsync puts the file on the disk; syncfs the folder entries and all else pending there.
void PosixFileTable::Sync(FileNumber file) {
  const int descriptor = OpenDescriptor(file);
  if (::fsync(descriptor) != 0 || ::syncfs(descriptor) != 0) {
    throw ErrorForDescriptor(errno);
  }
}

void PosixFileTable::Flush(FileNumber file) {
  if (::fsync(OpenDescriptor(file)) != 0) {
    throw ErrorForDescriptor(errno);
  }
}

}  // namespace parvex
