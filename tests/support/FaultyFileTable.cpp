/*
 * Wraps another file table, counting and logging calls and failing the ones a test picked. The
 * operations in FileOp go through Run, which counts the call, logs it, throws a planned fault or
 * forwards, and marks the entry when a FileError comes out. Read and Write look up their own
 * plans, for transfers that stop part way, inside the forwarded lambda, so a fault set with FailOn
 * wins over them. Plans have to be in place before the call they name, since the counters start
 * with the table and are not reset.
 */
#include "support/FaultyFileTable.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "split/FileError.h"

namespace parvex {

namespace {

// The enumerator's value is the slot in calls_, whose size is taken from CopyRange as the last
// one; an operation added after CopyRange would index past the array unless that size changes too.
std::size_t IndexOf(FileOp op) {
  return static_cast<std::size_t>(op);
}

std::string SlotText(FileNumber file) {
  return std::to_string(static_cast<int>(file));
}

// The size is the one asked for, even when fewer bytes are moved: five bytes wanted from slot 1 at
// 32768 give "Read 1 @32768 5".
std::string TransferText(const char* name, FileNumber file, std::int64_t position,
                         std::size_t size) {
  return std::string(name) + " " + SlotText(file) + " @" + std::to_string(position) + " " +
         std::to_string(size);
}

}  // namespace

void FaultyFileTable::FailOn(FileOp op, int occurrence, int errorNumber, int times) {
  if (occurrence < 1 || times < 1) {
    throw std::invalid_argument("occurrence and times count from 1");
  }
  // Both ends are inclusive: occurrence 2 with times 3 covers calls 2, 3 and 4.
  faults_.push_back(Fault{op, occurrence, occurrence + times - 1, errorNumber});
}

void FaultyFileTable::ShortReadOn(int occurrence) {
  if (occurrence < 1) {
    throw std::invalid_argument("occurrence counts from 1");
  }
  shortReads_.push_back(occurrence);
}

void FaultyFileTable::FailPartWayOn(FileOp op, int occurrence, std::size_t bytes, int errorNumber) {
  // Only Read and Write look these plans up, so one for another operation would never fire and is
  // refused here.
  if (occurrence < 1 || (op != FileOp::Read && op != FileOp::Write)) {
    throw std::invalid_argument("a Read or a Write, counted from 1");
  }
  partWay_.push_back(PartWay{op, occurrence, bytes, errorNumber});
}

// The first plan added for that call wins, and null means there is none. The pointer aims into
// partWay_, so it holds only until another plan is added.
const FaultyFileTable::PartWay* FaultyFileTable::PartWayAt(FileOp op, int occurrence) const {
  for (const PartWay& p : partWay_) {
    if (p.op == op && p.occurrence == occurrence)
      return &p;
  }
  return nullptr;
}

int FaultyFileTable::Calls(FileOp op) const {
  return calls_[IndexOf(op)];
}

template <typename Forward>
decltype(auto) FaultyFileTable::Run(FileOp op, std::string entry, Forward&& forward) {
  // Counted before the fault lookup, so a failed call uses up its number and a retry gets the next
  // one.
  int occurrence = ++calls_[IndexOf(op)];
  log_.push_back(std::move(entry));
  // An index rather than a reference: the forwarded call can come back into this table, as a
  // folder visitor may, and grow log_, which can move its strings.
  std::size_t at = log_.size() - 1;
  try {
    auto fault = std::find_if(faults_.begin(), faults_.end(), [&](const Fault& f) {
      return f.op == op && occurrence >= f.first && occurrence <= f.last;
    });
    // Thrown inside the try, so an injected failure is marked in the log just like one from the
    // inner table. Where ranges overlap, the fault added first is used.
    if (fault != faults_.end()) {
      throw MakeFileError(fault->number);
    }
    // Passes the lambda the call's number, which Read and Write need for their plans, and returns
    // what it returns, void included.
    return std::forward<Forward>(forward)(occurrence);
  } catch (const FileError& failure) {
    // Other exception types pass through and leave the entry unmarked.
    log_[at] += " !" + std::to_string(failure.number());
    throw;
  }
}

std::int64_t FaultyFileTable::Length(const std::string& path) {
  return Run(FileOp::Length, "Length " + path, [&](int) { return inner_.Length(path); });
}

std::time_t FaultyFileTable::LastModified(const std::string& path) {
  return Run(FileOp::LastModified, "LastModified " + path,
             [&](int) { return inner_.LastModified(path); });
}

void FaultyFileTable::OpenBinary(FileNumber file, const std::string& path) {
  Run(FileOp::OpenBinary, "OpenBinary " + SlotText(file) + " " + path,
      [&](int) { inner_.OpenBinary(file, path); });
}

void FaultyFileTable::OpenForReading(FileNumber file, const std::string& path) {
  Run(FileOp::OpenForReading, "OpenForReading " + SlotText(file) + " " + path,
      [&](int) { inner_.OpenForReading(file, path); });
}

void FaultyFileTable::CreateOrReplace(FileNumber file, const std::string& path) {
  Run(FileOp::CreateOrReplace, "CreateOrReplace " + SlotText(file) + " " + path,
      [&](int) { inner_.CreateOrReplace(file, path); });
}

void FaultyFileTable::CreateNew(FileNumber file, const std::string& path) {
  Run(FileOp::CreateNew, "CreateNew " + SlotText(file) + " " + path,
      [&](int) { inner_.CreateNew(file, path); });
}

void FaultyFileTable::Rename(const std::string& from, const std::string& to) {
  Run(FileOp::Rename, "Rename " + from + " " + to, [&](int) { inner_.Rename(from, to); });
}

void FaultyFileTable::CheckReplaceable(const std::string& path) {
  Run(FileOp::CheckReplaceable, "CheckReplaceable " + path,
      [&](int) { inner_.CheckReplaceable(path); });
}

// What the caller's own callbacks throw (a refusal of a listed name) is no failure of the listing.
void FaultyFileTable::ListFolder(const std::string& folder, const FolderVisitor& visitor) {
  // True while a visitor callback runs. When the callback throws, the line that resets it is
  // skipped, so the handler below still sees true.
  bool inCaller = false;
  const FolderVisitor passed{[&](std::string_view name) {
                               inCaller = true;
                               const bool wanted = visitor.wants(name);
                               inCaller = false;
                               return wanted;
                             },
                             [&](const FolderEntry& entry) {
                               inCaller = true;
                               visitor.take(entry);
                               inCaller = false;
                             }};
  // Run appends its entry next, so the present size is the index that entry will get, even if the
  // visitor logs further calls.
  const std::size_t at = log_.size();
  try {
    Run(FileOp::ListFolder, "ListFolder " + folder,
        [&](int) { inner_.ListFolder(folder, passed); });
  } catch (const FileError&) {
    // Run has already added the mark by now. It comes off when the visitor threw, but the
    // exception still goes on to the caller.
    if (inCaller)
      log_[at].erase(log_[at].find(" !"));
    throw;
  }
}

void FaultyFileTable::OpenFolder(const std::string& folder) {
  Run(FileOp::OpenFolder, "OpenFolder " + folder, [&](int) { inner_.OpenFolder(folder); });
}

bool FaultyFileTable::CreateInFolder(FileNumber file, const std::string& name,
                                     const std::optional<FileIdentity>& keep) {
  return Run(FileOp::CreateInFolder, "CreateInFolder " + SlotText(file) + " " + name,
             [&](int) { return inner_.CreateInFolder(file, name, keep); });
}

void FaultyFileTable::Read(FileNumber file, std::int64_t position, std::span<char> buffer) {
  Run(FileOp::Read, TransferText("Read", file, position, buffer.size()), [&](int occurrence) {
    if (std::find(shortReads_.begin(), shortReads_.end(), occurrence) != shortReads_.end()) {
      // Half rounds down: a buffer of 5 gets 2 bytes, and the error is given the same 2.
      inner_.Read(file, position, buffer.first(buffer.size() / 2));
      throw MakeFileError(errors::kInputPastEnd).AfterBytes(buffer.size() / 2);
    }
    if (const PartWay* p = PartWayAt(FileOp::Read, occurrence)) {
      // Capped at the buffer: a plan for more bytes than it holds fills it completely and still
      // throws.
      inner_.Read(file, position, buffer.first(std::min(p->bytes, buffer.size())));
      throw MakeFileError(p->number).AfterBytes(std::min(p->bytes, buffer.size()));
    }
    inner_.Read(file, position, buffer);
  });
}

void FaultyFileTable::Write(FileNumber file, std::int64_t position, std::span<const char> data) {
  Run(FileOp::Write, TransferText("Write", file, position, data.size()), [&](int occurrence) {
    // The first part goes to the inner table before the throw: a plan of 3 bytes for a write of 5
    // passes on the first 3.
    if (const PartWay* p = PartWayAt(FileOp::Write, occurrence)) {
      inner_.Write(file, position, data.first(std::min(p->bytes, data.size())));
      throw MakeFileError(p->number).AfterBytes(std::min(p->bytes, data.size()));
    }
    inner_.Write(file, position, data);
  });
}

bool FaultyFileTable::CopyRange(FileNumber from, std::int64_t fromPosition, FileNumber to,
                                std::int64_t toPosition, std::int64_t size) {
  // Turned down before Run, so a refused copy is neither counted nor logged, and no fault planned
  // for CopyRange fires.
  if (!copyInside_)
    return false;
  return Run(FileOp::CopyRange,
             "CopyRange " + SlotText(from) + " @" + std::to_string(fromPosition) + " " +
                 SlotText(to) + " @" + std::to_string(toPosition) + " " + std::to_string(size),
             [&](int) { return inner_.CopyRange(from, fromPosition, to, toPosition, size); });
}

void FaultyFileTable::Sync(FileNumber file) {
  Run(FileOp::Sync, "Sync " + SlotText(file), [&](int) { inner_.Sync(file); });
}

void FaultyFileTable::Flush(FileNumber file) {
  Run(FileOp::Flush, "Flush " + SlotText(file), [&](int) { inner_.Flush(file); });
}

void FaultyFileTable::Close(FileNumber file) {
  Run(FileOp::Close, "Close " + SlotText(file), [&](int) { inner_.Close(file); });
}

void FaultyFileTable::CloseAll() {
  Run(FileOp::CloseAll, "CloseAll", [&](int) { inner_.CloseAll(); });
}

void FaultyFileTable::Delete(const std::string& path) {
  Run(FileOp::Delete, "Delete " + path, [&](int) { inner_.Delete(path); });
}

}  // namespace parvex
