/*
 * Closes the held folder and both file slots, keeping the first slot's failure until the second
 * has been tried.
 */
#include "split/FileTable.h"

#include "split/FileError.h"

namespace parvex {

void FileTable::CloseAll() {
  CloseFolder();
  std::optional<FileError> first;
  for (FileNumber file : {FileNumber::One, FileNumber::Two}) {
    try {
      Close(file);
    } catch (const FileError& failure) {
      if (!first) {
        first = failure;
      }
    }
  }
  if (first) {
    throw *first;
  }
}

}  // namespace parvex
