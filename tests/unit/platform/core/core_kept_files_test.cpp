// SPDX-License-Identifier: GPL-2.0-or-later
// The kept files on every system: a replacement takes the place of the file that is there and leaves
// nothing else behind, copies set aside never replace older ones, a file that is no plain file is
// read as unreadable, and a second writer waits for the lock.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <thread>

#include "platform/core/core_kept_files.h"
#include "platform/core/core_kept_files_headless.h"
#include "platform/core/core_test_mode.h"
#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;

// Gives each test a fresh folder and test mode, with paths and listings of its "data" folder. The
// tests write, read, set aside or lock a kept file, then compare both the returned status and what
// is left on disk.
class KeptFilesTest : public testing::Test {
 protected:
  std::string Kept(const char* name = "scores.txt") const { return (scratch_.Path() / "data" / name).string(); }
  // The names in the folder, sorted.
  std::vector<std::string> Names() const {
    // The listing takes in folders and leftover temporaries as well as plain files. A directory is
    // walked in no fixed order, hence the sort before comparing.
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(scratch_.Path() / "data")) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  testsupport::ScratchDir scratch_;
  // Declared after scratch_, so it is destroyed first and test mode ends while the folder's owner
  // still exists.
  testmode::Scope scope_;
};

TEST_F(KeptFilesTest, AReplacementTakesThePlaceOfTheFileThatIsThereAndLeavesNothingElse) {
  std::string reason;
  ASSERT_EQ(WriteKeptFile(Kept(), "old table\n", 10, &reason), 1) << reason;
  // The length counts bytes, line break included. This text is longer than the first one, and the
  // folder must still hold a single name afterwards.
  ASSERT_EQ(WriteKeptFile(Kept(), "the new one\n", 12, &reason), 1) << reason;
  EXPECT_EQ(testsupport::ReadFile(Kept()), "the new one\n");
  EXPECT_EQ(Names(), std::vector<std::string>{"scores.txt"});
  ASSERT_EQ(WriteKeptFile(Kept(), "", 0, &reason), 1) << "an empty file is a file too";
  EXPECT_EQ(testsupport::ReadFile(Kept()), "");
}

TEST_F(KeptFilesTest, AReadTakesAWholeFileUpToOneByteMoreThanItsLimit) {
  testsupport::WriteFile(Kept(), "0123456789");
  const struct {
    size_t limit;
    // At most limit + 1 bytes come back: limit 4 gives the five bytes "01234", limit 9 all ten. A
    // result longer than the limit thus tells the caller that the file is too big.
    const char* bytes;
  } cases[] = {{20, "0123456789"}, {10, "0123456789"}, {9, "0123456789"}, {4, "01234"}};
  for (const auto& c : cases) {
    std::string bytes, reason;
    EXPECT_EQ(ReadKeptFile(Kept(), c.limit, &bytes, &reason), KeptRead::kRead) << c.limit;
    EXPECT_EQ(bytes, c.bytes) << c.limit;
  }
  std::string bytes, reason;
  EXPECT_EQ(ReadKeptFile(Kept("none.txt"), 10, &bytes, &reason), KeptRead::kMissing);
}

TEST_F(KeptFilesTest, AFolderIsNeitherReadNorReplaced) {
  fs::create_directories(Kept());
  std::string bytes, reason;
  EXPECT_EQ(ReadKeptFile(Kept(), 100, &bytes, &reason), KeptRead::kUnreadable);
  EXPECT_EQ(reason, "a folder, not a file");
  // Cleared so that the next check proves the write gave this reason itself and did not leave the
  // one from the read.
  reason.clear();
  EXPECT_EQ(WriteKeptFile(Kept(), "x\n", 2, &reason), 0);
  EXPECT_EQ(reason, "a folder, not a file");
  EXPECT_TRUE(fs::is_directory(Kept()));
  EXPECT_EQ(Names(), std::vector<std::string>{"scores.txt"}) << "no temporary left behind";
}

TEST_F(KeptFilesTest, EveryCopySetAsideKeepsANameOfItsOwn) {
  std::string reason, aside;
  for (const char* expected : {"scores.txt.bad", "scores.txt.bad.1", "scores.txt.bad.2"}) {
    // The file's content is the name it should be set aside under, so the loop further down can
    // show that no later copy replaced an earlier one.
    testsupport::WriteFile(Kept(), expected);
    ASSERT_EQ(SetAsideKeptFile(Kept(), &aside, &reason), 1) << reason;
    EXPECT_EQ(aside, Kept(expected));
  }
  EXPECT_EQ(Names(), (std::vector<std::string>{"scores.txt.bad", "scores.txt.bad.1", "scores.txt.bad.2"}));
  for (const char* name : {"scores.txt.bad", "scores.txt.bad.1", "scores.txt.bad.2"}) {
    EXPECT_EQ(testsupport::ReadFile(Kept(name)), name) << "each copy is the file that was set aside under it";
  }
  reason.clear();
  EXPECT_EQ(SetAsideKeptFile(Kept(), &aside, &reason), 0) << "nothing left to set aside";
  EXPECT_FALSE(reason.empty());
}

// Outside the test so that the waiting callback, which captures nothing, can set it; atomic
// because two threads use it.
std::atomic<bool> secondWaits{false};

// A second writer takes the lock only once the first has let it go.
TEST_F(KeptFilesTest, ASecondLockWaitsUntilTheFirstIsLetGo) {
  std::string reason;
  KeptFileLock first;
  ASSERT_EQ(LockKeptFile(Kept(), &first, &reason), 1) << reason;
  secondWaits = false;
  // Set before the second thread starts, or its wait could begin unnoticed and the loop below
  // would never end.
  keptfilestest::OnWaitingForLock([] { secondWaits = true; });
  std::atomic<bool> secondHolds{false};
  std::thread second([&] {
    KeptFileLock lock;
    std::string why;
    if (LockKeptFile(Kept(), &lock, &why)) secondHolds = true;
    UnlockKeptFile(&lock);
  });
  while (!secondWaits) std::this_thread::yield();
  // Checked only after the second writer has reported waiting; earlier, false could just mean that
  // its thread had not run yet.
  EXPECT_FALSE(secondHolds);
  // Has to come before the join, since the second thread cannot finish while this lock is held.
  UnlockKeptFile(&first);
  second.join();
  EXPECT_TRUE(secondHolds);
  // Letting go resets the handle to -1, so the lock object no longer refers to anything open.
  EXPECT_EQ(first.handle, -1);
}

}  // namespace
