/*
 * Keeps undo and redo stacks of whole Document states, whose images are shared, and charges each
 * step only for the pixel bytes of images its state holds that the neighbouring state does not,
 * comparing images by address. record pushes the state before an edit or merges the edit into the
 * last step. swapStep exchanges the live document with a stored state and pushes the displaced
 * live state onto the other stack. trim drops the oldest undo steps past the byte budget or the
 * step limit.
 */
#include "app/history.h"

#include <unordered_set>
#include <utility>

namespace tessaly {

namespace {

using ImageSet = std::unordered_set<const Image*>;

// Calls visit with every image the document holds: its frames, its sheets and its shadow.
template <typename Visit>
void forEachImage(const Document& doc, Visit visit) {
  for (std::size_t i = 0; i < doc.frames.length(); ++i) {
    if (doc.frames[i].image) visit(doc.frames[i].image.get());
  }
  for (std::size_t i = 0; i < doc.sheets.size(); ++i) {
    if (doc.sheets[i].image) visit(doc.sheets[i].image.get());
  }
  if (doc.shadowSource) visit(doc.shadowSource.get());
}

// The bytes of the images of doc not already in seen, which then holds them too.
std::size_t newPixelBytes(ImageSet& seen, const Document& doc) {
  std::size_t bytes = 0;
  forEachImage(doc, [&](const Image* image) {
    // An image shared by several states is counted once, the first time its address is inserted
    // into seen.
    if (seen.insert(image).second) bytes += image->pixels.size();
  });
  return bytes;
}

ImageSet imagesOf(const Document& doc) {
  ImageSet images;
  forEachImage(doc, [&images](const Image* image) { images.insert(image); });
  return images;
}

// The bytes of the images of state that other does not hold: what keeping state costs beyond
// other.
std::size_t pixelBytesBeyond(const Document& state, const Document& other) {
  ImageSet seen = imagesOf(other);
  return newPixelBytes(seen, state);
}

}  // namespace

void restoreDocumentState(Document& live, const Document& state) {
  // The run-time fields are taken out before the assignment overwrites them and put back after it,
  // so putting a state back does not stop playback, change the grid or empty the clipboard.
  const std::uint8_t playing = live.playing;
  const std::int16_t countdown = live.previewCountdown;
  const std::uint8_t showGrid = live.showGrid;
  const Colour gridColour = live.gridColour;
  SharedImage cross = std::move(live.crossImage);
  SharedImage clipboard = std::move(live.clipboardFrame);
  CopiedFrame clipboardOrigin = std::move(live.clipboardOrigin);
  std::vector<ClipboardFrame> clipboardMore = std::move(live.clipboardMore);
  SharedImage scaledShadow = std::move(live.shadowScaled);

  live = state;

  live.playing = playing;
  live.previewCountdown = countdown;
  live.showGrid = showGrid;
  live.gridColour = gridColour;
  live.crossImage = std::move(cross);
  live.clipboardFrame = std::move(clipboard);
  live.clipboardOrigin = std::move(clipboardOrigin);
  live.clipboardMore = std::move(clipboardMore);
  live.shadowScaled = std::move(scaledShadow);
}

void History::record(const std::string& label, Document before,
                     std::optional<SavedAs> savedAsBefore, int mergeKey, const Document& live) {
  redo_.clear();
  // A merged edit keeps the older before-state, so one undo takes back the whole run, such as
  // every move of one drag. An edit carrying savedAsBefore never merges, so an open or save stays
  // a step of its own. The redo stack is cleared even when the edit merges.
  if (mergeKey != 0 && mergeKey == lastMergeKey_ && !undo_.empty() && !savedAsBefore) return;
  // The cost is measured against the live document after the edit: only images that before holds
  // and live no longer does.
  const std::size_t bytes = pixelBytesBeyond(before, live);
  undo_.push_back(Step{label, std::move(before), std::move(savedAsBefore), mergeKey, bytes});
  lastMergeKey_ = mergeKey;
  trim();
}

void History::swapStep(std::vector<Step>& from, std::vector<Step>& to, Document& live,
                       SavedAs& savedAs) {
  Step step = std::move(from.back());
  from.pop_back();
  // The live state is copied before it is overwritten, so it can become the step on the other
  // stack; the saved-as record is exchanged only when the step carries one.
  Document other = live;
  restoreDocumentState(live, step.state);
  std::optional<SavedAs> otherSavedAs;
  if (step.savedAs) {
    otherSavedAs = std::move(savedAs);
    savedAs = std::move(*step.savedAs);
  }
  // The new step has merge key 0, so no later edit merges into it.
  const std::size_t bytes = pixelBytesBeyond(other, live);
  to.push_back(Step{std::move(step.label), std::move(other), std::move(otherSavedAs), 0, bytes});
}

bool History::undo(Document& live, SavedAs& savedAs) {
  if (undo_.empty()) return false;
  swapStep(undo_, redo_, live, savedAs);
  lastMergeKey_ = 0;
  return true;
}

bool History::redo(Document& live, SavedAs& savedAs) {
  if (redo_.empty()) return false;
  swapStep(redo_, undo_, live, savedAs);
  lastMergeKey_ = 0;
  return true;
}

std::size_t History::keptPixelBytes(const Document& live) const {
  ImageSet seen = imagesOf(live);
  std::size_t bytes = 0;
  for (const Step& step : undo_)
    bytes += newPixelBytes(seen, step.state);
  for (const Step& step : redo_)
    bytes += newPixelBytes(seen, step.state);
  return bytes;
}

void History::trim() {
  std::size_t bytes = 0;
  // Redo bytes are counted against the budget first, so a large redo stack leaves less room for
  // undo steps; for example, 200 MiB of redo under the 256 MiB budget leaves 56 MiB for undo.
  for (const Step& step : redo_)
    bytes += step.pixelBytes;
  // Newest first: a step is kept while it and every newer one fit the budget.
  std::size_t keep = 0;
  for (auto step = undo_.rbegin(); step != undo_.rend() && keep < kMostSteps; ++step) {
    bytes += step->pixelBytes;
    if (bytes > pixelBudget_) break;
    ++keep;
  }
  // Erasing keeps only the newest keep steps; with keep 0 the undo stack empties.
  undo_.erase(undo_.begin(), undo_.end() - static_cast<std::ptrdiff_t>(keep));
}

}  // namespace tessaly
