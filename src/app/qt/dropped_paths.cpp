/*
 * Turns a drop's URLs into strings: local ones become native paths, others keep their full text,
 * and no URLs gives an empty list.
 */
#include "app/qt/dropped_paths.h"

#include <QMimeData>
#include <QUrl>

namespace tessaly {

std::vector<std::string> droppedPaths(const QMimeData* data) {
  std::vector<std::string> paths;
  if (data == nullptr || !data->hasUrls()) return paths;
  for (const QUrl& url : data->urls())
    paths.push_back((url.isLocalFile() ? url.toLocalFile() : url.toString()).toStdString());
  return paths;
}

}  // namespace tessaly
