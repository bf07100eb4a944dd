#include "cli/output_guard.h"

#include <filesystem>
#include <vector>

#include "atlas/atlas_format.h"
#include "atlas/write_atlas.h"
#include "cli/frame_files.h"
#include "files/path_text.h"
#include "files/program_paths.h"
#include "files/same_file.h"
#include "model/document.h"
#include "model/document_file.h"
#include "sheet/image_series.h"

namespace tessaly::cli {

namespace {

// The images of the series in folder, its subfolders' as the command reads them.
void addImageFolder(KnownFiles& inputs, std::string folder, SeriesTags tags) {
  if (folder.empty()) return;
  if (folder.back() != '/') folder += '/';
  for (const std::string& name : listImageSeries(folder, tags).names)
    inputs.add(folder + name);
}

// A document, and what it names: its sheet image or image folder, and the default shadow. The
// document is read here only for those names; a document that cannot be read names none, and
// the command says why it cannot be read.
void addDocument(KnownFiles& inputs, const std::string& path) {
  inputs.add(path);
  inputs.add(defaultShadowPath());
  Document doc;
  if (!readDocumentFile(path, doc)) return;
  if (doc.docType == DocType::ImageSeries) {
    addImageFolder(inputs, directoryPart(doc.sourceDirectory), SeriesTags::Automatic);
  } else if (!doc.sourceFile.empty()) {
    inputs.add(doc.sourceFile);
  }
}

KnownFiles inputsOf(const CliOptions& options) {
  KnownFiles inputs;
  switch (options.command) {
    case Command::Pack:
      addImageFolder(inputs, options.input, options.tags);
      break;
    case Command::Slice:
      inputs.add(options.input);
      break;
    case Command::Export:
    case Command::Animate:
    case Command::Build:
      addDocument(inputs, options.input);
      break;
    case Command::None:
      break;
  }
  return inputs;
}

// The files the command would write, replace or remove, as far as they exist.
std::vector<std::string> outputsOf(const CliOptions& options) {
  std::vector<std::string> outputs;
  if (options.command == Command::Slice) {
    const std::filesystem::path dir(options.output);
    for (const std::string& name : frameFilesIn(dir, 0))
      outputs.push_back((dir / name).string());
    return outputs;
  }
  if (options.command == Command::Animate) return {options.output};
  // A multi-page atlas writes numbered pages and data files, and removes those past its count.
  const auto addNumbered = [&](const std::string& path) {
    for (const std::string& numbered : existingNumberedFiles({path, 0}))
      outputs.push_back(numbered);
  };
  // Scale variants write each of those with their suffix before its extension.
  std::vector<std::string> suffixes;
  for (const ScaleVariant& variant : options.variants)
    suffixes.push_back(variant.suffix);
  if (suffixes.empty()) suffixes.emplace_back();
  for (const std::string& suffix : suffixes) {
    const std::string sheet = suffixedPath(pagePath(options), suffix);
    if (options.multipack) {
      addNumbered(sheet);
    } else {
      outputs.push_back(sheet);
    }
    if (const std::string data = dataPath(options); !data.empty()) {
      outputs.push_back(suffixedPath(data, suffix));
      if (options.multipack) addNumbered(suffixedPath(data, suffix));
    }
  }
  return outputs;
}

}  // namespace

std::string outputOverInput(const CliOptions& options) {
  const KnownFiles inputs = inputsOf(options);
  for (const std::string& output : outputsOf(options)) {
    if (const auto input = inputs.find(output)) {
      return "the output " + output + " is the input " + *input + ": write it elsewhere";
    }
  }
  return {};
}

std::string outputsRefused(const CliOptions& options) {
  if (options.command != Command::Slice &&
      std::filesystem::path(options.output).filename().empty()) {
    return "-o must name a file, not a folder: " + options.output;
  }
  if (!dataPath(options).empty() && sameFile(dataPath(options), pagePath(options))) {
    return std::string(options.json.empty() ? "--data" : "--json") +
           " must name another file than the sheet";
  }
  return outputOverInput(options);
}

}  // namespace tessaly::cli
