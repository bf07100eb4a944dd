// New files put into a folder together. They are written first into a staging folder of the
// program's own inside it (named by temporaryName, so a run finding it after its owner was
// killed knows it); once all are written, a journal is synced into the staging folder and the
// files are moved in place of those of the same names, then the stale names are removed. A run
// that finds a dead owner's staging folder with a journal finishes that move; without one, the
// move never began and the folder is simply removed. So a killed command leaves the earlier files
// or, after the next run there, the new ones: never a mix.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace tessaly {

class StagedFolder {
 public:
  StagedFolder() = default;
  // Removes the staging folder and what it still holds.
  ~StagedFolder();
  StagedFolder(const StagedFolder&) = delete;
  StagedFolder& operator=(const StagedFolder&) = delete;

  // Makes the staging folder inside folder; false (errno set) when it cannot be made.
  bool begin(const std::string& folder);
  // The staging folder, where the new files are written under their final names.
  const std::string& path() const { return staging_; }
  // Syncs every staged file to the disk (they may be written without), then moves each into the
  // folder (a link there is replaced, never followed), removes the files named in stale (plain
  // names in the folder) and syncs the folder. Gives the path that could not be written, errno
  // set, or nothing when all is in place.
  std::optional<std::string> commit(const std::vector<std::string>& stale);

 private:
  std::string folder_;
  std::string staging_;
};

// Finishes the move of a staging folder whose owner was killed during its commit, and removes
// the staging folder. A staging folder without a journal, or one another user made, is only
// removed: the move is finished only for the folders this user could have made.
void finishStagedMove(const std::string& staging);

}  // namespace tessaly
