// The drop shadow: the Load button and the size and offset rules of each place that draws it.
#pragma once

namespace tessaly {

struct Program;

// The command of the shadow tab's "Load" button.
void loadShadowImage(Program& program);

}  // namespace tessaly
