// What an interrupt (INT, TERM or HUP) leaves behind: the temporary files and staging folders the
// process registered are removed before it ends, and a move of outputs into place that has begun
// is finished first, so an interrupted command leaves its earlier outputs or its new ones, never
// litter. A kill -9 cannot be caught; what it leaves is removed by the next run in that folder.
#pragma once

#include <mutex>
#include <string>

namespace tessaly {

// Starts a thread that waits for INT, TERM and HUP, removes the registered paths, and then ends
// the process by the same signal. Call it first in main, before any other thread starts: the
// signals are blocked in every thread but that one. Without it, nothing is registered for long
// and no signal is caught.
void cleanUpOnInterrupts();

// Adds path (a file or a folder, removed with all it holds) to what an interrupt removes. Make
// the path and add it under one holdInterrupts(), so that an interrupt never comes between.
void removeOnInterrupt(const std::string& path);
// Takes path off that list: it was removed, or it is in place now.
void keepOnInterrupt(const std::string& path);

// Held while outputs are put in place, and while a temporary is made and registered: an
// interrupt waits for it, so a move that began ends and no temporary escapes the list.
std::unique_lock<std::recursive_mutex> holdInterrupts();

}  // namespace tessaly
