// PENDING: placeholder so the core links while this file is written.
#include "files/key_value_file.h"
namespace tessaly {
bool KeyValueFile::create(const std::string&) { return false; }
void KeyValueFile::writeText(const std::string&, const std::string&) {}
bool KeyValueFile::open(const std::string&) { return false; }
std::string KeyValueFile::readText(const std::string&, const std::string& d) const { return d; }
std::int32_t KeyValueFile::readInteger(const std::string&, std::int32_t d) const { return d; }
bool KeyValueFile::close() { return true; }
}  // namespace tessaly
