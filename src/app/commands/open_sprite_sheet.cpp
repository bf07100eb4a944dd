#include "app/commands/open_sprite_sheet.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <utility>

#include "app/document_reset.h"
#include "app/program.h"
#include "app/remembered_places.h"
#include "files/image_io.h"
#include "sheet/slicing.h"

namespace tessaly {

namespace {

// The value of c as a digit of base, or -1 when it is not one.
int digitValue(char c, int base) {
  int value = -1;
  if (c >= '0' && c <= '9') value = c - '0';
  if (c >= 'a' && c <= 'f') value = c - 'a' + 10;
  if (c >= 'A' && c <= 'F') value = c - 'A' + 10;
  return value < base ? value : -1;
}

// Asks for one frame side until the answer is from 1 to kLargestFrameSide, showing the message
// after each other answer; nothing when the question is cancelled.
std::optional<std::int16_t> askFrameSide(Ui& ui, const std::string& title,
                                         const std::string& prompt,
                                         const std::string& rangeMessage) {
  while (const std::optional<std::string> answer = ui.textRequester(title, prompt, "64")) {
    const std::int32_t value = readSizeAnswer(*answer);
    if (value >= 1 && value <= kLargestFrameSide) return static_cast<std::int16_t>(value);
    ui.messageBox("Infos", rangeMessage);
  }
  return std::nullopt;
}

void showImageError(Ui& ui, const std::string& path, const LoadProblem& problem) {
  ui.messageBox("Error", "Unable to load the image (" + path + "): " + loadProblemReason(problem));
}

}  // namespace

std::int32_t readSizeAnswer(const std::string& text) {
  std::size_t pos = 0;
  while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t'))
    ++pos;
  bool negative = false;
  if (pos < text.size() && (text[pos] == '-' || text[pos] == '+')) negative = text[pos++] == '-';
  int base = 10;
  if (pos < text.size() && (text[pos] == '$' || text[pos] == '%'))
    base = text[pos++] == '$' ? 16 : 2;

  // The magnitude stops growing once past what 32 bits hold, so long digit strings saturate.
  constexpr std::int64_t kLimit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
  std::int64_t magnitude = 0;
  for (; pos < text.size(); ++pos) {
    const int digit = digitValue(text[pos], base);
    if (digit < 0) break;
    magnitude = std::min(magnitude * base + digit, kLimit);
  }
  const std::int64_t value = negative ? -magnitude : magnitude;
  return static_cast<std::int32_t>(
      std::min<std::int64_t>(value, std::numeric_limits<std::int32_t>::max()));
}

bool openSpriteSheet(Program& program, OpenMode mode, const std::string& given) {
  Document& doc = program.doc;
  Ui& ui = program.ui;
  if (mode == OpenMode::Reopen) {
    if (doc.sourceFile.empty()) return true;
    LoadProblem problem;
    SharedImage image = loadImage(doc.sourceFile, &problem);
    // The document's settings stay even when its sheet is gone; the user is told.
    if (!image) showImageError(ui, doc.sourceFile, problem);
    const bool loaded = image != nullptr;
    openSheetImage(doc, doc.sourceFile, std::move(image));
    return loaded;
  }

  // Everything is asked and loaded before the document is dropped, so a cancel or an image
  // that does not load leaves it as it was.
  const std::optional<std::int16_t> frameW =
      askFrameSide(ui, "Width", "Width of a frame ?", "The width must be > 0 and < 2049");
  if (!frameW) return false;
  const std::optional<std::int16_t> frameH =
      askFrameSide(ui, "Height", "Height of a frame ?", "The height must be > 0 and < 2049");
  if (!frameH) return false;
  const std::string path =
      mode == OpenMode::Given
          ? given
          : ui.fileRequester(FileRequest::Open, "Open", lastFolder(ui, FileKind::SheetImage),
                             "Images Files |*.jpg;*.png;*.bmp")
                .value_or("");
  if (path.empty()) return false;
  rememberFolder(ui, FileKind::SheetImage, path);
  LoadProblem problem;
  SharedImage image = loadImage(path, &problem);
  if (!image) {
    showImageError(ui, path, problem);
    return false;
  }

  resetDocument(program);
  doc.frameW = *frameW;
  doc.frameH = *frameH;
  openSheetImage(doc, path, std::move(image));
  return true;
}

}  // namespace tessaly
