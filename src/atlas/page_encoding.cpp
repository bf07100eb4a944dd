#include "atlas/page_encoding.h"

#include <cerrno>

#include "atlas/page_pixels.h"
#include "files/path_text.h"
#include "files/png_writer.h"
#include "files/webp_page_writer.h"

namespace tessaly {

PageEncoding atlasPageEncoding(const AtlasSettings& settings) {
  PageEncoding encoding;
  encoding.atlasPage = true;
  encoding.image = settings.image;
  encoding.webpQuality = settings.webpQuality;
  encoding.premultiply = settings.premultiply;
  encoding.bleed = settings.bleed;
  encoding.pngLevel = settings.pngLevel;
  encoding.png = settings.png;
  return encoding;
}

const char* pageExtension(const PageEncoding& encoding) {
  return encoding.atlasPage && encoding.image == PageImage::Webp ? "webp" : "png";
}

std::string pageFilePath(const std::string& path, const PageEncoding& encoding) {
  const std::string extension = pageExtension(encoding);
  if (extension != "png" && extensionOf(path) == "png") {
    return withExtension(path.substr(0, path.size() - 4), extension);
  }
  return withExtension(path, extension);
}

bool writePage(const Image& page, const PageEncoding& encoding, std::FILE* stream,
               std::vector<DeflatedBlock>* kept) {
  if (!encoding.atlasPage) return writePng(page, stream, workerCount(), kept);
  // The pixels are changed on a copy: the page picture may be written again, or compared.
  ImageHandle changed;
  if (encoding.premultiply || encoding.bleed) {
    changed = cloneImage(&page);
    if (!changed) {
      errno = ENOMEM;
      return false;
    }
    if (encoding.premultiply) premultiplyAlpha(*changed);
    if (encoding.bleed) bleedAlpha(*changed);
  }
  const Image& pixels = changed ? *changed : page;
  if (encoding.image == PageImage::Webp) {
    // A WebP page has no deflate blocks to keep.
    if (kept != nullptr) kept->clear();
    return writeWebpPage(pixels, encoding.webpQuality, stream);
  }
  return writePngPage(pixels, {encoding.pngLevel, encoding.png}, stream, workerCount(), kept);
}

}  // namespace tessaly
