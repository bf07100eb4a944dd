/*
 * Turns what the preview plays into the pictures of an animated file. playedSequence lists the
 * frame indices in play order, taken from the played tag's cycle or else from the preview range.
 * composeAnimation collects the distinct frames into a map and asks refusal whether the sizes
 * allow the work. It then composes the sheet once, cuts and scales each distinct frame once, and
 * lists the cells again in play order with each frame's duration. A frame played several times
 * shares one picture.
 */
#include "sheet/animation_frames.h"

#include <map>
#include <utility>

#include "files/decode_budget.h"
#include "sheet/compose_sheet.h"

namespace tessaly {

namespace {

std::string sizeText(std::int64_t width, std::int64_t height) {
  return std::to_string(width) + "x" + std::to_string(height);
}

std::string pastLimitText(const std::string& what, std::uint64_t pixels) {
  return what + " would hold " + std::to_string(pixels) + " pixels, more than the limit of " +
         std::to_string(decodedPixelLimit()) + " pixels";
}

// Why the sequence cannot be composed at scale, found from the sizes alone; empty when it can.
// Each frame played more than once is composed once, so the distinct frames count.
ComposedAnimation refusal(const Document& doc, const PlayedSequence& sequence, std::size_t distinct,
                          int scale) {
  ComposedAnimation refused;
  // Checks run in order and the first match wins; the side checks come before the pixel counts, so
  // the unsigned products below only ever see sides of at least 1.
  if (doc.frameCount <= 0) {
    refused.error = "the document has no frames";
  } else if (sequence.frames.empty()) {
    refused.error = "the animation plays no frames";
  } else if (doc.sheetWidth < 1 || doc.sheetHeight < 1) {
    refused.error =
        "the sheet is " + sizeText(doc.sheetWidth, doc.sheetHeight) + " pixels: nothing to write";
  } else if (doc.frameW < 1 || doc.frameH < 1) {
    refused.error =
        "the frames are " + sizeText(doc.frameW, doc.frameH) + " pixels: nothing to write";
  } else if (std::int64_t{doc.frameW} * scale > kMaxImageSide ||
             std::int64_t{doc.frameH} * scale > kMaxImageSide) {
    refused.error = "the frames scaled by " + std::to_string(scale) + " would be " +
                    sizeText(std::int64_t{doc.frameW} * scale, std::int64_t{doc.frameH} * scale) +
                    " pixels, more than " + std::to_string(kMaxImageSide) + " a side";
  }
  if (!refused.error.empty()) return refused;
  const std::uint64_t sheet = std::uint64_t(doc.sheetWidth) * std::uint64_t(doc.sheetHeight);
  // Distinct frames are counted, not played ones: a ping-pong 0,1,2,1 of 32x32 frames at scale 2
  // gives 3*32*32*2*2 = 12288 pixels.
  const std::uint64_t frames = distinct * std::uint64_t(doc.frameW) * std::uint64_t(doc.frameH) *
                               std::uint64_t(scale) * std::uint64_t(scale);
  if (sheet > decodedPixelLimit()) {
    refused.error =
        pastLimitText("the sheet of " + sizeText(doc.sheetWidth, doc.sheetHeight), sheet);
  } else if (frames > decodedPixelLimit()) {
    refused.error = pastLimitText(
        "the " + std::to_string(distinct) + " frames of " +
            sizeText(std::int64_t{doc.frameW} * scale, std::int64_t{doc.frameH} * scale),
        frames);
  }
  // Only a pixel-limit error can reach this line, because any earlier error returned at the check
  // above.
  refused.pastPixelLimit = !refused.error.empty();
  return refused;
}

}  // namespace

PlayedSequence playedSequence(const Document& doc, const PreviewPlay& play) {
  PlayedSequence sequence;
  if (const AnimationTag* tag = playedTag(doc, play)) {
    // Every place of one tag cycle is visited, and cycle frames the document does not name are
    // dropped, so the sequence can be shorter than the cycle or empty.
    for (std::int32_t place = 0; place < cycleLength(*tag); ++place) {
      const std::int32_t frame = cycleFrame(*tag, place);
      if (doc.namesFrame(frame)) sequence.frames.push_back(frame);
    }
    sequence.repeat = tag->repeat;
    return sequence;
  }
  // Without a tag, every index from first to last inclusive is played and repeat stays 0; a range
  // whose last is below first gives no frames.
  const PlayedFrames range = playedFrames(doc, play);
  for (std::int32_t frame = range.first; frame <= range.last; ++frame)
    sequence.frames.push_back(frame);
  return sequence;
}

ComposedAnimation composeAnimation(const Document& doc, const PreviewPlay& play, int scale) {
  const PlayedSequence sequence = playedSequence(doc, play);
  // The map holds each distinct frame once, in ascending index, with an empty slot to fill; its
  // size is what refusal counts.
  std::map<std::int32_t, SharedImage> cells;
  for (const std::int32_t frame : sequence.frames)
    cells.emplace(frame, nullptr);
  ComposedAnimation composed = refusal(doc, sequence, cells.size(), scale);
  if (!composed.error.empty()) return composed;

  const ImageHandle sheet = composeSheet(doc);
  for (auto& [frame, cell] : cells) {
    const FrameEntry& entry = doc.frames[std::size_t(frame)];
    // Each cell is cut frameW x frameH at the frame's place, then nearest sampling makes every
    // pixel a scale x scale block.
    ImageHandle cut = cropImage(sheet.get(), entry.x, entry.y, doc.frameW, doc.frameH);
    if (!cut ||
        !scaleImage(cut.get(), doc.frameW * scale, doc.frameH * scale, ScaleFilter::Nearest)) {
      // Any failed cut or scale abandons the whole animation, and pictures stays empty because it
      // is filled only after every cell is made.
      composed.error = "not enough memory to compose the animation";
      return composed;
    }
    cell = std::move(cut);
  }
  for (const std::int32_t frame : sequence.frames) {
    // cells[frame] finds an existing key here, so each play of a frame points at the same shared
    // picture.
    composed.pictures.frames.push_back(
        {cells[frame], frameDurationMs(doc, doc.frames[std::size_t(frame)].values)});
  }
  composed.pictures.repeat = sequence.repeat;
  return composed;
}

}  // namespace tessaly
