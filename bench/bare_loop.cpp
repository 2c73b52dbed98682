// The floors that the 32767-byte chunk allows: the same chunks into the same pieces as the
// piece writer, with no window, no progress and no yields. Either read and written through a
// buffer, or (--copy-range) copied inside the kernel with copy_file_range.
//
//   bench_bare_loop [--copy-range] SOURCE BASE PIECE_SIZE     writes BASE001, BASE002, ...
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {

constexpr std::int64_t kChunkSize = 32767;

[[noreturn]] void Fail(const std::string& what) {
  std::fprintf(stderr, "bench_bare_loop: %s: %s\n", what.c_str(), std::strerror(errno));
  std::exit(1);
}

std::string PieceName(const std::string& base, std::int64_t n) {
  char digits[24];
  std::snprintf(digits, sizeof digits, "%03lld", static_cast<long long>(n));
  return base + digits;
}

void ReadAt(int descriptor, char* buffer, std::int64_t size, std::int64_t offset) {
  std::int64_t done = 0;
  while (done < size) {
    const ssize_t count = ::pread(descriptor, buffer + done, static_cast<std::size_t>(size - done),
                                  static_cast<off_t>(offset + done));
    if (count < 0 && errno == EINTR)
      continue;
    if (count <= 0)
      Fail("read");
    done += count;
  }
}

void WriteAt(int descriptor, const char* buffer, std::int64_t size, std::int64_t offset) {
  std::int64_t done = 0;
  while (done < size) {
    const ssize_t count = ::pwrite(descriptor, buffer + done, static_cast<std::size_t>(size - done),
                                   static_cast<off_t>(offset + done));
    if (count < 0 && errno == EINTR)
      continue;
    if (count <= 0)
      Fail("write");
    done += count;
  }
}

void CopyRange(int input, int output, std::int64_t size, std::int64_t from, std::int64_t to) {
  off_t in = static_cast<off_t>(from);
  off_t out = static_cast<off_t>(to);
  std::int64_t left = size;
  while (left > 0) {
    const ssize_t count =
        ::copy_file_range(input, &in, output, &out, static_cast<std::size_t>(left), 0);
    if (count < 0 && errno == EINTR)
      continue;
    if (count <= 0)
      Fail("copy_file_range");
    left -= count;
  }
}

}  // namespace

int main(int argc, char** argv) {
  const bool copyRange = argc == 5 && std::strcmp(argv[1], "--copy-range") == 0;
  if (argc != 4 && !copyRange) {
    std::fprintf(stderr, "usage: bench_bare_loop [--copy-range] SOURCE BASE PIECE_SIZE\n");
    return 2;
  }
  char** operands = argv + (copyRange ? 2 : 1);
  const std::string source = operands[0];
  const std::string base = operands[1];
  const std::int64_t pieceSize = std::atoll(operands[2]);
  if (pieceSize < 1) {
    std::fprintf(stderr, "bench_bare_loop: the piece size must be at least 1\n");
    return 2;
  }

  const int input = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
  if (input < 0)
    Fail(source);
  struct stat info {};
  if (::fstat(input, &info) != 0)
    Fail(source);
  const std::int64_t fileSize = info.st_size;
  const std::int64_t pieceCount = fileSize == 0 ? 0 : (fileSize + pieceSize - 1) / pieceSize;

  const auto buffer = std::make_unique_for_overwrite<char[]>(kChunkSize);
  for (std::int64_t n = 1; n <= pieceCount; ++n) {
    const std::int64_t pieceStart = (n - 1) * pieceSize;
    const std::int64_t size = n < pieceCount ? pieceSize : fileSize - pieceStart;
    const std::string name = PieceName(base, n);
    const int output = ::open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (output < 0)
      Fail(name);
    for (std::int64_t inPiece = 0; inPiece < size; inPiece += kChunkSize) {
      const std::int64_t chunk = size - inPiece < kChunkSize ? size - inPiece : kChunkSize;
      if (copyRange) {
        CopyRange(input, output, chunk, pieceStart + inPiece, inPiece);
      } else {
        ReadAt(input, buffer.get(), chunk, pieceStart + inPiece);
        WriteAt(output, buffer.get(), chunk, inPiece);
      }
    }
    if (::close(output) != 0)
      Fail(name);
  }
  ::close(input);
  return 0;
}
