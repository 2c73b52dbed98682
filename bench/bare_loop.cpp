// The floors: the same bytes into the same pieces as the piece writer, with no window, no
// progress and no yields, moved in one of several ways, so that a run shows how far the program
// is from the best way on that file system.
//
//   bench_bare_loop [--way WAY] SOURCE BASE PIECE_SIZE     writes BASE001, BASE002, ...
//
// WAY is one of
//   chunks        32767-byte chunks read and written through a buffer (the default)
//   chunks-copy   the same chunks copied inside the kernel by copy_file_range
//   whole         one read and one write of a whole piece through one page-aligned buffer
//   slices        128 KiB reads and writes at offsets aligned within the piece
//   whole-copy    one copy_file_range of a whole piece
//   sendfile      one sendfile of a whole piece
#include <fcntl.h>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>

namespace {

constexpr std::int64_t kChunkSize = 32767;
constexpr std::int64_t kSliceSize = 128 * 1024;
constexpr std::size_t kPageSize = 4096;

enum class Way { Chunks, ChunksCopy, Whole, Slices, WholeCopy, Sendfile };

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

// The piece is new and empty, so sendfile's writes at the file position land from its start.
void SendFile(int input, int output, std::int64_t size, std::int64_t from) {
  off_t in = static_cast<off_t>(from);
  std::int64_t left = size;
  while (left > 0) {
    const ssize_t count = ::sendfile(output, input, &in, static_cast<std::size_t>(left));
    if (count < 0 && errno == EINTR)
      continue;
    if (count <= 0)
      Fail("sendfile");
    left -= count;
  }
}

// Moves a piece of `size` bytes at `start` in the source by steps of `step` bytes.
void MoveBySteps(int input, int output, char* buffer, std::int64_t size, std::int64_t start,
                 std::int64_t step, bool inKernel) {
  for (std::int64_t inPiece = 0; inPiece < size; inPiece += step) {
    const std::int64_t count = size - inPiece < step ? size - inPiece : step;
    if (inKernel) {
      CopyRange(input, output, count, start + inPiece, inPiece);
    } else {
      ReadAt(input, buffer, count, start + inPiece);
      WriteAt(output, buffer, count, inPiece);
    }
  }
}

bool WayNamed(const char* name, Way& way) {
  static const struct {
    const char* name;
    Way way;
  } kWays[] = {{"chunks", Way::Chunks},        {"chunks-copy", Way::ChunksCopy},
               {"whole", Way::Whole},          {"slices", Way::Slices},
               {"whole-copy", Way::WholeCopy}, {"sendfile", Way::Sendfile}};
  for (const auto& known : kWays) {
    if (std::strcmp(name, known.name) == 0) {
      way = known.way;
      return true;
    }
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  Way way = Way::Chunks;
  int first = 1;
  if (argc == 6 && std::strcmp(argv[1], "--way") == 0) {
    if (!WayNamed(argv[2], way)) {
      std::fprintf(stderr, "bench_bare_loop: no way %s\n", argv[2]);
      return 2;
    }
    first = 3;
  } else if (argc != 4) {
    std::fprintf(stderr, "usage: bench_bare_loop [--way WAY] SOURCE BASE PIECE_SIZE\n");
    return 2;
  }
  const std::string source = argv[first];
  const std::string base = argv[first + 1];
  const std::int64_t pieceSize = std::atoll(argv[first + 2]);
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

  std::int64_t bufferSize = 0;
  switch (way) {
    case Way::Chunks:
      bufferSize = kChunkSize;
      break;
    case Way::Whole:
      bufferSize = pieceSize;
      break;
    case Way::Slices:
      bufferSize = kSliceSize;
      break;
    default:
      break;
  }
  char* buffer = nullptr;
  if (bufferSize > 0) {
    const std::size_t rounded =
        (static_cast<std::size_t>(bufferSize) + kPageSize - 1) / kPageSize * kPageSize;
    buffer = static_cast<char*>(std::aligned_alloc(kPageSize, rounded));
    if (buffer == nullptr)
      Fail("the buffer");
  }
  for (std::int64_t n = 1; n <= pieceCount; ++n) {
    const std::int64_t pieceStart = (n - 1) * pieceSize;
    const std::int64_t size = n < pieceCount ? pieceSize : fileSize - pieceStart;
    const std::string name = PieceName(base, n);
    const int output = ::open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (output < 0)
      Fail(name);
    switch (way) {
      case Way::Chunks:
        MoveBySteps(input, output, buffer, size, pieceStart, kChunkSize, false);
        break;
      case Way::ChunksCopy:
        MoveBySteps(input, output, buffer, size, pieceStart, kChunkSize, true);
        break;
      case Way::Whole:
        MoveBySteps(input, output, buffer, size, pieceStart, size, false);
        break;
      case Way::Slices:
        MoveBySteps(input, output, buffer, size, pieceStart, kSliceSize, false);
        break;
      case Way::WholeCopy:
        MoveBySteps(input, output, buffer, size, pieceStart, size, true);
        break;
      case Way::Sendfile:
        SendFile(input, output, size, pieceStart);
        break;
    }
    if (::close(output) != 0)
      Fail(name);
  }
  std::free(buffer);
  ::close(input);
  return 0;
}
