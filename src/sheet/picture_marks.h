// Whether a view's picture holds its marks (the grid and the selected cell of the sheet view, the
// collision box and the centre marker of the preview), or leaves them to be drawn over it apart,
// as a magnified view does at its own resolution.
#pragma once

namespace tessaly {

enum class PictureMarks { Drawn, Apart };

}  // namespace tessaly
