// How a tessaly-cli command ends: its exit status and the error line it prints.
#pragma once

#include <ostream>
#include <string>

namespace tessaly::cli {

inline constexpr int kExitSuccess = 0;
inline constexpr int kExitFailure = 1;
inline constexpr int kExitUsage = 2;
// build --check: some output would change.
inline constexpr int kExitOutOfDate = 3;

// Prints "tessaly-cli: error: text" and returns kExitFailure.
int reportFailure(std::ostream& errors, const std::string& text);
// Why path could not be written: its folder is missing, or what the system said (cause, which
// may be empty).
std::string cannotWrite(const std::string& path, const std::string& cause);
// Prints "tessaly-cli: text" and where the help is (helpCommand), and returns kExitUsage.
int reportUsage(std::ostream& errors, const std::string& text, const std::string& helpCommand);

}  // namespace tessaly::cli
