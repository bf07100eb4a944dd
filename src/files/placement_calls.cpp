#include "files/placement_calls.h"

#include <unistd.h>

#include <cstdio>

namespace tessaly {

PlacementCalls& placementCalls() {
  static PlacementCalls calls{::link, std::rename};
  return calls;
}

}  // namespace tessaly
