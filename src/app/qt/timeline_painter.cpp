/*
 * Draws the timeline strip with QPainter from a TimelinePicture. It paints a background, then one
 * column per visible frame with its number, thumbnail and duration, then the tag bars over the
 * columns, and last the red insertion marker. All positions come from the timeline layout
 * functions for the picture's scroll offset, and the colours are fixed.
 */
#include "app/qt/timeline_painter.h"

#include <QImage>
#include <QPainter>

#include "app/timeline_layout.h"
#include "model/document.h"
#include "sheet/preview_animation.h"

namespace tessaly {

namespace {

const QColor kBackground(214, 214, 214);
const QColor kColumn(236, 236, 236);
const QColor kChosenColumn(168, 200, 240);
const QColor kThumbBackground(190, 190, 190);
const QColor kSeparator(170, 170, 170);
const QColor kCurrent(20, 60, 160);
const QColor kPlaying(230, 120, 0);
const QColor kTagBar(240, 196, 96);
const QColor kTagEdge(150, 110, 30);
const QColor kInsertion(200, 0, 0);

QRect qRect(const Rect& r) {
  return {r.x, r.y, r.width, r.height};
}

// Frame image as Qt sees it: its own RGBA (or RGB) bytes, not copied.
QImage wrapped(const Image& image) {
  // Depth 32 is read as RGBA and any other depth as 3-byte RGB; rowBytes gives the stride, so
  // padded rows are read as the image lays them out.
  const QImage::Format format = image.depth == 32 ? QImage::Format_RGBA8888 : QImage::Format_RGB888;
  // The QImage points into image.pixels, so it must not outlive the image; here each one lives
  // only for a single drawImage call.
  return QImage(image.pixels.data(), image.width, image.height, qsizetype(image.rowBytes()),
                format);
}

void paintThumbnail(QPainter& painter, const Image* image, const Rect& area) {
  // The grey box is painted even for a frame with no picture, so an empty frame still shows its
  // place.
  painter.fillRect(qRect(area), kThumbBackground);
  if (image == nullptr || !image->hasPicture()) return;
  // Without smooth transformation the painter samples the nearest pixel: pixel art stays sharp.
  painter.drawImage(qRect(thumbnailPlace(area, image->width, image->height)), wrapped(*image));
}

void paintColumn(QPainter& painter, const Document& doc, std::int32_t frame, int scroll) {
  const QRect column = qRect(frameColumnRect(frame, scroll));
  // Frames isActedOn reports get the blue column colour.
  painter.fillRect(column, isActedOn(doc, frame) ? kChosenColumn : kColumn);
  painter.setPen(kSeparator);
  // The right-edge line separates this column from the next.
  painter.drawLine(column.topRight(), column.bottomRight());
  painter.setPen(Qt::black);
  painter.drawText(qRect(frameNumberRect(frame, scroll)), Qt::AlignCenter, QString::number(frame));
  paintThumbnail(painter, doc.frameImage(frame), frameThumbRect(frame, scroll));
  painter.drawText(qRect(frameDurationRect(frame, scroll)), Qt::AlignCenter,
                   QString::number(tagFrameMs(doc, frame)) + " ms");
  if (frame == doc.currentFrame) {
    // While the preview plays, the current frame is the one it shows.
    painter.setPen(QPen(doc.playing == 1 ? kPlaying : kCurrent, 2));
    painter.setBrush(Qt::NoBrush);
    // Inset by one pixel so the 2-pixel outline stays inside the column and is not covered by the
    // next column's fill.
    painter.drawRect(column.adjusted(1, 1, -1, -1));
  }
}

void paintTag(QPainter& painter, const AnimationTag& tag, int scroll) {
  const QRect bar = qRect(tagBarRect(tag, scroll));
  painter.setPen(kTagEdge);
  painter.setBrush(kTagBar);
  // One pixel off the right and bottom so the outline falls within the bar's rectangle.
  painter.drawRect(bar.adjusted(0, 0, -1, -1));
  // A bar wider than the view keeps its name in sight at the view's left edge.
  const QRect text = bar.intersected(QRect(0, bar.y(), bar.right() + 1, bar.height()));
  painter.setPen(Qt::black);
  painter.drawText(text.adjusted(4, 0, -2, 0), Qt::AlignLeft | Qt::AlignVCenter,
                   QString::fromStdString(tag.name));
}

}  // namespace

void paintTimeline(QPainter& painter, const TimelinePicture& picture) {
  const Document& doc = picture.doc;
  // Only down to kContentHeight; the rows below are not painted here.
  painter.fillRect(QRect(0, 0, picture.width, timeline::kContentHeight), kBackground);
  const FrameRange shown = visibleFrames(doc.frameCount, picture.scroll, picture.width);
  for (std::int32_t frame = shown.first; frame < shown.end; ++frame)
    paintColumn(painter, doc, frame, picture.scroll);
  // Tags are painted after all the columns, so their bars lie over the columns they span.
  for (const AnimationTag& tag : tagsInRange(picture.tags, shown))
    paintTag(painter, tag, picture.scroll);
  if (picture.insertionPlace >= 0) {
    const int x = insertionMarkerX(picture.insertionPlace, picture.scroll);
    // Three pixels wide, centred on the marker's x, from the number row to the bottom of the
    // content.
    painter.fillRect(x - 1, timeline::kNumberTop, 3,
                     timeline::kContentHeight - timeline::kNumberTop, kInsertion);
  }
}

}  // namespace tessaly
