#include "sheet/image_series.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <system_error>
#include <utility>

#include "files/image_io.h"
#include "files/path_text.h"
#include "files/text_encoding.h"
#include "raster/parallel_for.h"
#include "sheet/natural_order.h"

namespace tessaly {

namespace {

namespace fs = std::filesystem;

// At most this many names of files that did not decode are kept for a message.
constexpr std::size_t kNamedUnreadable = 3;

// The image files and the subfolders of a folder, each in natural order, or why the folder could
// not be listed.
struct FolderEntries {
  std::vector<std::string> images;
  std::vector<std::string> folders;  // only when asked for
  std::error_code error;
};

FolderEntries readFolder(const std::string& directory, bool withFolders) {
  FolderEntries entries;
  std::error_code& error = entries.error;
  fs::directory_iterator it(directory, error);
  for (; !error && it != fs::directory_iterator(); it.increment(error)) {
    std::error_code typeError;
    std::string name = it->path().filename().string();
    // Only regular files (through links): a directory named x.png or a pipe is never opened.
    if (it->is_regular_file(typeError)) {
      if (isImageFileName(name)) entries.images.push_back(std::move(name));
    } else if (withFolders && it->is_directory(typeError)) {
      entries.folders.push_back(std::move(name));
    }
  }
  if (error) return FolderEntries{{}, {}, error};
  sortNaturally(entries.images);
  sortNaturally(entries.folders);
  return entries;
}

// Gives runs of the listing's files their tags, each name once.
class SeriesTagger {
 public:
  explicit SeriesTagger(ImageSeriesListing& listing) : listing_(listing) {}

  // Tags files first .. last with name (any bytes: it is read as UTF-8 or ISO-8859-1), or lists
  // them as untagged when the name cannot be a tag or is taken.
  void tag(std::string_view name, std::size_t first, std::size_t last) {
    std::string text = asUtf8(name);
    UntaggedFrames::Why why = UntaggedFrames::Why::InvalidName;
    if (validTagName(text)) {
      if (taken_.insert(text).second) {
        listing_.tags.push_back({std::move(text), static_cast<std::int32_t>(first),
                                 static_cast<std::int32_t>(last), PlayDirection::Forward, 0});
        return;
      }
      why = UntaggedFrames::Why::NameTaken;
    }
    listing_.untagged.push_back(
        {why, std::move(text), listing_.names[first], listing_.names[last]});
  }

 private:
  ImageSeriesListing& listing_;
  std::set<std::string, std::less<>> taken_;
};

// Tags each run of consecutive files of one name stem with it; files without a stem stay
// untagged.
void tagByNames(ImageSeriesListing& listing, SeriesTagger& tagger) {
  std::vector<std::string> stems;
  stems.reserve(listing.names.size());
  for (const std::string& name : listing.names)
    stems.push_back(tagStemOf(name));
  for (std::size_t first = 0; first < stems.size();) {
    std::size_t last = first;
    while (last + 1 < stems.size() && stems[last + 1] == stems[first])
      ++last;
    if (!stems[first].empty()) tagger.tag(stems[first], first, last);
    first = last + 1;
  }
}

// Adds the images of each subfolder after those listed, tagged with the subfolder's name. When a
// subfolder cannot be listed, the listing holds only why.
void addSubfolders(ImageSeriesListing& listing, const std::string& directory,
                   const std::vector<std::string>& folders, SeriesTagger& tagger) {
  for (const std::string& folder : folders) {
    const std::string path = directory + folder + "/";
    const FolderEntries inner = readFolder(path, false);
    if (inner.error) {
      listing = ImageSeriesListing{};
      listing.error = inner.error;
      listing.unlistable = path;
      return;
    }
    if (inner.images.empty()) continue;
    const std::size_t first = listing.names.size();
    for (const std::string& name : inner.images)
      listing.names.push_back(folder + "/" + name);
    tagger.tag(folder, first, listing.names.size() - 1);
  }
}

// Loads the listed files into the entries in order, each frame knowing its file; a file that
// does not decode leaves its entry to the next image. The files that did not decode are counted.
// Gives, for each file and one past the last, how many files before it loaded.
std::vector<std::int32_t> loadFrames(Document& doc, const std::string& dir,
                                     const std::vector<std::string>& names,
                                     const ImageLoader& loader, ImageSeriesLoad& load) {
  // The files decode on all cores; they take their places in order afterwards.
  std::vector<SharedImage> images(names.size());
  std::vector<LoadProblem> problems(names.size());
  parallelFor(names.size(), workerCount(),
              [&](std::size_t file) { images[file] = loader(dir + names[file], &problems[file]); });
  std::vector<std::int32_t> loadedBefore;
  loadedBefore.reserve(names.size() + 1);
  std::size_t slot = 0;
  for (std::size_t file = 0; file < names.size(); ++file) {
    loadedBefore.push_back(static_cast<std::int32_t>(slot));
    FrameEntry& entry = doc.frames[slot];
    const LoadProblem& problem = problems[file];
    entry.image = std::move(images[file]);
    if (imageExists(entry.image)) {
      entry.source = FrameSource{FrameSource::Kind::File, static_cast<std::int32_t>(file)};
      entry.mirrored = false;
      ++slot;
      continue;
    }
    if (load.unreadable++ == 0) load.firstProblem = problem;
    if (load.unreadableNames.size() < kNamedUnreadable) load.unreadableNames.push_back(names[file]);
  }
  loadedBefore.push_back(static_cast<std::int32_t>(slot));
  for (; slot < doc.frames.length(); ++slot) {
    doc.frames[slot].source = FrameSource{};
    doc.frames[slot].mirrored = false;
  }
  return loadedBefore;
}

}  // namespace

ImageFileListing listImageFiles(const std::string& directory) {
  FolderEntries entries = readFolder(directory, false);
  return ImageFileListing{std::move(entries.images), entries.error};
}

std::string untaggedFramesText(const UntaggedFrames& frames, const std::string& folder) {
  const std::string which =
      frames.firstFile == frames.lastFile
          ? "the frame " + folder + frames.firstFile + " has"
          : "the frames " + folder + frames.firstFile + " to " + folder + frames.lastFile + " have";
  const std::string why =
      frames.why == UntaggedFrames::Why::InvalidName
          ? visibleName(frames.name) +
                " is no tag name (1 to 255 bytes, no control character, no space at either end)"
          : visibleName(frames.name) +
                " already tags earlier frames (a tag's frames follow one another)";
  return which + " no tag: " + why;
}

ImageSeriesListing listImageSeries(const std::string& directory, SeriesTags tags) {
  const bool maybeFolders = tags == SeriesTags::Folders || tags == SeriesTags::Automatic;
  FolderEntries own = readFolder(directory, maybeFolders);
  ImageSeriesListing listing;
  if (own.error) {
    listing.error = own.error;
    listing.unlistable = directory;
    return listing;
  }
  listing.names = std::move(own.images);
  SeriesTagger tagger(listing);
  if (tags == SeriesTags::Names) tagByNames(listing, tagger);
  if (tags == SeriesTags::Folders || (tags == SeriesTags::Automatic && listing.names.empty())) {
    addSubfolders(listing, directory, own.folders, tagger);
  }
  return listing;
}

std::string withoutExtension(std::string_view file) {
  // A listed file always has an image extension, after the last "/".
  const std::size_t dot = file.rfind('.');
  return std::string(dot == std::string_view::npos ? file : file.substr(0, dot));
}

std::string tagStemOf(std::string_view file) {
  std::string name = withoutExtension(file);
  if (const std::size_t slash = name.rfind('/'); slash != std::string::npos)
    name.erase(0, slash + 1);
  const std::size_t digits = name.find_last_not_of("0123456789");
  if (digits == std::string::npos) return {};
  const std::size_t kept = name.find_last_not_of("_-. ", digits);
  return kept == std::string::npos ? std::string() : name.substr(0, kept + 1);
}

ImageSeriesLoad loadImageSeries(Document& doc, const std::string& directory, SeriesTags tags,
                                const ImageLoader& loader) {
  ImageSeriesLoad load;
  ImageSeriesListing listing = listImageSeries(directory, tags);
  if (listing.error) {
    load.unlisted = listing.error;
    load.unlistedFolder = listing.unlistable;
    return load;
  }
  // One listing serves both the count and the loading, so they cannot disagree.
  const std::vector<std::string>& names = listing.names;
  load.files = static_cast<std::int32_t>(names.size());
  doc.frameCount = load.files;
  if (load.files == 0) return load;

  doc.previewCountdown = narrow<std::int16_t>(doc.frameCount);
  replaceFrameTable(doc, names.size() + 1);
  const std::vector<std::int32_t> loadedBefore = loadFrames(doc, directory, names, loader, load);
  // A file that did not load moved the frames behind it down: each tag keeps the frames of its
  // files that loaded.
  for (AnimationTag tag : listing.tags) {
    const std::int32_t first = loadedBefore[static_cast<std::size_t>(tag.first)];
    const std::int32_t end = loadedBefore[static_cast<std::size_t>(tag.last) + 1];
    if (end <= first) continue;
    tag.first = first;
    tag.last = end - 1;
    doc.tags.add(std::move(tag), doc.frameCount);
  }
  load.untagged = std::move(listing.untagged);
  auto sources = std::make_shared<std::vector<FrameSource>>();
  for (std::int32_t i = 0; i < doc.frameCount; ++i)
    sources->push_back(doc.frames[static_cast<std::size_t>(i)].source);
  doc.openedSources = std::move(sources);
  doc.seriesFiles = std::make_shared<const std::vector<std::string>>(names);

  doc.frameW = narrow<std::int16_t>(widthOf(doc.frames[0].image));
  doc.frameH = narrow<std::int16_t>(heightOf(doc.frames[0].image));
  return load;
}

void takeImageSeries(Document& doc, Document&& loaded) {
  doc.frameCount = loaded.frameCount;
  doc.previewCountdown = loaded.previewCountdown;
  doc.frames = std::move(loaded.frames);
  doc.tags = std::move(loaded.tags);
  doc.openedSources = std::move(loaded.openedSources);
  doc.seriesFiles = std::move(loaded.seriesFiles);
  doc.frameW = loaded.frameW;
  doc.frameH = loaded.frameH;
}

}  // namespace tessaly
