// Room for large buffers: image pixels and whole image files. A 2048 x 2048 sheet spans thousands
// of memory pages, and the first touch of each page costs more than the pixel work done on it;
// where the system offers huge pages, a large buffer is backed by them so that cost almost
// disappears.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tessaly {

// Gives buffer the capacity for size bytes before anything is written to it, so that the fill
// that follows (assign, resize, insert up to size) neither reallocates nor touches small pages.
// Throws std::bad_alloc as reserve does.
void reserveLargeBuffer(std::vector<std::uint8_t>& buffer, std::size_t size);

}  // namespace tessaly
