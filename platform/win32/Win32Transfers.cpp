// The Win32 file table's transfers: reads and writes at a position of an open file, in pieces
// one call can take, and what puts a file on the disk.

#include <windows.h>

#include <limits>

#include "platform/win32/Win32ErrorNumbers.h"
#include "platform/win32/Win32FileTable.h"
#include "split/FileError.h"

namespace parvex {

namespace {

// The largest piece of one ReadFile or WriteFile call.
constexpr std::size_t kMaxTransfer = std::numeric_limits<DWORD>::max();

std::uint64_t OffsetOf(std::int64_t position) {
  if (position < 1) {
    throw MakeFileError(errors::kPathFileAccess);
  }
  return static_cast<std::uint64_t>(position - 1);
}

OVERLAPPED At(std::uint64_t offset) {
  OVERLAPPED where{};
  where.Offset = static_cast<DWORD>(offset & 0xFFFFFFFFu);
  where.OffsetHigh = static_cast<DWORD>(offset >> 32);
  return where;
}

DWORD TransferSize(std::size_t remaining) {
  return static_cast<DWORD>(remaining < kMaxTransfer ? remaining : kMaxTransfer);
}

}  // namespace

void Win32FileTable::Read(FileNumber file, std::int64_t position, std::span<char> buffer) {
  HANDLE handle = OpenHandle(file);
  const std::uint64_t offset = OffsetOf(position);
  std::size_t done = 0;
  while (done < buffer.size()) {
    OVERLAPPED where = At(offset + done);
    DWORD count = 0;
    if (!ReadFile(handle, buffer.data() + done, TransferSize(buffer.size() - done), &count,
                  &where)) {
      const DWORD error = GetLastError();
      if (error == ERROR_HANDLE_EOF) {
        throw MakeFileError(errors::kInputPastEnd).AfterBytes(done);
      }
      throw ErrorForHandle(error).AfterBytes(done);
    }
    if (count == 0) {
      throw MakeFileError(errors::kInputPastEnd).AfterBytes(done);
    }
    done += count;
  }
}

void Win32FileTable::Write(FileNumber file, std::int64_t position, std::span<const char> data) {
  HANDLE handle = OpenHandle(file);
  const std::uint64_t offset = OffsetOf(position);
  std::size_t done = 0;
  while (done < data.size()) {
    OVERLAPPED where = At(offset + done);
    DWORD count = 0;
    if (!WriteFile(handle, data.data() + done, TransferSize(data.size() - done), &count, &where)) {
      throw ErrorForHandle(GetLastError()).AfterBytes(done);
    }
    // Nothing written and no reason given: the only thing left is a full disk.
    if (count == 0) {
      throw MakeFileError(errors::kDiskFull).AfterBytes(done);
    }
    done += count;
  }
}

// FlushFileBuffers writes the file's data and its folder entry through to the disk.
void Win32FileTable::Sync(FileNumber file) {
  if (!FlushFileBuffers(OpenHandle(file))) {
    throw ErrorForHandle(GetLastError());
  }
}

// The system has no lesser flush than the whole of the file's buffers.
void Win32FileTable::Flush(FileNumber file) {
  Sync(file);
}

}  // namespace parvex
