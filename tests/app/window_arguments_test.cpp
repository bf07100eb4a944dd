/*
 * Checks how readWindowArguments sorts command-line arguments into the help and version flags, the
 * first unknown option and the file paths. Each case gives the arguments and the expected result.
 * A relative path comes back joined to the current directory and with its ".." steps resolved. An
 * absolute path and an empty argument are kept as given.
 */
#include "app/window_arguments.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace tessaly {
namespace {

TEST(WindowArguments, OptionsAndFilesAreToldApart) {
  // The trailing "/" lets each case write an expected relative path as the current directory plus
  // the name, as in here + "sheet.png".
  const std::string here = std::filesystem::current_path().string() + "/";
  const struct {
    std::vector<std::string> args;
    bool help, version;
    std::string unknownOption;
    std::vector<std::string> paths;
  } cases[] = {
      {{}, false, false, "", {}},
      {{"--version"}, false, true, "", {}},
      {{"-h"}, true, false, "", {}},
      {{"hero.anf", "--help"}, true, false, "", {here + "hero.anf"}},
      {{"/art/walk/"}, false, false, "", {"/art/walk/"}},
      {{"frames/../sheet.png"}, false, false, "", {here + "sheet.png"}},
      {{"--frobnicate", "-x"}, false, false, "--frobnicate", {}},
      {{""}, false, false, "", {""}},
      // "--" ends the options: what follows is a file, however it is named.
      {{"--", "--version", "-"}, false, false, "", {here + "--version", here + "-"}},
  };
  for (const auto& c : cases) {
    // The first argument names the failing case; the empty case is shown as "(none)".
    SCOPED_TRACE(c.args.empty() ? "(none)" : c.args.front());
    const WindowArguments read = readWindowArguments(c.args);
    EXPECT_EQ(read.help, c.help);
    EXPECT_EQ(read.version, c.version);
    EXPECT_EQ(read.unknownOption, c.unknownOption);
    EXPECT_EQ(read.paths, c.paths);
  }
}

}  // namespace
}  // namespace tessaly
