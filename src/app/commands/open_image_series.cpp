#include "app/commands/open_image_series.h"

#include "app/ids.h"
#include "app/program.h"
#include "app/window_layout.h"
#include "files/path_text.h"
#include "sheet/image_series.h"
#include "sheet/sheet_layout.h"

namespace tessaly {

namespace {

void loadSeries(Program& program, OpenMode mode, const std::string& path) {
  Document& doc = program.doc;
  const std::string dir = directoryPart(path);
  if (mode == OpenMode::Ask) doc.sourceDirectory = dir;
  if (loadImageSeries(doc, dir).files == 0) {
    program.ui.messageBox("info", "Not image found in the directory");
    return;
  }
  setControlIfPresent(program.ui, control::kFrameW, doc.frameW);
  setControlIfPresent(program.ui, control::kFrameH, doc.frameH);
}

}  // namespace

void openImageSeries(Program& program, OpenMode mode, const std::string& directory) {
  Document& doc = program.doc;
  doc.docType = DocType::ImageSeries;
  const std::string path =
      mode == OpenMode::Reopen
          ? directory
          : program.ui.fileRequester(FileRequest::OpenFiles, "Open", "", "*.*").value_or("");
  if (!path.empty()) loadSeries(program, mode, path);

  fitFramesPerLineToLines(doc);
  setControlIfPresent(program.ui, control::kFramesPerLine, doc.framesPerLine);
  relayoutWindow(program);
}

}  // namespace tessaly
