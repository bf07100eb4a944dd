// Saving without ever destroying the previous file: the new content goes to a temporary file in
// the target's directory (an unnamed one where the file system offers it, else an exclusive
// random name), which is pushed to the disk and put in place of the target only when it is
// complete; the directory is synced after. A failed or abandoned save removes the temporary file
// and leaves the target as it was.
#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace tessaly {

// What a save does with a symbolic link at its target: write through it to the file it names
// (an output the user named), or replace the link itself (a file inside a folder the program
// fills, where a planted link must not steer the write elsewhere).
enum class LinkRule { Follow, Replace };

class ReplacementFile {
 public:
  ReplacementFile() = default;
  // Abandons a save that was not committed.
  ~ReplacementFile();
  ReplacementFile(const ReplacementFile&) = delete;
  ReplacementFile& operator=(const ReplacementFile&) = delete;

  // Creates the temporary file beside path. False when path cannot be saved to: an empty path, a
  // missing directory, something that is not a regular file (a directory, a device), or an
  // existing file that may not be written. A replaced file's permission bits are kept.
  bool begin(const std::string& path, LinkRule links = LinkRule::Follow);
  // The temporary file, open for writing; null when no save is in progress.
  std::FILE* stream() const { return stream_; }
  // Flushes and syncs the new content: complete, but not yet in place.
  bool finish();
  // Finishes and puts the new file in place of the target. False when any step fails; the
  // temporary file is then removed and the target is untouched.
  bool commit();
  // Drops the temporary file.
  void abandon();

  // The file the save replaces (a followed link resolved).
  const std::string& targetPath() const { return targetPath_; }
  // Why the last step failed, as the system says it ("No space left on device"); empty when
  // nothing failed.
  const std::string& failure() const { return failure_; }
  // After commitTogether failed: where this target's earlier content is kept when it could not
  // be put back (the target then holds the new content, or is missing when the new content was
  // never placed); empty when the target is as it was.
  const std::string& earlierKeptAs() const { return earlierKeptAs_; }

  // Puts several finished saves in place together: all of them, or (false) none, each target
  // then keeping its earlier content. Until every new file is in place, each target that exists
  // keeps its earlier content under a second name: a hard link, or where the file system has
  // none, the file itself renamed aside. Should giving it back fail too, earlierKeptAs() names
  // where it is. Once all are in place, the files named in stale (an earlier run's files that
  // the new ones make obsolete) are removed.
  static bool commitTogether(const std::vector<ReplacementFile*>& files,
                             const std::vector<std::string>& stale = {});

 private:
  // How a target's earlier content is kept during commitTogether.
  enum class Earlier { None, Linked, Aside };
  struct Placement {
    ReplacementFile* file = nullptr;
    Earlier earlier = Earlier::None;
    std::string kept;    // the earlier content's second name
    bool moved = false;  // the target no longer holds its earlier content
  };
  static Placement keepEarlier(ReplacementFile& file);
  static bool placeKeepingEarlier(Placement& placement);
  static void giveBackEarlier(Placement& placement);

  bool fail();
  // Gives the new content a name of its own beside the target (the unnamed file is linked).
  bool nameTemporary();
  bool placeNamed();

  std::FILE* stream_ = nullptr;
  bool finished_ = false;
  bool unnamed_ = false;
  std::string temporaryPath_;
  std::string targetPath_;
  std::string directory_;
  std::string failure_;
  std::string earlierKeptAs_;
};

// Saves in place of path what write puts in the temporary file's stream, as one ReplacementFile:
// all of it or nothing. False when a step fails, with the system's reason in failure when given
// (empty when the system gave none).
bool saveReplacing(const std::string& path, const std::function<bool(std::FILE*)>& write,
                   std::string* failure = nullptr);

}  // namespace tessaly
