#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <utility>

namespace parvex {

// A failed file or disk operation, carrying the classic runtime's error number and description.
// A failure the program raises itself to refuse a split also says what is wrong and what the
// person can do; the file system's own failures leave that to the step that reports them.
class FileError : public std::runtime_error {
 public:
  FileError(int number, const std::string& description, std::string explanation = {})
      : std::runtime_error(description), number_(number), explanation_(std::move(explanation)) {}

  int number() const { return number_; }
  std::string description() const { return what(); }
  // Empty unless the refusal gave one.
  const std::string& explanation() const { return explanation_; }
  // For a failed read, write or copy: how many bytes from its start went through before it.
  std::size_t transferred() const { return transferred_; }
  FileError& AfterBytes(std::size_t transferred) {
    transferred_ = transferred;
    return *this;
  }

 private:
  int number_;
  std::string explanation_;
  std::size_t transferred_ = 0;
};

// The error numbers this program raises.
namespace errors {
inline constexpr int kOverflow = 6;
inline constexpr int kBadFileName = 52;
inline constexpr int kFileNotFound = 53;
inline constexpr int kDeviceIo = 57;
inline constexpr int kFileAlreadyExists = 58;
inline constexpr int kDiskFull = 61;
inline constexpr int kInputPastEnd = 62;
inline constexpr int kInvalidFileName = 64;
inline constexpr int kPermissionDenied = 70;
inline constexpr int kDiskNotReady = 71;
inline constexpr int kPathFileAccess = 75;
inline constexpr int kPathNotFound = 76;
}  // namespace errors

// The description that belongs to each number above ("Overflow", "Disk full", ...).
std::string ErrorDescription(int number);

// A FileError with the standard description of its number.
FileError MakeFileError(int number);

// A refusal: the standard description of its number and what the person can do about it.
FileError Refusal(int number, std::string explanation);

// The message-box text of a failure: "Error N: description", a carriage return, then the
// failure's own explanation, or `explanation` when it has none.
std::string FailureMessage(const FileError& failure, const std::string& explanation);

}  // namespace parvex
