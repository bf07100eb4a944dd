// One zlib stream compressed on several cores: the data is cut into blocks of fixed size, each
// compressed at once, primed with the 32 KiB before it and ended on a byte boundary by a sync
// flush, and the pieces are joined with one Adler-32 of the whole. The bytes do not depend on
// how many threads compressed them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace tessaly {

inline constexpr std::size_t kDeflateBlock = 256 * 1024;

// Copies `length` bytes of the data from `offset` into `out`.
using DeflateSource =
    std::function<void(std::uint64_t offset, std::size_t length, std::uint8_t* out)>;
// Takes the next compressed bytes; false stops the compression.
using DeflateSink = std::function<bool(const std::uint8_t* data, std::size_t length)>;

// A compressed block kept for the next compression of the same stream: a block is a function of
// its data, the window before it and whether it ends the stream, so when those are the same its
// bytes are too.
struct DeflatedBlock {
  // FNV-1a 64 of the window before the block and the block's data, with the level mixed in
  // when it is not 9
  std::uint64_t inputHash = 0;
  std::uint32_t adler = 1;   // Adler-32 of the block's data
  std::uint32_t length = 0;  // of the block's data
  bool last = false;         // it ends the stream
  std::vector<std::uint8_t> bytes;
  bool operator==(const DeflatedBlock&) const = default;
};

// Compresses `size` bytes read from source as a zlib stream (memLevel 9, a 32 KiB window; at
// level 9, header 78 DA and hash chains cut at 1024) handed to sink in order, on up to `workers`
// threads. Level is zlib's, 0 (stored) to 9. False when zlib, the memory or the sink fails. With
// kept (the blocks of an earlier
// compression), a block whose window and data hash, Adler-32, length and ending are those kept
// at its index takes the kept bytes instead of being compressed again; kept then holds this
// stream's blocks.
bool deflateInBlocks(std::uint64_t size, const DeflateSource& source, const DeflateSink& sink,
                     int workers, std::vector<DeflatedBlock>* kept = nullptr, int level = 9);

}  // namespace tessaly
