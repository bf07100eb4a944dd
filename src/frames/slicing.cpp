// PENDING: placeholder so the core links while this file is written.
#include "frames/slicing.h"
namespace tessaly {
void sliceSheet(Program&, const Image*) {}
void resliceSheet(Program&, const std::string&, const Image*) {}
}  // namespace tessaly
