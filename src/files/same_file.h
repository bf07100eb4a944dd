// Whether two paths name one file.
#pragma once

#include <string>

namespace tessaly {

// True when both paths lead to one file, however they are spelled ("s.png" and "./s.png", or a
// link and the file it names), also when neither exists yet.
bool sameFile(const std::string& a, const std::string& b);

}  // namespace tessaly
