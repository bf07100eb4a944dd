// Pattern strings of the file requesters, "label|filter|label|filter...", as Qt name filters.
#pragma once

#include <QStringList>
#include <string>

namespace tessaly {

// One name filter per label|filter pair: "Images Files |*.jpg;*.png;*.bmp" gives
// "Images Files (*.jpg *.png *.bmp)". A pair without a filter admits every file. A label that
// already ends in a bracketed list ("PNG Files (*.png)") has that list replaced by the filter's.
QStringList nameFiltersFromPattern(const std::string& pattern);

}  // namespace tessaly
