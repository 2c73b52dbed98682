/*
 * Builds the program's errors from their numbers and words them for the message box. MakeFileError
 * and Refusal both take the description from ErrorDescription, so a number reads the same
 * whichever made it; Refusal adds an explanation, which FailureMessage later prefers over its
 * caller's.
 */
#include "split/FileError.h"

#include <utility>

namespace parvex {

std::string ErrorDescription(int number) {
  switch (number) {
    case errors::kOverflow:
      return "Overflow";
    case errors::kBadFileName:
      return "Bad file name or number";
    case errors::kFileNotFound:
      return "File not found";
    case errors::kDeviceIo:
      return "Device I/O error";
    case errors::kFileAlreadyExists:
      return "File already exists";
    case errors::kDiskFull:
      return "Disk full";
    case errors::kInputPastEnd:
      return "Input past end of file";
    case errors::kInvalidFileName:
      return "Bad file name";
    case errors::kPermissionDenied:
      return "Permission denied";
    case errors::kDiskNotReady:
      return "Disk not ready";
    case errors::kPathFileAccess:
      return "Path/File access error";
    case errors::kPathNotFound:
      return "Path not found";
    // A number without a case here still gets a text, so this lookup never fails.
    default:
      return "Application-defined or object-defined error";
  }
}

FileError MakeFileError(int number) {
  return FileError(number, ErrorDescription(number));
}

FileError Refusal(int number, std::string explanation) {
  return FileError(number, ErrorDescription(number), std::move(explanation));
}

// Error 61 without an explanation of its own gives "Error 61: Disk full", a carriage return and
// the caller's explanation.
std::string FailureMessage(const FileError& failure, const std::string& explanation) {
  return "Error " + std::to_string(failure.number()) + ": " + failure.description() + "\r" +
         (failure.explanation().empty() ? explanation : failure.explanation());
}

}  // namespace parvex
