// Undo and redo: the document states before and after each edit. States share their frame,
// sheet and shadow images, so a step costs the pixels its edit made, never a copy of the rest.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "model/document.h"

namespace tessaly {

// The whole document as an edit may change it, the saved preview delay too; what belongs to the
// running program (playing, the animation countdown, the grid, the centre marker, the clipboard,
// the scaled shadow) stays with the live document when a state is put back.
void restoreDocumentState(Document& live, const Document& state);

// What the document was last opened or saved as: the file ("" when untitled) and the bytes Save
// wrote or would have written then.
struct SavedAs {
  std::string path;
  std::string text;
  bool operator==(const SavedAs&) const = default;
};

class History {
 public:
  // The pixels kept by the states the document left, beyond those it holds itself: past this
  // the oldest steps are dropped.
  static constexpr std::size_t kPixelBudget = std::size_t{256} << 20;
  static constexpr std::size_t kMostSteps = 1000;

  explicit History(std::size_t pixelBudget = kPixelBudget) : pixelBudget_(pixelBudget) {}

  // Records an edit labelled label that changed the document from before. An edit that opened
  // or saved a document also gives what it was saved as before. An edit with the same non-zero
  // merge key as the last one recorded (nothing undone since) joins that step.
  void record(const std::string& label, Document before, std::optional<SavedAs> savedAsBefore,
              int mergeKey, const Document& live);
  // Puts the state before the last edit back (true), or does nothing when there is none; an
  // edit that opened a document also gives back what the document was saved as.
  bool undo(Document& live, SavedAs& savedAs);
  bool redo(Document& live, SavedAs& savedAs);
  // Ends the merging of steps: the next edit starts a step of its own even with the last one's
  // merge key, so undoing stops at the state the document was saved or opened in.
  void endMerge() { lastMergeKey_ = 0; }
  bool canUndo() const { return !undo_.empty(); }
  bool canRedo() const { return !redo_.empty(); }
  // What the next undo or redo takes back or does again ("Delete frame").
  std::string undoLabel() const { return undo_.empty() ? std::string() : undo_.back().label; }
  std::string redoLabel() const { return redo_.empty() ? std::string() : redo_.back().label; }
  std::size_t steps() const { return undo_.size() + redo_.size(); }
  // The pixel bytes held only by the kept states, counted image by image.
  std::size_t keptPixelBytes(const Document& live) const;

 private:
  struct Step {
    std::string label;
    Document state;
    std::optional<SavedAs> savedAs;
    int mergeKey = 0;
    // The pixels the state held that the state after it did not: what keeping it costs.
    std::size_t pixelBytes = 0;
  };
  // Drops the oldest undo steps while the kept pixels exceed the budget or the steps are too
  // many.
  void trim();
  // Moves the last step of from to to, putting its state back and keeping the live one instead.
  static void swapStep(std::vector<Step>& from, std::vector<Step>& to, Document& live,
                       SavedAs& savedAs);

  std::size_t pixelBudget_;
  std::vector<Step> undo_;
  std::vector<Step> redo_;
  int lastMergeKey_ = 0;
};

}  // namespace tessaly
