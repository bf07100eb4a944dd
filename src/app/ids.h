// Numeric ids of the window's controls, menu items and status fields; commands and handlers are
// keyed by them.
#pragma once

namespace tessaly {

namespace control {
inline constexpr int kPanel = 0;
inline constexpr int kSheetX = 1;
inline constexpr int kSheetY = 2;
inline constexpr int kSheetAlpha = 3;
inline constexpr int kSheetWidth = 4;
inline constexpr int kSheetHeight = 5;
inline constexpr int kFramesPerLine = 6;
inline constexpr int kLineCount = 7;
inline constexpr int kFrameW = 8;
inline constexpr int kFrameH = 9;
inline constexpr int kSheetList = 10;
inline constexpr int kShowShadow = 11;
inline constexpr int kShadowX = 12;
inline constexpr int kShadowY = 13;
inline constexpr int kShadowAlpha = 14;
inline constexpr int kShadowSize = 17;
inline constexpr int kLoadShadow = 18;
inline constexpr int kSelfShadow = 19;
inline constexpr int kPreviewCanvas = 20;
inline constexpr int kNextFrame = 21;
inline constexpr int kPreviousFrame = 22;
inline constexpr int kCentreX = 23;
inline constexpr int kCentreY = 24;
inline constexpr int kCentreMode = 25;
inline constexpr int kBoxX0 = 26;
inline constexpr int kBoxY0 = 27;
inline constexpr int kBoxX1 = 28;
inline constexpr int kBoxY1 = 29;
inline constexpr int kPlay = 31;
inline constexpr int kPreviewStart = 32;
inline constexpr int kPreviewEnd = 33;
inline constexpr int kCurrentFrame = 34;
inline constexpr int kPreviewDelay = 35;
inline constexpr int kExportW = 36;
inline constexpr int kExportH = 37;
inline constexpr int kExportMode = 39;
inline constexpr int kScrollArea = 40;
inline constexpr int kSheetCanvas = 41;
// The drop-down of the animation the preview plays: the loop range or one of the tags.
inline constexpr int kAnimationChoice = 42;
}  // namespace control

namespace menu {
inline constexpr int kNew = 0;
inline constexpr int kOpenDocument = 1;
inline constexpr int kOpenSeries = 3;
inline constexpr int kOpenSpriteSheet = 4;
inline constexpr int kSaveDocument = 6;
inline constexpr int kExport = 8;
inline constexpr int kQuit = 10;
inline constexpr int kCut = 11;
inline constexpr int kCopy = 12;
inline constexpr int kPaste = 13;
inline constexpr int kDelete = 14;
inline constexpr int kMirrorFrame = 15;
inline constexpr int kMirrorSelected = 16;
inline constexpr int kShowGrid = 18;
inline constexpr int kAbout = 20;
inline constexpr int kUndo = 21;
inline constexpr int kRedo = 22;
inline constexpr int kSaveDocumentAs = 23;
inline constexpr int kZoomIn = 24;
inline constexpr int kZoomOut = 25;
inline constexpr int kActualSize = 26;
inline constexpr int kZoomToFit = 27;
inline constexpr int kExportAtlas = 28;
inline constexpr int kOpenFolder = 29;
inline constexpr int kExportAnimation = 30;
inline constexpr int kPasteBefore = 31;
inline constexpr int kTimeline = 32;
inline constexpr int kOnionSkin = 33;
inline constexpr int kSelectAll = 34;
// The documents of the "Recents Files" submenu, newest first.
inline constexpr int kRecentFirst = 100;
inline constexpr int kRecentCount = 8;
constexpr bool isRecentItem(int item) {
  return item >= kRecentFirst && item < kRecentFirst + kRecentCount;
}
}  // namespace menu

// Fields of the status bar, counted from the left from 0.
namespace status {
inline constexpr int kCurrentFrame = 1;
inline constexpr int kCell = 2;  // "column/line" of the cell clicked on the sheet view
inline constexpr int kNote = 3;  // what the program chose or refused for the layout
}  // namespace status

}  // namespace tessaly
