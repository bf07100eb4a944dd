#include "files/parallel_deflate.h"

#include <zlib.h>

#include <algorithm>
#include <new>
#include <vector>

#include "raster/parallel_for.h"

namespace tessaly {

namespace {

constexpr std::size_t kWindow = 32 * 1024;
constexpr int kLevel = 9;
constexpr int kMemLevel = 9;
// Level 9 follows hash chains up to 4096 entries long; past 1024 they cost up to 40 % of the time
// on noisy pictures and save under 0.03 % of the bytes (sometimes none), so the search stops
// there. The other level-9 settings stay: good 32, lazy 258, nice 258.
constexpr int kMaxChain = 1024;

struct CompressedBlock {
  std::vector<std::uint8_t> bytes;
  uLong adler = 1;
  std::size_t length = 0;  // of the data it holds
  bool ok = false;
};

// Compresses block `index` as raw deflate data: primed with the window before it, ended by a sync
// flush (or, for the last block, by the final block of the stream).
CompressedBlock compressBlock(std::uint64_t size, const DeflateSource& source, std::size_t index) {
  CompressedBlock block;
  const std::uint64_t start = std::uint64_t(index) * kDeflateBlock;
  block.length = static_cast<std::size_t>(std::min<std::uint64_t>(kDeflateBlock, size - start));
  const std::size_t primed = static_cast<std::size_t>(std::min<std::uint64_t>(start, kWindow));
  const bool last = start + block.length == size;
  std::vector<std::uint8_t> input(primed + block.length);
  source(start - primed, input.size(), input.data());
  block.adler = adler32(1, input.data() + primed, static_cast<uInt>(block.length));

  z_stream stream{};
  if (deflateInit2(&stream, kLevel, Z_DEFLATED, -15, kMemLevel, Z_DEFAULT_STRATEGY) != Z_OK) {
    return block;
  }
  bool ok = deflateTune(&stream, 32, 258, 258, kMaxChain) == Z_OK;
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
  block.ok = ok;
  return block;
}

}  // namespace

bool deflateInBlocks(std::uint64_t size, const DeflateSource& source, const DeflateSink& sink,
                     int workers) {
  static const std::uint8_t kHeader[2] = {0x78, 0xDA};
  if (!sink(kHeader, sizeof kHeader)) return false;
  // Empty data is one empty final block.
  const std::size_t blocks = std::max<std::size_t>(
      1, static_cast<std::size_t>((size + kDeflateBlock - 1) / kDeflateBlock));
  uLong adler = 1;
  // A few blocks per thread at a time, so the compressed data waiting to be written stays small.
  const std::size_t batch = std::size_t(std::max(1, workers)) * 2;
  try {
    std::vector<CompressedBlock> done(batch);
    for (std::size_t first = 0; first < blocks; first += batch) {
      const std::size_t count = std::min(batch, blocks - first);
      parallelFor(count, workers,
                  [&](std::size_t k) { done[k] = compressBlock(size, source, first + k); });
      for (std::size_t k = 0; k < count; ++k) {
        if (!done[k].ok || !sink(done[k].bytes.data(), done[k].bytes.size())) return false;
        adler = adler32_combine(adler, done[k].adler, static_cast<z_off_t>(done[k].length));
        done[k] = {};
      }
    }
  } catch (const std::bad_alloc&) {
    return false;
  }
  const std::uint8_t trailer[4] = {std::uint8_t(adler >> 24), std::uint8_t(adler >> 16),
                                   std::uint8_t(adler >> 8), std::uint8_t(adler)};
  return sink(trailer, sizeof trailer);
}

}  // namespace tessaly
