// The system calls that put saved files in place: a second name for an earlier file (a hard
// link) and renames. Saves make them through this table so that a test can make them fail the
// way some file systems do (FAT, exFAT and many network shares have no hard links; a rename may
// be refused part-way through a commit). The program itself never changes the table.
#pragma once

namespace tessaly {

struct PlacementCalls {
  int (*link)(const char* from, const char* to);
  int (*rename)(const char* from, const char* to);
};

// The calls in use: the system's own unless a test swapped them.
PlacementCalls& placementCalls();

}  // namespace tessaly
