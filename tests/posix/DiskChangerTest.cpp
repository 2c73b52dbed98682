// POSIX desktops mount each disk at a folder of its own; Windows drive letters never move.
#include "split/DiskChanger.h"

#include <gtest/gtest.h>

namespace parvex {
namespace {

TEST(DiskChangerTest, NamesMoveToTheNextDiskBelowItsRoot) {
  struct Case {
    const char* path;
    const char* oldRoot;
    const char* newRoot;
    const char* moved;
  };
  const Case cases[] = {
      {"/media/anna/DISK1/msie301.", "/media/anna/DISK1", "/media/anna/DISK2",
       "/media/anna/DISK2/msie301."},
      {"/media/anna/DISK1/sub/msie301.", "/media/anna/DISK1", "/run/media/anna/X",
       "/run/media/anna/X/sub/msie301."},
      {"/media/anna/DISK1/msie301.", "/media/anna/DISK1/", "/mnt/b/", "/mnt/b/msie301."},
      // A folder that only begins like the root is not on that disk.
      {"/media/anna/DISK10/msie301.", "/media/anna/DISK1", "/media/anna/DISK2",
       "/media/anna/DISK10/msie301."},
      {"/home/anna/msie301.", "/media/anna/DISK1", "/media/anna/DISK2", "/home/anna/msie301."},
      {"/msie301.", "/", "/media/anna/DISK2", "/media/anna/DISK2/msie301."},
      {"a:\\msie301.", "a:", "a:", "a:\\msie301."},
  };
  for (const Case& c : cases)
    EXPECT_EQ(OnOtherDisk(c.path, c.oldRoot, c.newRoot), c.moved) << c.path << " " << c.newRoot;
}

}  // namespace
}  // namespace parvex
