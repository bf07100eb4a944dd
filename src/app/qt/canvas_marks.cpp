#include "app/qt/canvas_marks.h"

#include <QImage>
#include <QPainter>

#include "model/document.h"
#include "sheet/sheet_picture.h"

namespace tessaly {

namespace {

QColor colourOf(Colour colour, bool withAlpha) {
  return QColor(int(redOf(colour)), int(greenOf(colour)), int(blueOf(colour)),
                withAlpha ? int(alphaOf(colour)) : 255);
}

// The outline of a box of picture pixels (a negative side runs left or up from x, y), on the
// border pixels of its magnified rectangle.
void outlineBox(QPainter& painter, int x, int y, int width, int height, int zoom, QColor colour) {
  if (width < 0) {
    x += width;
    width = -width;
  }
  if (height < 0) {
    y += height;
    height = -height;
  }
  if (width == 0 || height == 0) return;
  painter.setPen(QPen(colour, 0));
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(QRect(x * zoom, y * zoom, width * zoom - 1, height * zoom - 1));
}

}  // namespace

void paintSheetMarks(QPainter& painter, const Document& doc, int zoom) {
  if (doc.showGrid != 0 && doc.frameW >= 1 && doc.frameH >= 1) {
    const QColor grid = colourOf(doc.gridColour, false);
    const int right = doc.sheetWidth * zoom;
    const int bottom = doc.sheetHeight * zoom;
    for (int r = 0; r <= doc.sheetHeight / doc.frameH; ++r)
      painter.fillRect(0, r * doc.frameH * zoom, right, 1, grid);
    for (int c = 0; c <= doc.sheetWidth / doc.frameW; ++c)
      painter.fillRect(c * doc.frameW * zoom, 0, 1, bottom, grid);
  }
  if (severalChosen(doc)) {
    const QColor wash = colourOf(kChosenFrameWash, true);
    for (const std::int32_t index : doc.selection.indices()) {
      if (!doc.namesFrame(index)) continue;
      const FrameEntry& frame = doc.frames[static_cast<std::size_t>(index)];
      painter.fillRect(frame.x * zoom, frame.y * zoom, doc.frameW * zoom, doc.frameH * zoom, wash);
    }
  }
  // The selected cell: a light outline with a dark one just inside it.
  const int x = doc.selectedCellX * zoom;
  const int y = doc.selectedCellY * zoom;
  const int w = doc.frameW * zoom;
  const int h = doc.frameH * zoom;
  if (w >= 1 && h >= 1) {
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(250, 250, 250, 120), 0));
    painter.drawRect(QRect(x, y, w - 1, h - 1));
    if (w > 2 && h > 2) {
      painter.setPen(QPen(QColor(0, 0, 0, 120), 0));
      painter.drawRect(QRect(x + 1, y + 1, w - 3, h - 3));
    }
  }
}

void paintPreviewMarks(QPainter& painter, const Document& doc, int zoom) {
  outlineBox(painter, doc.bboxX0, doc.bboxY0, doc.bboxX1, doc.bboxY1, zoom,
             QColor(120, 0, 120, 100));
  const Image* cross = doc.crossImage.get();
  if (!imageExists(cross)) return;
  const QImage marker(cross->pixels.data(), cross->width, cross->height, int(cross->rowBytes()),
                      cross->depth == 32 ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
  // The marker's middle on the middle of the centre pixel's block, at its own size.
  const int x = doc.centreX * zoom + zoom / 2 - cross->width / 2;
  const int y = doc.centreY * zoom + zoom / 2 - cross->height / 2;
  painter.setOpacity(250.0 / 255.0);
  painter.drawImage(QPoint(x, y), marker);
  painter.setOpacity(1.0);
}

}  // namespace tessaly
