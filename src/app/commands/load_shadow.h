// The shadow tab's "Load" button: another image for the drop shadow.
#pragma once

namespace tessaly {

struct Program;

// Asks for an image and makes it the shadow source; a file that does not load leaves no shadow,
// silently. Cancelling changes nothing.
void loadShadowImage(Program& program);

}  // namespace tessaly
