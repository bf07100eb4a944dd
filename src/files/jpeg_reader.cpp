#include "files/jpeg_reader.h"

// jpeglib.h needs size_t and FILE declared before it.
#include <csetjmp>
#include <cstdint>
#include <cstdio>

#include <jpeglib.h>
// The message codes, to tell the warnings apart.
#include <jerror.h>

#include "files/decode_budget.h"
#include "raster/raster.h"

namespace tessaly {
namespace {

// Huffman-coded data needs at least one bit per 8 x 8 block, at most 512 pixels per byte; a
// header that promises far more than that is refused before the image is allocated. Only
// arithmetic-coded files of a nearly flat picture could come this close honestly.
constexpr std::uint64_t kMaxPixelsPerByte = 4096;

struct ErrorManager {
  jpeg_error_mgr manager;
  std::jmp_buf jump;
  bool readingPixels = false;  // past the header, where junk is no longer harmless
  LoadProblem::Kind refusal = LoadProblem::Kind::None;  // why the scans were stopped
  int mostScans = kMostJpegScans;  // what the picture's size allows, once the header is read
};

[[noreturn]] void stopOnError(j_common_ptr info) {
  std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->jump, 1);
}

// libjpeg calls this between the rows of every scan it reads, so the decoding stops at the first
// scan past either limit: the count any picture may have, or the work its size allows.
void limitScans(j_common_ptr common) {
  const int scan = reinterpret_cast<j_decompress_ptr>(common)->input_scan_number;
  auto* error = reinterpret_cast<ErrorManager*>(common->err);
  if (scan > kMostJpegScans) {
    error->refusal = LoadProblem::Kind::TooManyScans;
  } else if (scan > error->mostScans) {
    error->refusal = LoadProblem::Kind::TooMuchScanWork;
  } else {
    return;
  }
  stopOnError(common);
}
// Warnings are ignored, but for those that mean the picture was made up in part: data that ran
// out (libjpeg fills the rest with grey) or corrupt image data. Such a file does not load. Junk
// between the markers of the header changes no pixel and stays harmless.
void noteWarning(j_common_ptr info, int level) {
  if (level >= 0) return;  // trace messages
  const bool readingPixels = reinterpret_cast<ErrorManager*>(info->err)->readingPixels;
  switch (info->err->msg_code) {
    case JWRN_JPEG_EOF:
    case JWRN_HIT_MARKER:
    case JWRN_MUST_RESYNC:
      ++info->err->num_warnings;
      break;
    case JWRN_EXTRANEOUS_DATA:
      if (readingPixels) ++info->err->num_warnings;
      break;
    default:
      break;
  }
}
void ignoreOutput(j_common_ptr) {}

// libjpeg's input, taken from the image source a buffer at a time.
struct SourceManager {
  jpeg_source_mgr manager;
  ImageSource* source;
};

void startSource(j_decompress_ptr) {}
void endSource(j_decompress_ptr) {}

// Where the file ends early, libjpeg is given an end marker and warned, as its own sources do, and
// the warning makes the file a damaged one; a failed read stops the decoding at once.
boolean fillBuffer(j_decompress_ptr info) {
  static const JOCTET kEndMarker[] = {0xFF, JPEG_EOI};
  auto* input = reinterpret_cast<SourceManager*>(info->src);
  const auto bytes = input->source->next(SIZE_MAX);
  if (bytes.empty()) {
    if (input->source->failure().kind != FileReadFailure::Kind::None) {
      stopOnError(reinterpret_cast<j_common_ptr>(info));
    }
    WARNMS(info, JWRN_JPEG_EOF);
    input->manager.next_input_byte = kEndMarker;
    input->manager.bytes_in_buffer = sizeof kEndMarker;
    return TRUE;
  }
  input->manager.next_input_byte = bytes.data();
  input->manager.bytes_in_buffer = bytes.size();
  return TRUE;
}

void skipBytes(j_decompress_ptr info, long count) {
  jpeg_source_mgr* manager = info->src;
  while (count > long(manager->bytes_in_buffer)) {
    count -= long(manager->bytes_in_buffer);
    fillBuffer(info);
  }
  if (count > 0) {
    manager->next_input_byte += count;
    manager->bytes_in_buffer -= std::size_t(count);
  }
}

struct Decoding {
  jpeg_decompress_struct info;
  ErrorManager error;
  jpeg_progress_mgr progress;
  SourceManager input;
  ImageHandle image;
};

void cmykToRgb(const JSAMPLE* cmyk, std::uint8_t* rgb, int width) {
  for (int x = 0; x < width; ++x, cmyk += 4, rgb += 3) {
    const unsigned k = cmyk[3];
    rgb[0] = static_cast<std::uint8_t>(cmyk[0] * k / 255);
    rgb[1] = static_cast<std::uint8_t>(cmyk[1] * k / 255);
    rgb[2] = static_cast<std::uint8_t>(cmyk[2] * k / 255);
  }
}

// libjpeg leaves this frame by longjmp on an error, so it holds only trivially destructible
// locals; the CMYK row buffer comes from libjpeg's own pool and goes with the decompressor.
bool decode(Decoding* decoding, ImageSource& source, LoadProblem* problem) {
  jpeg_decompress_struct* info = &decoding->info;
  if (setjmp(decoding->error.jump)) return false;
  jpeg_create_decompress(info);
  decoding->progress.progress_monitor = limitScans;
  info->progress = &decoding->progress;
  decoding->input.manager.init_source = startSource;
  decoding->input.manager.fill_input_buffer = fillBuffer;
  decoding->input.manager.skip_input_data = skipBytes;
  decoding->input.manager.resync_to_restart = jpeg_resync_to_restart;
  decoding->input.manager.term_source = endSource;
  decoding->input.source = &source;
  info->src = &decoding->input.manager;
  if (jpeg_read_header(info, TRUE) != JPEG_HEADER_OK) return false;
  if (info->image_width > static_cast<JDIMENSION>(kMaxImageSide) ||
      info->image_height > static_cast<JDIMENSION>(kMaxImageSide) ||
      std::uint64_t{info->image_width} * info->image_height > kMaxPixelsPerByte * source.length() ||
      !fitsDecodeBudget(info->image_width, info->image_height, problem)) {
    return false;
  }
  decoding->error.mostScans = mostJpegScansFor(info->image_width, info->image_height);

  const bool cmyk = info->jpeg_color_space == JCS_CMYK || info->jpeg_color_space == JCS_YCCK;
  info->out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
  decoding->error.readingPixels = true;
  jpeg_start_decompress(info);
  if (info->output_components != (cmyk ? 4 : 3)) return false;
  decoding->image = newDecodedImage(info->output_width, info->output_height, 24, problem);
  Image* image = decoding->image.get();
  if (image == nullptr) return false;

  JSAMPARRAY cmykRow = cmyk ? (*info->mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(info),
                                                         JPOOL_IMAGE, info->output_width * 4, 1)
                            : nullptr;
  while (info->output_scanline < info->output_height) {
    const int y = static_cast<int>(info->output_scanline);
    JSAMPROW row = cmyk ? cmykRow[0] : image->row(y);
    if (jpeg_read_scanlines(info, &row, 1) != 1) return false;
    if (cmyk) cmykToRgb(cmykRow[0], image->row(y), image->width);
  }
  return true;
}

}  // namespace

ImageHandle readJpeg(ImageSource& source, LoadProblem* problem) {
  Decoding decoding{};
  decoding.info.err = jpeg_std_error(&decoding.error.manager);
  decoding.error.manager.error_exit = stopOnError;
  decoding.error.manager.emit_message = noteWarning;
  decoding.error.manager.output_message = ignoreOutput;
  const bool decoded =
      decode(&decoding, source, problem) && decoding.error.manager.num_warnings == 0;
  if (decoding.error.refusal != LoadProblem::Kind::None && problem != nullptr) {
    *problem = LoadProblem{decoding.error.refusal, 0, decoding.info.image_width,
                           decoding.info.image_height};
  }
  jpeg_destroy_decompress(&decoding.info);
  if (!decoded) return nullptr;
  return std::move(decoding.image);
}

}  // namespace tessaly
