#include "files/parallel_deflate.h"

#include <zlib.h>

#include <algorithm>
#include <new>
#include <string_view>
#include <vector>

#include "files/file_stamp.h"
#include "raster/parallel_for.h"

namespace tessaly {

namespace {

constexpr std::size_t kWindow = 32 * 1024;
constexpr int kMemLevel = 9;
// zlib's level 9 follows hash chains up to 4096 entries long; past 1024 they cost up to 40 % of the
// time on noisy pictures and save under 0.03 % of the bytes (sometimes none), so the search stops
// there. The other level-9 settings stay: good 32, lazy 258, nice 258.
constexpr int kMaxChain = 1024;

struct CompressedBlock {
  DeflatedBlock block;
  bool ok = false;
};

// Compresses block `index` as raw deflate data: primed with the window before it, ended by a sync
// flush (or, for the last block, by the final block of the stream). With keep, the input is
// hashed, and when earlier (if any) was compressed from the same input, its bytes are taken.
CompressedBlock compressBlock(std::uint64_t size, const DeflateSource& source, std::size_t index,
                              int level, bool keep, const DeflatedBlock* earlier) {
  CompressedBlock compressed;
  DeflatedBlock& block = compressed.block;
  const std::uint64_t start = std::uint64_t(index) * kDeflateBlock;
  block.length = static_cast<std::uint32_t>(std::min<std::uint64_t>(kDeflateBlock, size - start));
  const std::size_t primed = static_cast<std::size_t>(std::min<std::uint64_t>(start, kWindow));
  const bool last = start + block.length == size;
  block.last = last;
  std::vector<std::uint8_t> input(primed + block.length);
  source(start - primed, input.size(), input.data());
  block.adler = static_cast<std::uint32_t>(
      adler32(1, input.data() + primed, static_cast<uInt>(block.length)));
  if (keep) {
    block.inputHash =
        contentHash(std::string_view(reinterpret_cast<const char*>(input.data()), input.size()));
    // A block kept from another level is not this level's: its level is part of what it is made
    // of (level 9 hashes as before).
    if (level != 9) block.inputHash = (block.inputHash ^ std::uint64_t(level)) * 0x100000001B3u;
  }
  if (earlier != nullptr && earlier->inputHash == block.inputHash &&
      earlier->adler == block.adler && earlier->length == block.length && earlier->last == last) {
    block.bytes = earlier->bytes;
    compressed.ok = true;
    return compressed;
  }

  z_stream stream{};
  if (deflateInit2(&stream, level, Z_DEFLATED, -15, kMemLevel, Z_DEFAULT_STRATEGY) != Z_OK) {
    return compressed;
  }
  bool ok = level != 9 || deflateTune(&stream, 32, 258, 258, kMaxChain) == Z_OK;
  ok = ok && (primed == 0 ||
              deflateSetDictionary(&stream, input.data(), static_cast<uInt>(primed)) == Z_OK);
  // Room for the whole block at once, and the empty stored block a sync flush ends with.
  block.bytes.resize(deflateBound(&stream, static_cast<uLong>(block.length)) + 16);
  stream.next_in = input.data() + primed;
  stream.avail_in = static_cast<uInt>(block.length);
  stream.next_out = block.bytes.data();
  stream.avail_out = static_cast<uInt>(block.bytes.size());
  const int result = ok ? deflate(&stream, last ? Z_FINISH : Z_SYNC_FLUSH) : Z_STREAM_ERROR;
  ok = (last ? result == Z_STREAM_END : result == Z_OK) && stream.avail_in == 0 &&
       stream.avail_out > 0;
  block.bytes.resize(block.bytes.size() - stream.avail_out);
  deflateEnd(&stream);
  compressed.ok = ok;
  return compressed;
}

}  // namespace

bool deflateInBlocks(std::uint64_t size, const DeflateSource& source, const DeflateSink& sink,
                     int workers, std::vector<DeflatedBlock>* kept, int level) {
  // A 32 KiB window, and the level in the two bits zlib gives it (0: levels 0 and 1, 1: 2 to 5,
  // 2: 6, 3: 7 to 9), with the check bits that make the header a multiple of 31.
  const int levelBits = level < 2 ? 0 : level < 6 ? 1 : level == 6 ? 2 : 3;
  const int flags = levelBits << 6;
  const std::uint8_t header[2] = {0x78, std::uint8_t(flags + 31 - (0x78 * 256 + flags) % 31)};
  if (!sink(header, sizeof header)) return false;
  // Empty data is one empty final block.
  const std::size_t blocks = std::max<std::size_t>(
      1, static_cast<std::size_t>((size + kDeflateBlock - 1) / kDeflateBlock));
  uLong adler = 1;
  // A few blocks per thread at a time, so the compressed data waiting to be written stays small.
  const std::size_t batch = std::size_t(std::max(1, workers)) * 2;
  // Without kept, the blocks go once written; with it, they replace the kept ones at the end.
  std::vector<DeflatedBlock> made;
  try {
    std::vector<CompressedBlock> done(batch);
    for (std::size_t first = 0; first < blocks; first += batch) {
      const std::size_t count = std::min(batch, blocks - first);
      parallelFor(count, workers, [&](std::size_t k) {
        const std::size_t index = first + k;
        const bool keep = kept != nullptr;
        done[k] = compressBlock(size, source, index, level, keep,
                                keep && index < kept->size() ? &(*kept)[index] : nullptr);
      });
      for (std::size_t k = 0; k < count; ++k) {
        const DeflatedBlock& block = done[k].block;
        if (!done[k].ok || !sink(block.bytes.data(), block.bytes.size())) return false;
        adler = adler32_combine(adler, block.adler, static_cast<z_off_t>(block.length));
        if (kept != nullptr) made.push_back(std::move(done[k].block));
        done[k] = {};
      }
    }
  } catch (const std::bad_alloc&) {
    return false;
  }
  if (kept != nullptr) *kept = std::move(made);
  const std::uint8_t trailer[4] = {std::uint8_t(adler >> 24), std::uint8_t(adler >> 16),
                                   std::uint8_t(adler >> 8), std::uint8_t(adler)};
  return sink(trailer, sizeof trailer);
}

}  // namespace tessaly
