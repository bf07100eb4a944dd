#include "files/program_paths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/test_support.h"

namespace tessaly {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;
using testing::WorkingDirectory;
using testing::writeBytes;

TEST(ProgramPaths, TheProgramFolderIsTheRunningExecutables) {
  useProgramFolder("");
  const std::string folder = programFolder();
  ASSERT_FALSE(folder.empty());
  EXPECT_EQ(folder.back(), '/');
  EXPECT_TRUE(fs::is_regular_file(folder + "program_paths_test"));
}

// An installed layout (PREFIX/bin beside PREFIX/share/tessaly) and a working directory, each with
// some of the resource images.
TEST(ProgramPaths, ResourcesComeFromTheWorkingDirectoryThenFromTheInstalledDataFolder) {
  const struct {
    const char* name;
    bool shadowHere, crossHere;            // data/... in the working directory
    bool shadowInstalled, crossInstalled;  // share/tessaly/...
    bool shadowFromHere, crossFromHere;    // which one is chosen, when one is installed
  } cases[] = {
      {"both in the working directory win", true, true, true, true, true, true},
      {"none here: the installed ones", false, false, true, true, false, false},
      {"one here, the other installed", true, false, true, true, true, false},
      {"none anywhere: the working-directory paths", false, false, false, false, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir prefix, here;
    fs::create_directories(prefix.path() / "bin");
    fs::create_directories(prefix.path() / "share/tessaly");
    fs::create_directories(here.path() / "data");
    if (c.shadowHere) writeBytes(here.file("data/shado1.png"), "s");
    if (c.crossHere) writeBytes(here.file("data/cross1.png"), "c");
    if (c.shadowInstalled) writeBytes(prefix.file("share/tessaly/shado1.png"), "s");
    if (c.crossInstalled) writeBytes(prefix.file("share/tessaly/cross1.png"), "c");
    useProgramFolder(prefix.file("bin"));
    WorkingDirectory inside(here.path());
    const std::string installed = prefix.path().string() + "/share/tessaly/";
    EXPECT_EQ(installedDataFolder(), installed);
    EXPECT_EQ(defaultShadowPath(), c.shadowFromHere
                                       ? fs::current_path().string() + "/data/shado1.png"
                                       : installed + "shado1.png");
    EXPECT_EQ(centreMarkerPath(), c.crossFromHere ? "data/cross1.png" : installed + "cross1.png");
  }
  useProgramFolder("");
}

}  // namespace
}  // namespace tessaly
