/*
 * Turns libmount's table into plain MountEntry values and judges which of them can hold a person's
 * files. The live table and a text go through the same parser setup and the same copying loop, so
 * both give entries of the same form. A table that cannot be read comes back empty, which callers
 * cannot tell from one without mounts.
 */
#include "platform/linux/MountTable.h"

#include <libmount/libmount.h>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <memory>

namespace parvex {

namespace {

// Kernel and desktop file systems that hold no files of a person.
constexpr std::string_view kPseudoTypes[] = {
    "proc",          "sysfs",     "cgroup",    "cgroup2",     "devpts",          "devtmpfs",
    "securityfs",    "pstore",    "debugfs",   "tracefs",     "configfs",        "fusectl",
    "mqueue",        "hugetlbfs", "bpf",       "binfmt_misc", "autofs",          "efivarfs",
    "rpc_pipefs",    "nsfs",      "selinuxfs", "squashfs",    "fuse.gvfsd-fuse", "fuse.portal",
    "fuse.snapfuse", "nfsd",      "ramfs",
};

struct TableFree {
  void operator()(libmnt_table* table) const { mnt_unref_table(table); }
};
struct IterFree {
  void operator()(libmnt_iter* iter) const { mnt_free_iter(iter); }
};
struct FileClose {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using Table = std::unique_ptr<libmnt_table, TableFree>;

std::string Text(const char* field) {
  return field == nullptr ? std::string() : std::string(field);
}

// A bad line is skipped; the rest of the table still counts.
int SkipBadLine(libmnt_table*, const char*, int) {
  return 1;
}

Table NewTable() {
  Table table(mnt_new_table());
  if (table)
    mnt_table_set_parser_errcb(table.get(), SkipBadLine);
  return table;
}

std::vector<MountEntry> EntriesOf(libmnt_table* table) {
  std::vector<MountEntry> entries;
  const std::unique_ptr<libmnt_iter, IterFree> iter(mnt_new_iter(MNT_ITER_FORWARD));
  if (!iter)
    return entries;
  libmnt_fs* fs = nullptr;
  while (mnt_table_next_fs(table, iter.get(), &fs) == 0) {
    // The form of /proc/self/mounts has no root field: each entry is a whole file system.
    const char* root = mnt_fs_get_root(fs);
    // The strings belong to the table, which the callers free on return, so each one is copied
    // here.
    entries.push_back({Text(mnt_fs_get_source(fs)), Text(mnt_fs_get_target(fs)),
                       Text(mnt_fs_get_fstype(fs)), root == nullptr ? "/" : root});
  }
  return entries;
}

}  // namespace

std::vector<MountEntry> ReadMountTable() {
  const Table table = NewTable();
  if (!table || mnt_table_parse_mtab(table.get(), nullptr) != 0)
    return {};
  return EntriesOf(table.get());
}

std::vector<MountEntry> ParseMountTable(std::string_view text) {
  // The stream reads straight from this buffer, so the copy is declared first and thereby
  // destroyed after the stream.
  std::string copy(text);
  const std::unique_ptr<std::FILE, FileClose> stream(fmemopen(copy.data(), copy.size(), "r"));
  const Table table = NewTable();
  if (!stream || !table || mnt_table_parse_stream(table.get(), stream.get(), "text") != 0)
    return {};
  return EntriesOf(table.get());
}

bool IsUnder(std::string_view path, std::string_view folder) {
  if (folder.empty() || path.size() < folder.size() || path.substr(0, folder.size()) != folder)
    return false;
  // The character after the prefix must be a separator: for the folder "/media/ann",
  // "/media/ann/A" has '/' at index 10 and passes, while "/media/ann2" has '2' there and fails. A
  // folder that ends in '/', such as "/", has matched its separator already. Equal lengths are
  // tested first, which keeps the index in range.
  return path.size() == folder.size() || folder.back() == '/' || path[folder.size()] == '/';
}

bool HoldsFiles(const MountEntry& entry) {
  if (entry.mountPoint.empty() || entry.mountPoint.front() != '/')
    return false;
  // Types are compared whole, so a FUSE file system whose exact type is not in the list still
  // counts.
  if (std::ranges::find(kPseudoTypes, entry.type) != std::end(kPseudoTypes))
    return false;
  for (const std::string_view system : {"/proc", "/sys", "/dev"}) {
    if (IsUnder(entry.mountPoint, system))
      return false;
  }
  // Only tmpfs is turned away under /run: a vfat disk at /run/media/ann/DISK passes, and so does a
  // tmpfs at /tmp.
  if (entry.type == "tmpfs" && IsUnder(entry.mountPoint, "/run"))
    return false;
  return true;
}

}  // namespace parvex
