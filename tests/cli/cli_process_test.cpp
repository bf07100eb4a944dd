#include <sys/wait.h>

#include <gtest/gtest.h>

#include <cstdlib>

#include "cli_test_files.h"

namespace tessaly::testing {
namespace {

// Runs the built tessaly-cli with the arguments (single-quoted) and returns its exit status;
// standard output and error go to files in dir. workingDir empty keeps the test's own.
int runProgram(const TempDir& dir, const std::vector<std::string>& args,
               const std::string& workingDir = "") {
  std::string command = workingDir.empty() ? "" : "cd '" + workingDir + "' && ";
  command += "'" TESSALY_CLI_PATH "'";
  for (const std::string& arg : args)
    command += " '" + arg + "'";
  command += " >'" + dir.file("stdout") + "' 2>'" + dir.file("stderr") + "'";
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(CliProcess, ExitStatusTellsSuccessFailureAndUsage) {
  TempDir dir;
  std::filesystem::create_directory(dir.path() / "art");
  writePng(dir.file("art/a.png"), 4, 4, packRGBA(1, 2, 3, 255));
  const struct {
    std::vector<std::string> args;
    int status;
    const char* stream;  // where the text is expected
    const char* text;
  } cases[] = {
      {{"--help"}, 0, "stdout", "Usage: tessaly-cli COMMAND"},
      {{"--help"}, 0, "stdout", "  pack DIR -o SHEET.png"},
      {{"--version"}, 0, "stdout", "Tessaly 0.8.1\n"},
      {{"export", "--help"}, 0, "stdout", "--resize WxH"},
      {{"pack", dir.file("art"), "-o", dir.file("s.png")}, 0, "stderr", ""},
      {{"pack", dir.file("none"), "-o", dir.file("t.png")}, 1, "stderr", "no such folder"},
      {{"pack", dir.file("art")}, 2, "stderr", "missing -o"},
      {{"frobnicate"}, 2, "stderr", "unknown command"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args[0] + " " + (c.args.size() > 1 ? c.args[1] : ""));
    EXPECT_EQ(runProgram(dir, c.args), c.status);
    const std::string shown = readText(dir.file(c.stream));
    if (*c.text == '\0') {
      EXPECT_EQ(shown, "");
    } else {
      EXPECT_NE(shown.find(c.text), std::string::npos);
    }
  }
  EXPECT_NE(loadImage(dir.file("s.png")), nullptr);
}

// /proc/self/mem is a regular file whose first read fails with an I/O error, as a damaged disk's
// would: each command ends with its reader's message.
TEST(CliProcess, AFileWhoseReadFailsEndsWithTheReadersMessage) {
  TempDir dir;
  const struct {
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {{"export", "/proc/self/mem", "-o", dir.file("x.png")},
       "tessaly-cli: error: cannot read document /proc/self/mem: Input/output error\n"},
      {{"slice", "/proc/self/mem", "--frame", "8x8", "-o", dir.file("out")},
       "tessaly-cli: error: cannot read /proc/self/mem: Input/output error\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args[0]);
    EXPECT_EQ(runProgram(dir, c.args), 1);
    EXPECT_EQ(readText(dir.file("stderr")), c.message);
    EXPECT_FALSE(std::filesystem::exists(dir.file("x.png")));
    EXPECT_FALSE(std::filesystem::exists(dir.file("out")));
  }
}

// The default shadow loads from the working directory; elsewhere only a sheet that draws shadows
// needs to hear of it.
TEST(CliProcess, AMissingDefaultShadowIsAWarningOnlyWhenShadowsAreDrawn) {
  TempDir dir;
  std::filesystem::create_directory(dir.path() / "art");
  writePng(dir.file("art/a.png"), 4, 4, packRGBA(1, 2, 3, 255));
  EXPECT_EQ(runProgram(dir, {"pack", "art", "-o", "s.png"}, dir.path().string()), 0);
  EXPECT_EQ(readText(dir.file("stderr")), "");

  writeText(dir.file("doc.anf"), "directory = " + dir.file("art") + "/\ntype = 0\nshadow = 1\n");
  EXPECT_EQ(runProgram(dir, {"export", "doc.anf", "-o", "e.png"}, dir.path().string()), 0);
  EXPECT_EQ(readText(dir.file("stderr")),
            "tessaly-cli: warning: unable to load the shadow (" + dir.file("data/shado1.png") +
                "): the sheet is exported without shadows\n");
  EXPECT_NE(loadImage(dir.file("e.png")), nullptr);
}

}  // namespace
}  // namespace tessaly::testing
