#include "cli/animate_command.h"

#include <optional>
#include <string>

#include "cli/cli_report.h"
#include "cli/progress.h"
#include "cli/saved_document.h"
#include "files/animation_file.h"
#include "sheet/animation_frames.h"
#include "sheet/preview_animation.h"

namespace tessaly::cli {

int runAnimate(const CliOptions& options, std::ostream& err, bool showProgress,
               RunSummary& summary) {
  Progress progress(err, showProgress);
  NewDocument opened;
  if (const int status = openSavedDocument(options.input, progress, err, opened);
      status != kExitSuccess) {
    return status;
  }
  const Document& doc = opened.doc;
  // The window plays the loop range, or the tag chosen in its drop-down.
  PreviewPlay play;
  if (options.tag) {
    if (doc.tags.find(*options.tag) == nullptr) {
      return reportUsage(err,
                         "the document " + options.input + " has no tag '" + *options.tag + "'",
                         helpCommand(Command::Animate));
    }
    play.tag = *options.tag;
  }
  const int scale = options.scale.value_or(1);
  progress.show("composing the animation");
  const ComposedAnimation composed = composeAnimation(doc, play, scale);
  progress.clear();
  if (!composed.error.empty()) {
    return reportFailure(err, composed.error + (composed.pastPixelLimit ? " (--max-pixels)" : ""));
  }
  const AnimationFormat format = animationFormatOf(options.output).value_or(AnimationFormat::Gif);
  progress.show("encoding " + options.output);
  const EncodedAnimation encoded = encodeAnimation(composed.pictures, format);
  progress.clear();
  if (!encoded.error.empty()) return reportFailure(err, encoded.error);
  progress.show("writing " + options.output);
  std::string cause;
  const bool saved = saveAnimationFile(encoded.bytes, options.output, cause);
  progress.clear();
  if (!saved) return reportFailure(err, cannotWrite(options.output, cause));
  warnOfMissingShadow(opened, "the animation is written", err);
  summary.coverage.frames = static_cast<int>(composed.pictures.frames.size());
  const Image& first = *composed.pictures.frames.front().image;
  summary.coverage.pages = {{first.width, first.height}};
  summary.animation = true;
  return kExitSuccess;
}

}  // namespace tessaly::cli
