// One zlib stream compressed on several cores: the data is cut into blocks of fixed size, each
// compressed at once, primed with the 32 KiB before it and ended on a byte boundary by a sync
// flush, and the pieces are joined with one Adler-32 of the whole. The bytes do not depend on
// how many threads compressed them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

namespace tessaly {

inline constexpr std::size_t kDeflateBlock = 256 * 1024;

// Copies `length` bytes of the data from `offset` into `out`.
using DeflateSource =
    std::function<void(std::uint64_t offset, std::size_t length, std::uint8_t* out)>;
// Takes the next compressed bytes; false stops the compression.
using DeflateSink = std::function<bool(const std::uint8_t* data, std::size_t length)>;

// Compresses `size` bytes read from source as a zlib stream (level 9, memLevel 9, a 32 KiB
// window: header 78 DA; hash chains cut at 1024) handed to sink in order, on up to `workers`
// threads. False when zlib, the memory or the sink fails.
bool deflateInBlocks(std::uint64_t size, const DeflateSource& source, const DeflateSink& sink,
                     int workers);

}  // namespace tessaly
