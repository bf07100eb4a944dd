// Undo and Redo, and the recording of the steps they go through.
#pragma once

#include <functional>
#include <string>

namespace tessaly {

struct Program;

// Runs work; when it changed a stored field, the preview delay or the frames (their pictures,
// sources, mirroring, tags or values of their own), the document before it becomes an undo step
// labelled label (joined to the last step when mergeKey is the same non-zero key). When work runs
// out of memory, the document before it is put back and the user is told.
void recordEdit(Program& program, const std::string& label, int mergeKey,
                const std::function<void()>& work);
// Puts back the document before the last step, or after the last undone one, with everything
// the window shows of it.
void undoEdit(Program& program);
void redoEdit(Program& program);

}  // namespace tessaly
