// PENDING: placeholder so the core links while this file is written.
#include "frames/open_image_series.h"
namespace tessaly {
void openImageSeries(Program&, bool, const std::string&) {}
}  // namespace tessaly
