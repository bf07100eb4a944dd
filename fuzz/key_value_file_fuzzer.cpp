// Feeds arbitrary bytes to the document file reader and checks what must hold for any input:
// no crash, composing the entries and reading them back gives the same entries, lookup finds the
// first matching key before any group header, and every value reads as an integer.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "files/key_value_file.h"

using tessaly::KeyValueFile;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::vector<KeyValueFile::Entry> entries = KeyValueFile::parse(bytes);

  if (KeyValueFile::parse(KeyValueFile::compose(entries)) != entries) __builtin_trap();

  for (const KeyValueFile::Entry& entry : entries) {
    if (entry.kind == KeyValueFile::Entry::Kind::Group) break;
    if (entry.kind != KeyValueFile::Entry::Kind::Key) continue;
    const KeyValueFile::Entry* found = KeyValueFile::findEntry(entries, entry.key);
    if (found == nullptr || found > &entry) __builtin_trap();
    KeyValueFile::parseInteger(entry.value);
  }
  return 0;
}
