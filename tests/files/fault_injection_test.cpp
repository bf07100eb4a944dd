// Saving a document and exporting the sheet where the write cannot succeed: a link to a full
// device, a missing directory, a directory, and a disk that fills up in the middle of the file.
// The user sees an "Error" message, every existing file stays byte for byte as it was, and no
// temporary file is left behind. Reading a file whose read fails part-way gives nothing of it.
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "app/dispatch.h"
#include "app/ids.h"
#include "files/whole_file.h"
#include "support/test_support.h"

namespace tessaly {
namespace {

using testing::FileSizeLimit;
using testing::readBytes;
namespace fs = std::filesystem;
using testing::TempDir;
using testing::TestProgram;

// The two commands that write a file the user names, with the extension each one appends.
struct WritingCommand {
  const char* name;
  int menuItem;
  const char* extension;
};
constexpr WritingCommand kCommands[] = {{"save document", menu::kSaveDocument, ".anf"},
                                        {"export", menu::kExport, ".png"}};

// Everything under directory: each file with its bytes, each link with its target, each
// directory by name. Two equal snapshots mean nothing was created, removed or changed.
std::map<std::string, std::string> snapshot(const fs::path& directory) {
  std::map<std::string, std::string> entries;
  for (const auto& entry : fs::recursive_directory_iterator(directory)) {
    const std::string name = entry.path().lexically_relative(directory).string();
    if (entry.is_symlink()) {
      entries[name] = "link to " + fs::read_symlink(entry.path()).string();
    } else if (entry.is_directory()) {
      entries[name] = "directory";
    } else {
      entries[name] = "file: " + readBytes(entry.path());
    }
  }
  return entries;
}

// Runs the command with the save requester answering path; returns the messages it showed.
std::vector<testing::Message> runWriting(const WritingCommand& command, const std::string& path) {
  TestProgram test;
  test.ui.messages.clear();
  test.ui.saveAnswers.push_back(path);
  runMenuCommand(test.program, command.menuItem);
  return test.ui.messages;
}

void expectOneError(const std::vector<testing::Message>& messages, const std::string& path) {
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].title, "Error");
  EXPECT_NE(messages[0].text.find(path), std::string::npos) << messages[0].text;
}

TEST(FailedWrites, ReportAnErrorAndLeaveEveryFileAsItWas) {
  for (const WritingCommand& command : kCommands) {
    SCOPED_TRACE(command.name);
    TempDir dir;
    const fs::path root = dir.path();
    const std::string ext = command.extension;
    fs::create_directory(root / ("folder" + ext));
    std::ofstream(root / ("folder" + ext) / "kept.txt") << "inside";
    std::ofstream(root / ("neighbour" + ext)) << "old contents";
    fs::create_symlink("/dev/full", root / ("full" + ext));

    const struct {
      const char* what;
      std::string path;
    } targets[] = {
        {"a missing directory", (root / "missing" / ("sheet" + ext)).string()},
        {"a directory", (root / ("folder" + ext)).string()},
        {"a link to a full device", (root / ("full" + ext)).string()},
    };
    for (const auto& target : targets) {
      SCOPED_TRACE(target.what);
      const auto before = snapshot(root);
      expectOneError(runWriting(command, target.path), target.path);
      EXPECT_EQ(snapshot(root), before);
    }
  }
}

TEST(FailedWrites, DiskFullInTheMiddleKeepsTheOldFile) {
  for (const WritingCommand& command : kCommands) {
    SCOPED_TRACE(command.name);
    TempDir dir;
    const std::string path = dir.file(std::string("level") + command.extension);
    const std::string lastWeek = "the file as the user saved it last week";
    std::ofstream(path) << lastWeek;
    const auto before = snapshot(dir.path());
    std::vector<testing::Message> messages;
    {
      // Both files run past 64 bytes: the document's 28 keys, the PNG's header and image data.
      const FileSizeLimit limit(64);
      ASSERT_TRUE(limit.active());
      messages = runWriting(command, path);
    }
    expectOneError(messages, path);
    EXPECT_EQ(snapshot(dir.path()), before);

    // The same write with room on the disk replaces the file: the failure above was the disk's.
    EXPECT_TRUE(runWriting(command, path).empty());
    EXPECT_NE(readBytes(path), lastWeek);
    EXPECT_EQ(snapshot(dir.path()).size(), 1u);
  }
}

// Reads of at most 5 bytes, so a file of more takes several.
ssize_t readFiveBytes(int fd, void* buffer, std::size_t count) {
  return ::read(fd, buffer, std::min<std::size_t>(count, 5));
}
// A disk error once the first bytes have come.
ssize_t failAfterTheFirstBytes(int fd, void* buffer, std::size_t count) {
  if (::lseek(fd, 0, SEEK_CUR) > 0) {
    errno = EIO;
    return -1;
  }
  return readFiveBytes(fd, buffer, count);
}
// A signal arriving before every other read.
ssize_t interruptedEveryOtherTime(int fd, void* buffer, std::size_t count) {
  static bool interrupt = false;
  interrupt = !interrupt;
  if (interrupt) {
    errno = EINTR;
    return -1;
  }
  return readFiveBytes(fd, buffer, count);
}

TEST(FailedReads, AFileWhoseReadFailsPartWayGivesNothingAndTheSystemsReason) {
  TempDir dir;
  const std::string path = dir.file("level.anf");
  const std::string text = "file$ = sheet.png\r\nFrameW = 32\r\n";
  std::ofstream(path, std::ios::binary) << text;
  const struct {
    const char* what;
    ReadCall read;
    std::uintmax_t largest;
    FileReadFailure::Kind failure;
    int systemError;
  } cases[] = {
      {"read in pieces", readFiveBytes, 1000, FileReadFailure::Kind::None, 0},
      {"interrupted by signals", interruptedEveryOtherTime, 1000, FileReadFailure::Kind::None, 0},
      {"an I/O error part-way", failAfterTheFirstBytes, 1000, FileReadFailure::Kind::ReadFailed,
       EIO},
      {"one byte more than taken", readFiveBytes, text.size() - 1, FileReadFailure::Kind::TooLarge,
       0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FileReadFailure failure;
    const auto bytes = readWholeFile(path, c.largest, failure, c.read);
    EXPECT_EQ(failure.kind, c.failure);
    EXPECT_EQ(failure.systemError, c.systemError);
    if (c.failure == FileReadFailure::Kind::None) {
      ASSERT_TRUE(bytes);
      EXPECT_EQ(std::string(bytes->begin(), bytes->end()), text);
    } else {
      EXPECT_FALSE(bytes);
    }
  }
}

// A file whose length the system reports is read into one buffer of that length, never grown and
// copied to look for more.
TEST(FailedReads, AFileIsReadIntoOneBufferOfItsLength) {
  TempDir dir;
  const std::string path = dir.file("journal");
  std::ofstream(path, std::ios::binary) << std::string(100000, 'x');
  FileReadFailure failure;
  const auto bytes = readWholeFile(path, 1 << 20, failure);
  ASSERT_TRUE(bytes);
  EXPECT_EQ(bytes->size(), 100000u);
  EXPECT_EQ(bytes->capacity(), 100000u);
}

// The proc file system's files say they hold 0 bytes; /proc/self/mem then fails its first read
// with an I/O error.
TEST(FailedReads, AFileIsReadToItsEndWhateverSizeItReports) {
  FileReadFailure failure;
  const auto status = readWholeFile("/proc/self/status", 1 << 20, failure);
  ASSERT_TRUE(status);
  EXPECT_EQ(std::string(status->begin(), status->end()).rfind("Name:", 0), 0u);

  EXPECT_FALSE(readWholeFile("/proc/self/mem", 1 << 20, failure));
  EXPECT_EQ(failure.kind, FileReadFailure::Kind::ReadFailed);
  EXPECT_EQ(failure.systemError, EIO);
}

}  // namespace
}  // namespace tessaly
