// How a tessaly-cli command ends: its exit status and the error line it prints.
#pragma once

#include <ostream>
#include <string>

namespace tessaly::cli {

inline constexpr int kExitSuccess = 0;
inline constexpr int kExitFailure = 1;
inline constexpr int kExitUsage = 2;

// Prints "tessaly-cli: error: text" and returns kExitFailure.
int reportFailure(std::ostream& errors, const std::string& text);

}  // namespace tessaly::cli
