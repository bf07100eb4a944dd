// A document as the command line opens it: the defaults of New, or a saved document with its
// sheet image or image folder loaded again, its frames and animations restored and laid out as the
// window lays them out.
#pragma once

#include <ostream>
#include <string>

#include "cli/cli_args.h"
#include "cli/progress.h"
#include "files/image_io.h"
#include "files/program_paths.h"
#include "model/document.h"
#include "sheet/image_series.h"
#include "sheet/shadow.h"

namespace tessaly::cli {

// A document as New leaves it. The default shadow is needed only when shadows are drawn, so
// whether it loaded is kept for a warning then.
struct NewDocument {
  NewDocument() { resetDocumentFields(doc); }
  Document doc;
  std::string shadowPath;
  bool shadowMissing = false;

  void loadDefaultShadow() {
    shadowPath = defaultShadowPath();
    shadowMissing = !replaceShadowSource(doc, shadowPath);
  }
};

// Why some images of a loaded series could not be read, naming the first.
std::string unreadSeriesText(const ImageSeriesLoad& load, const std::string& folder);
// A folder of images that could not be listed (the series folder or one of its subfolders),
// with the system's reason.
std::string unlistedFolderText(const ImageSeriesLoad& load);

// Lays the frames out line by line with the given frames per line or number of lines, else with
// the document's own. Fewer frames than half the lines round to 0 frames per line; one per line
// is the sheet that makes sense then. A sheet past 32767 pixels a side is laid out with the
// fewest frames per line that fit, unless the user asked for its layout: then the text says which
// option to change; a sheet image's own columns are tried first. Gives an empty text once laid
// out.
std::string layOut(Document& doc, const CliOptions& options);

// Opens the saved document at path into opened (with the default shadow) as the window opens it:
// its sheet or images loaded, its frames and animations restored (what could not be is a
// warning), laid out, and previewing every frame. The sheet image or series files come from load.
// Gives the exit status: kExitSuccess, or the failure reported on err.
int openSavedDocument(const std::string& path, Progress& progress, std::ostream& err,
                      NewDocument& opened, const ImageLoader& load = loadImage);

// The warning that the default shadow could not be loaded, when the document draws shadows;
// written says what went out without them ("the sheet is exported").
void warnOfMissingShadow(const NewDocument& opened, const std::string& written, std::ostream& err);

}  // namespace tessaly::cli
