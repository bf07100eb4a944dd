/*
 * Picks an animated format from a file name, encodes the frames with the GIF or WebP writer, and
 * saves the bytes by replacing the earlier file while a lock on its folder is held.
 */
#include "files/animation_file.h"

#include "files/folder_lock.h"
#include "files/gif_writer.h"
#include "files/path_text.h"
#include "files/replacement_file.h"
#include "files/webp_animation_writer.h"

namespace tessaly {

std::optional<AnimationFormat> animationFormatOf(std::string_view path) {
  if (hasExtensionInAnyCase(path, "gif")) return AnimationFormat::Gif;
  if (hasExtensionInAnyCase(path, "webp")) return AnimationFormat::Webp;
  return std::nullopt;
}

EncodedAnimation encodeAnimation(const AnimationPictures& animation, AnimationFormat format) {
  // Any format other than Gif goes to the WebP writer.
  return format == AnimationFormat::Gif ? encodeGif(animation) : encodeWebpAnimation(animation);
}

bool saveAnimationFile(const std::vector<std::uint8_t>& bytes, const std::string& path,
                       std::string& failure) {
  // The lock is held for the whole save and released when the function returns.
  const FolderLock lock({folderOf(path)});
  return saveReplacing(
      path,
      [&bytes](std::FILE* file) {
        // A short write makes the callback return false, so saveReplacing does not put the partial
        // file in place.
        return std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
      },
      &failure);
}

}  // namespace tessaly
