// Feeds arbitrary bytes to the atlas section of a document file and saves what it read again,
// checking what must hold for any input: no crash, every number within its range, paths held in
// full, and what was read coming back unchanged and undamaged from the saved text.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "files/key_value_file.h"
#include "model/atlas_settings.h"

namespace {

using namespace tessaly;

constexpr const char* kDocument = "/documents/hero/hero.anf";

void check(bool holds) {
  if (!holds) __builtin_trap();
}

bool heldInFull(const std::string& path) {
  return path.empty() || path.front() == '/';
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const SavedAtlasSettings saved = readAtlasSection(KeyValueFile::parse(bytes), kDocument);
  const AtlasSettings& settings = saved.settings;
  check(saved.damaged >= 0);
  check(settings.padding >= 0 && settings.padding <= kMaxAtlasSpacing);
  check(settings.extrude >= 0 && settings.extrude <= kMaxAtlasSpacing);
  check(settings.maxPageSide >= 1 && settings.maxPageSide <= kMaxAtlasPageSide);
  check(settings.scale >= 1 && settings.scale <= kMaxAtlasScale);
  check(heldInFull(settings.dataFile) && heldInFull(settings.pageFile));

  const SavedAtlasSettings again = readAtlasSection(
      KeyValueFile::parse(KeyValueFile::compose(atlasSectionEntries(settings, kDocument))),
      kDocument);
  check(again.damaged == 0 && again.settings == settings);
  return 0;
}
