// Feeds arbitrary bytes to the frames section of a document file and restores the frames it
// lists on a small sliced sheet, checking what must hold for any input: no crash, no more frames
// than the limit, and every listed or damaged line either restored or counted as lost.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "files/key_value_file.h"
#include "model/frame_list.h"
#include "sheet/frame_restore.h"
#include "sheet/slicing.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tessaly;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const FrameList list = readFrameSection(KeyValueFile::parse(bytes));
  if (list.frames.size() > static_cast<std::size_t>(kMaxFrames)) __builtin_trap();

  Document doc;
  resetDocumentFields(doc);
  doc.frameW = 2;
  doc.frameH = 2;
  const ImageHandle sheet = newZeroedImage(8, 4, 32);
  sliceSheet(doc, sheet.get());
  const std::int32_t lost = restoreFrames(doc, list);
  if (list.present && static_cast<std::size_t>(doc.frameCount) + static_cast<std::size_t>(lost) !=
                          list.frames.size() + static_cast<std::size_t>(list.damaged)) {
    __builtin_trap();
  }
  if (doc.previewEnd > doc.frameCount) __builtin_trap();
  return 0;
}
