/*
 * Builds the About box text, with name, version, the release date formatted as day/month/year, the
 * libraries used and thanks, each line ended by a carriage return.
 */
#include "app/date_mask.h"
#include "app/dispatch.h"

namespace tessaly {

namespace {

constexpr CalendarDate kReleaseDate{16, 4, 2014};

}  // namespace

std::string aboutText() {
  return "Tessaly, the sprite sheet builder, made by the Tessaly developers.\r"
         "Version : 0.8.1\r"
         "Date : " +
         formatDate("%dd/%mm/%yyyy", kReleaseDate) +
         "\r"
         "Written in C++ with Qt, libpng, zlib and libjpeg.\r"
         "Thanks to everyone who drew sprites with it and told us what went wrong.";
}

}  // namespace tessaly
