// What the timeline strip asks of the program: the strip turns clicks, drags, keys, drops and its
// context menu into these, and the program does them as one undo step each.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/canvas_mouse.h"
#include "model/animation.h"

namespace tessaly {

struct TimelineAction {
  enum class Kind {
    Pick,          // frame, how: a click (Ctrl, Shift), or Left / Right (Shift)
    Move,          // place: the chosen frames go before frame place (a drag)
    Shift,         // step -1 or 1: the chosen frames move by one place (Alt+Left / Alt+Right)
    InsertFiles,   // place, paths: image files dropped on the strip
    EditDuration,  // frame: asks its duration (for every chosen frame when it is one of them)
    NewTag,        // a tag from the chosen frames, named by the user
    RenameTag,     // tag
    TagDirection,  // tag, direction
    TagRepeat,     // tag: asks how many times it plays
    DeleteTag,     // tag
  };
  Kind kind = Kind::Pick;
  std::int32_t frame = 0;
  SelectHow how = SelectHow::Only;
  std::int32_t place = 0;
  int step = 0;
  std::vector<std::string> paths{};
  std::string tag{};
  PlayDirection direction = PlayDirection::Forward;
};

}  // namespace tessaly
