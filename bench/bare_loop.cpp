// The floor that the 32767-byte chunk allows: the same reads and writes into the same pieces as
// the piece writer, with no window, no progress and no yields.
//
//   bench_bare_loop SOURCE BASE PIECE_SIZE     writes BASE001, BASE002, ...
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

#include "bench/Measure.h"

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

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: bench_bare_loop SOURCE BASE PIECE_SIZE\n");
    return 2;
  }
  const std::string source = argv[1];
  const std::string base = argv[2];
  const std::int64_t pieceSize = std::atoll(argv[3]);
  if (pieceSize < 1) {
    std::fprintf(stderr, "bench_bare_loop: the piece size must be at least 1\n");
    return 2;
  }

  parvex::bench::Stopwatch watch;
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
      ReadAt(input, buffer.get(), chunk, pieceStart + inPiece);
      WriteAt(output, buffer.get(), chunk, inPiece);
    }
    if (::close(output) != 0)
      Fail(name);
  }
  ::close(input);
  const parvex::bench::Usage usage = watch.Elapsed();

  parvex::bench::ResultLine("bare")
      .Add("bytes", static_cast<long long>(fileSize))
      .Add("pieces", static_cast<long long>(pieceCount))
      .AddUsage(usage)
      .Add("maxrss_kib", parvex::bench::PeakResidentKiB())
      .Print();
  return 0;
}
