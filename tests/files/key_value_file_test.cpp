/*
 * Tests the key-value document code. parse turns bytes into comment, key and group entries, and
 * findEntry and parseInteger look entries up and convert them. A KeyValueFile ties this to a path:
 * open reads and parses, readText and readInteger answer with defaults, and writeText changes
 * entries in memory. close writes only when something changed, and a file begun with create
 * replaces its path only at close. Encoding detection, size and line caps, failure texts, and how
 * links, permissions, devices and directories are treated are each checked.
 */
#include "files/key_value_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/test_support.h"

namespace tessaly {
namespace {

using Entry = KeyValueFile::Entry;
using Kind = KeyValueFile::Entry::Kind;
using testing::namesIn;
using testing::readBytes;
using testing::TempDir;
using testing::writeBytes;
namespace fs = std::filesystem;

// Lines end at CR, LF or CRLF, and the last line needs no ending. Blank lines, and lines with no
// '=' and no leading ';' or '[', produce nothing. The first '=' splits the line, so a value may
// contain '='.
TEST(KeyValueFileParse, UnderstandsEveryLineForm) {
  const std::string bytes =
      "\r\n"
      "  ; first comment\r"
      ";  two spaces\n"
      ";\n"
      " \t \n"
      "\tFrameW\t=\t64 \r\n"
      "no equals sign here\n"
      "file$ = C:\\art\\a=b.png  \r"
      "empty =\n"
      "=orphan value\n"
      "[group] trailing text\n"
      "[unclosed\n"
      "after = 1";
  // A comment loses its ';' and one following space, so ';  two spaces' keeps ' two spaces'. A key
  // is trimmed on both sides but a value only in front, so '\tFrameW\t=\t64 ' gives 'FrameW' and
  // '64 '. A group name ends at ']' or at the end of the line.
  const std::vector<Entry> expected{
      {Kind::Comment, "first comment", ""},
      {Kind::Comment, " two spaces", ""},
      {Kind::Comment, "", ""},
      {Kind::Key, "FrameW", "64 "},
      {Kind::Key, "file$", "C:\\art\\a=b.png  "},
      {Kind::Key, "empty", ""},
      {Kind::Key, "", "orphan value"},
      {Kind::Group, "group", ""},
      {Kind::Group, "unclosed", ""},
      {Kind::Key, "after", "1"},
  };
  EXPECT_EQ(KeyValueFile::parse(bytes), expected);
}

TEST(KeyValueFileParse, TheMarkOrWellFormedUtf8ChoosesTheEncoding) {
  struct Case {
    std::string bytes;
    std::string value;
  };
  // A leading EF BB BF mark makes the bytes UTF-8 and is dropped. Otherwise bytes are read as
  // ISO-8859-1 and converted, so E9 becomes C3 A9. EF BB followed by 'k' is no mark, so the key
  // reads as three characters and 'k' is not found.
  const Case cases[] = {
      {"\xEF\xBB\xBFk = caf\xC3\xA9", "caf\xC3\xA9"},  // UTF-8 kept as it is
      {"k = caf\xE9", "caf\xC3\xA9"},                  // ISO-8859-1 E9 is U+00E9
      {"k = \x80\xFF", "\xC2\x80\xC3\xBF"},            // both ends of the upper half
      {"\xEF\xBB\xBF", ""},                            // a mark alone: no entries
      {"\xEF\xBBk = 1", ""},                           // too short for a mark: no key "k"
      // Without a mark, well-formed UTF-8 with a character of several bytes is read as UTF-8;
      // anything else stays ISO-8859-1.
      {"k = h\xC3\xA9ros.png", "h\xC3\xA9ros.png"},
      {"k = \xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
      {"k = \xC3\xA9\xE9", "\xC3\x83\xC2\xA9\xC3\xA9"},  // one stray byte: not UTF-8
      {"k = \xC0\xA9", "\xC3\x80\xC2\xA9"},              // an overlong form: not UTF-8
      {"k = \xED\xA0\x80", "\xC3\xAD\xC2\xA0\xC2\x80"},  // a surrogate: not UTF-8
  };
  for (const Case& c : cases) {
    const std::vector<Entry> entries = KeyValueFile::parse(c.bytes);
    const Entry* entry = KeyValueFile::findEntry(entries, "k");
    EXPECT_EQ(entry ? entry->value : "", c.value) << c.bytes;
  }
}

TEST(KeyValueFileLookup, IgnoresAsciiCaseTakesTheFirstAndStopsAtAGroup) {
  const std::vector<Entry> entries = KeyValueFile::parse(
      "\xEF\xBB\xBF"
      "alpha = 1\nALPHA = 2\n; beta = 3\n\xC3\x89t\xC3\xA9 = 4\n[more]\nbeta = 5\n");
  // Lookup folds only ASCII letters, so 'Alpha' finds the first of the two spellings, with value
  // 1.
  ASSERT_NE(KeyValueFile::findEntry(entries, "Alpha"), nullptr);
  EXPECT_EQ(KeyValueFile::findEntry(entries, "Alpha")->value, "1");
  EXPECT_EQ(KeyValueFile::findEntry(entries, "beta"), nullptr) << "comments and grouped keys";
  ASSERT_NE(KeyValueFile::findEntry(entries, "\xC3\x89t\xC3\xA9"), nullptr);
  EXPECT_EQ(KeyValueFile::findEntry(entries, "\xC3\xA9t\xC3\xA9"), nullptr) << "only A to Z fold";
  EXPECT_EQ(KeyValueFile::findEntry(entries, "alph"), nullptr);
}

TEST(KeyValueFileParse, IntegerValues) {
  struct Case {
    const char* text;
    std::int32_t value;
  };
  // Leading blanks and one sign are skipped, then digits are read up to the first other character;
  // no digits gives 0. For example, '0x1F' stops at 'x' after 0, and '+-5' has no digit after its
  // sign. 4294967360 is 2^32 + 64, giving 64, and -4294967297 is -(2^32 + 1), giving -1.
  const Case cases[] = {
      {"12", 12},
      {"-7", -7},
      {"+5", 5},
      {"12.9", 12},
      {"0x1F", 0},
      {"abc", 0},
      {"", 0},
      {"-", 0},
      {"+-5", 0},
      {" \t 42 px", 42},
      {"007", 7},
      {"2147483647", 2147483647},
      {"-2147483648", INT32_MIN},
      // Beyond 32 bits the low 32 bits are kept.
      {"2147483648", INT32_MIN},
      {"4294967360", 64},
      {"-4294967297", -1},
      {"99999999999999999999", 1661992959},
  };
  for (const Case& c : cases)
    EXPECT_EQ(KeyValueFile::parseInteger(c.text), c.value) << c.text;
}

TEST(KeyValueFile, ReadsTextAndIntegersWithDefaults) {
  TempDir dir;
  const std::string path = dir.file("doc.anf");
  writeBytes(path, "name = \t two words \t \r\ncount = 300\r\n");
  KeyValueFile file;
  ASSERT_TRUE(file.open(path));
  EXPECT_TRUE(file.isOpen());
  // readText trims the value on both sides, giving 'two words'. readInteger gives 0 for a value
  // with no digits, but the default for an absent key.
  EXPECT_EQ(file.readText("NAME", "x"), "two words");
  EXPECT_EQ(file.readText("missing", "fallback"), "fallback");
  EXPECT_EQ(file.readInteger("count", 8), 300);
  EXPECT_EQ(file.readInteger("name", 8), 0);
  EXPECT_EQ(file.readInteger("missing", 8), 8);
  EXPECT_TRUE(file.close());
  EXPECT_FALSE(file.isOpen());
  EXPECT_EQ(file.readInteger("count", 8), 8) << "a closed file has no entries";
  EXPECT_EQ(readBytes(path), "name = \t two words \t \r\ncount = 300\r\n")
      << "closing a file that was only read writes nothing";
}

TEST(KeyValueFile, OpenFailsForAMissingFileOrADirectoryAndSucceedsForAnEmptyFile) {
  TempDir dir;
  KeyValueFile file;
  // failure() holds the system's text for a failed open and a text of its own for a directory.
  EXPECT_FALSE(file.open(dir.file("missing.anf")));
  EXPECT_EQ(file.failure(), "No such file or directory");
  EXPECT_FALSE(file.isOpen());
  EXPECT_FALSE(file.open(dir.path().string()));
  EXPECT_EQ(file.failure(), "a folder, not a file");
  writeBytes(dir.file("empty.anf"), "");
  // An empty file opens with no entries, so every read falls back to its default.
  EXPECT_TRUE(file.open(dir.file("empty.anf")));
  EXPECT_EQ(file.readText("directory", "d"), "d");
}

// No document comes near 16 MiB or 262,144 lines; what does is refused or cut before it can
// exhaust memory.
TEST(KeyValueFile, AFileFarLargerThanAnyDocumentIsRefusedUnread) {
  TempDir dir;
  writeBytes(dir.file("sparse.anf"), "");
  // A 2 GiB file is refused by its size alone, before its contents are read.
  std::filesystem::resize_file(dir.file("sparse.anf"), std::uintmax_t{2} << 30);
  KeyValueFile file;
  EXPECT_FALSE(file.open(dir.file("sparse.anf")));
  EXPECT_EQ(file.failure(), "larger than 16 MiB, too large for a document");

  std::string lines;
  for (int i = 0; i < 300000; ++i)
    lines += "a=\n";
  // 300,000 one-entry lines are cut to the first 262,144 entries.
  EXPECT_EQ(KeyValueFile::parse(lines).size(), 262144u);
}

TEST(KeyValueFile, WritesTheExactBytesAndReplacesARepeatedKeyInPlace) {
  TempDir dir;
  const std::string path = dir.file("out.anf");
  KeyValueFile file;
  ASSERT_TRUE(file.create(path));
  file.writeText("FrameW", "64");
  file.writeText("file$", "C:\\a b\\c.png");
  file.writeText("framew", "32");
  ASSERT_TRUE(file.close());
  // A second key differing only in case replaces the first in place, keeping the spelling
  // 'FrameW'. The saved bytes are the UTF-8 mark, an empty line, then 'key = value' lines, each
  // ending in CRLF.
  EXPECT_EQ(readBytes(path), "\xEF\xBB\xBF\r\nFrameW = 32\r\nfile$ = C:\\a b\\c.png\r\n");
  EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"out.anf"});
}

TEST(KeyValueFile, AnOpenedFileIsRewrittenWhenModifiedKeepingCommentsAndGroups) {
  TempDir dir;
  const std::string path = dir.file("doc.anf");
  writeBytes(path, "; note\nx=1\n[g]\ny = 2\n");
  KeyValueFile file;
  ASSERT_TRUE(file.open(path));
  file.writeText("X", "5");
  ASSERT_TRUE(file.close());
  // Writing 'X' updates the stored 'x' under its own spelling. Close rewrites the whole file in
  // the saved layout, keeping comments and groups in place.
  EXPECT_EQ(readBytes(path), "\xEF\xBB\xBF\r\n; note\r\nx = 5\r\n[g]\r\ny = 2\r\n");
}

TEST(KeyValueFile, CreateLeavesAnExistingFileAloneUntilClose) {
  TempDir dir;
  const std::string path = dir.file("doc.anf");
  writeBytes(path, "old");
  KeyValueFile file;
  ASSERT_TRUE(file.create(path));
  file.writeText("a", "1");
  // create leaves the existing bytes untouched until close.
  EXPECT_EQ(readBytes(path), "old");
  ASSERT_TRUE(file.close());
  EXPECT_EQ(readBytes(path), "\xEF\xBB\xBF\r\na = 1\r\n");

  {
    // Destroyed without close, the object discards its writes and leaves no temporary file.
    KeyValueFile abandoned;
    ASSERT_TRUE(abandoned.create(path));
    abandoned.writeText("a", "2");
  }
  EXPECT_EQ(readBytes(path), "\xEF\xBB\xBF\r\na = 1\r\n") << "dropped without close: not saved";
  EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"doc.anf"});
}

TEST(KeyValueFile, CreateRefusesPathsThatCannotBeWritten) {
  TempDir dir;
  fs::create_directory(dir.path() / "folder.anf");
  const std::string paths[] = {
      dir.file("missing/doc.anf"),
      dir.file("folder.anf"),
      "/dev/full",  // a device is never replaced by a document
      "",
  };
  for (const std::string& path : paths) {
    KeyValueFile file;
    EXPECT_FALSE(file.create(path)) << path;
    EXPECT_FALSE(file.isOpen());
    // A refused create leaves the object closed, and close on it still returns true.
    EXPECT_TRUE(file.close());
  }
  EXPECT_TRUE(fs::is_character_file("/dev/full"));
  EXPECT_TRUE(fs::is_empty(dir.path() / "folder.anf"));
  EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"folder.anf"});
}

TEST(KeyValueFile, CreateRefusesAReadOnlyFile) {
  // The superuser ignores permission bits, so the refusal could not be seen.
  if (geteuid() == 0) GTEST_SKIP() << "permission bits do not stop the superuser";
  TempDir dir;
  const std::string path = dir.file("locked.anf");
  writeBytes(path, "old");
  fs::permissions(path, fs::perms::owner_read);
  KeyValueFile file;
  EXPECT_FALSE(file.create(path));
  EXPECT_TRUE(file.open(path)) << "reading needs no write access";
  EXPECT_EQ(readBytes(path), "old");
}

TEST(KeyValueFile, SavingKeepsASymbolicLinkAndThePermissions) {
  TempDir dir;
  const std::string real = dir.file("real.anf");
  const std::string link = dir.file("link.anf");
  writeBytes(real, "old");
  fs::permissions(real, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  fs::create_symlink(real, link);
  KeyValueFile file;
  // Saving through the link writes the target and leaves the link in place. The target's rw-r-----
  // mode survives, and masking with perms::all compares only the permission bits.
  ASSERT_TRUE(file.create(link));
  file.writeText("a", "1");
  ASSERT_TRUE(file.close());
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(readBytes(real), "\xEF\xBB\xBF\r\na = 1\r\n");
  EXPECT_EQ(fs::status(real).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

}  // namespace
}  // namespace tessaly
