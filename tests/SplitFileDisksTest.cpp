// A split straight to disks: each piece waits for a blank disk with exactly its room.
#include <cstdint>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "split/BatchText.h"
#include "split/FileError.h"
#include "split/Naming.h"
#include "split/SplitFile.h"
#include "support/SplitRig.h"

namespace parvex {
namespace {

using headless::ProgramEnded;
using testing::BlankDisk;
using testing::kNextDisk;
using testing::kNextDiskBox;
using testing::kWontWork;
using testing::Lines;
using Rig = testing::SplitRig;

// Figures of a direct-to-disk split of 70000 bytes onto disks of 40000 bytes.
struct DirectRig : Rig {
  static constexpr std::int32_t kDisk = 40000;

  explicit DirectRig(std::int32_t pieces = 2) {
    Prepare({kDisk * (pieces - 1) + 30000, kDisk, pieces, 30000});
    desktop.drives.addDrive("/elsewhere", BlankDisk(kDisk));
    desktop.drives.addDrive(dir.path(), {});
    job.Drive = dir.path();
    job.DirectToDisk = true;
  }

  // A prompt at which the person inserts a disk of these figures and presses OK.
  void Insert(DiskFreeSpace figures, bool readable = true) {
    ui.expectMessage(kNextDisk, kNextDiskBox, msgbox::kOk, [this, figures, readable] {
      desktop.drives.setDisk(dir.path(), figures, readable);
    });
  }
};

TEST(SplitFileTest, NextDiskMustBeBlankWithExactlyAPiecesRoom) {
  constexpr std::uint64_t kDisk = DirectRig::kDisk;
  const struct {
    const char* name;
    DiskFreeSpace figures;
    bool readable;
  } refused[] = {
      {"one byte in use", {1, 1, kDisk, kDisk + 1}, true},
      {"an empty drive", {}, false},
      {"an unreadable disk", BlankDisk(kDisk), false},
      {"a full disk", {1, 1, 0, kDisk}, true},
      {"one byte too small", BlankDisk(kDisk - 1), true},
      {"one byte too large", BlankDisk(kDisk + 1), true},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.name);
    DirectRig rig;
    bool pieceOneDoneFirst = false;
    rig.ui.expectMessage(kNextDisk, kNextDiskBox, msgbox::kOk, [&] {
      pieceOneDoneFirst = !rig.files.IsOpen(FileNumber::Two) && rig.Piece(1).size() == 40000 &&
                          !rig.Exists(PieceName(rig.job.BasePath, 2));
      rig.desktop.drives.setDisk(rig.dir.path(), c.figures, c.readable);
    });
    // The refused disk is let go as safely as the written one before the person is told.
    Lines releasedAtRefusal;
    rig.ui.expectMessage(kWontWork, msgbox::kOkOnly, msgbox::kOk,
                         [&] { releasedAtRefusal = rig.desktop.drives.releasedDisks(); });
    rig.Insert(BlankDisk(kDisk));

    rig.Split();

    EXPECT_EQ(releasedAtRefusal, (Lines{rig.dir.path(), rig.dir.path()}));
    EXPECT_TRUE(pieceOneDoneFirst);
    EXPECT_EQ(rig.ui.pendingMessages(), 0u);
    EXPECT_TRUE(rig.Piece(1) + rig.Piece(2) == rig.source);
    EXPECT_TRUE(rig.Exists(BatchName(rig.job.BasePath)));
  }
}

TEST(SplitFileTest, EachPieceButTheLastWaitsForAnAcceptedDisk) {
  for (const std::int32_t pieces : {2, 3}) {
    SCOPED_TRACE(::testing::Message() << pieces << " pieces");
    DirectRig rig(pieces);
    // Clusters of 2048 bytes that come to exactly a piece.
    for (int i = 1; i < pieces; ++i)
      rig.Insert({4, 500, 20, 20});

    rig.Split();

    // Any prompt after the last piece would be a box nobody expected.
    EXPECT_EQ(rig.ui.pendingMessages(), 0u);
    std::string joined;
    for (int n = 1; n <= pieces; ++n)
      joined += rig.Piece(n);
    EXPECT_TRUE(joined == rig.source);
  }
}

TEST(SplitFileTest, DirectToDiskWritesTheBatchFileThoughTheEarlierPiecesAreOnOtherDisks) {
  DirectRig rig(3);
  for (int disk = 2; disk <= 3; ++disk) {
    // The full disk goes out of the drive: its piece is no longer here.
    rig.ui.expectMessage(kNextDisk, kNextDiskBox, msgbox::kOk, [&rig, disk] {
      std::filesystem::remove(PieceName(rig.job.BasePath, disk - 1));
      rig.desktop.drives.setDisk(rig.dir.path(), BlankDisk(DirectRig::kDisk));
    });
  }

  rig.Split();

  EXPECT_EQ(rig.Piece(3).size(), 30000u);
  EXPECT_EQ(rig.Batch(), RecombineBatchText(BatchForm::Windows95, "msie301.", "msie301.zip", 3));
}

TEST(SplitFileTest, CancelAtTheNextDiskPromptEndsBeforeTheNextPiece) {
  DirectRig rig(3);
  rig.ui.expectMessage(kNextDisk, kNextDiskBox, msgbox::kCancel);

  EXPECT_THROW(rig.Split(), ProgramEnded);

  EXPECT_EQ(rig.Piece(1).size(), 40000u);
  EXPECT_FALSE(rig.Exists(PieceName(rig.job.BasePath, 2)));
  EXPECT_FALSE(rig.Exists(BatchName(rig.job.BasePath)));
  EXPECT_FALSE(rig.files.IsOpen(FileNumber::One));
}

}  // namespace
}  // namespace parvex
