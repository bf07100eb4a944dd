#include "atlas/page_encoding.h"

#include "files/png_writer.h"

namespace tessaly {

bool writePage(const Image& page, const PageEncoding& encoding, std::FILE* stream,
               std::vector<DeflatedBlock>* kept) {
  (void)encoding;
  return writePng(page, stream, workerCount(), kept);
}

}  // namespace tessaly
