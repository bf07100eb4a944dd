// Feeds arbitrary bytes to the animation sections of a document file, restores what they hold
// on a document of a few frames and saves it again, checking what must hold for any input: no
// crash, tags within the frames and apart from each other, values and the delay within their
// bounds, and what was restored reading back unchanged and undamaged.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "files/key_value_file.h"
#include "model/animation_section.h"

namespace {

using namespace tessaly;

void check(bool holds) {
  if (!holds) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const SavedAnimations saved = readAnimationSections(KeyValueFile::parse(bytes));
  check(saved.previewDelay >= 0 && saved.previewDelay <= kMaxSavedPreviewDelay);
  std::int32_t previousLast = -1;
  for (const AnimationTag& tag : saved.tags.all()) {
    check(tag.first > previousLast && tag.first <= tag.last && tag.last < kMaxFrames);
    check(validTagName(tag.name) && tag.repeat >= 0 && tag.repeat <= kMaxTagRepeat);
    previousLast = tag.last;
  }
  for (const auto& [index, values] : saved.frameValues) {
    check(index >= 0 && index < kMaxFrames);
    check(!values.durationMs ||
          (*values.durationMs >= 1 && *values.durationMs <= kMaxFrameDurationMs));
  }

  Document doc;
  resetDocumentFields(doc);
  doc.frameCount = 8;
  doc.frames.resize(8);
  const std::int32_t lost = restoreAnimations(doc, saved);
  check(lost >= 0 &&
        static_cast<std::size_t>(lost) <= saved.tags.size() + saved.frameValues.size());

  const SavedAnimations again = readAnimationSections(
      KeyValueFile::parse(KeyValueFile::compose(animationSectionEntries(doc))));
  check(again.damaged == 0 && again.tags.all() == doc.tags.all());
  check(again.previewDelay == doc.previewDelay && doc.previewDelay == saved.previewDelay);
  for (std::int32_t i = 0; i < doc.frameCount; ++i) {
    const FrameValues& values = doc.frames[static_cast<std::size_t>(i)].values;
    const auto found = again.frameValues.find(i);
    check(values.empty() ? found == again.frameValues.end()
                         : found != again.frameValues.end() && found->second == values);
  }
  return 0;
}
