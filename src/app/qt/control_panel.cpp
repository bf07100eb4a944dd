/*
 * Builds the left-hand tabbed control panel: four pages (Image, Shadow, Preview, Export), each
 * filled by its own builder function from the document's current values. PageBuilder places each
 * widget at a fixed pixel position on its page and records it in the shared ControlMap under its
 * control id. It also connects the widget's change signal so that a user change calls raise with
 * that id. Every page takes its starting values before its signals are connected, so building the
 * panel raises nothing.
 */
#include "app/qt/control_panel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <utility>

#include "app/animation_choice.h"
#include "app/ids.h"
#include "app/program.h"
#include "app/qt/value_spin.h"
#include "model/document.h"

namespace tessaly {

namespace {

// Width of the group boxes, the sheet list and the animation drop-down, measured from the left
// edge of a page.
constexpr int kGroupWidth = kPanelWidth - 14;
// Values of the kind argument of addValueSpin; any kind other than kSpinAlpha gets the general
// range.
constexpr int kSpinGeneral = 0;
constexpr int kSpinAlpha = 1;

// Places the controls of one tab page at their positions on the page.
class PageBuilder {
 public:
  // Holds raise by reference only while the page is built; each connection keeps its own copy (see
  // raiser), so the caller's function need not outlive buildControlPanel.
  PageBuilder(QWidget* page, ControlMap& controls, const std::function<void(int)>& raise)
      : page_(page), controls_(controls), raise_(raise) {}

  QWidget* page() const { return page_; }

  void groupBox(int y, int height, const char* title) {
    (new QGroupBox(title, page_))->setGeometry(0, y, kGroupWidth, height);
  }

  void label(int x, int y, int width, int height, const char* text) {
    (new QLabel(text, page_))->setGeometry(x, y, width, height);
  }

  // A short caption in the free space beside or below the controls it names, in a small grey
  // type, so every field says what it is without a tooltip and keeps its own size.
  void caption(int x, int y, int width, const char* text, Qt::Alignment alignment = Qt::AlignLeft) {
    // A 10-pixel type in a 14-pixel-high label, vertically centred, so a caption fits under a
    // 20-pixel spin or beside one.
    auto* label = new QLabel(text, page_);
    label->setObjectName("caption");
    QFont font = label->font();
    font.setPixelSize(10);
    label->setFont(font);
    label->setStyleSheet("color: #555555;");
    label->setAlignment(alignment | Qt::AlignVCenter);
    label->setGeometry(x, y, width, 14);
  }

  // kind 0 is the general range, kind 1 the alpha range.
  void addValueSpin(int id, int x, int y, const char* tooltip, int value, int kind, int width,
                    int height) {
    // The value is set before addSpin connects the spin, so the starting value does not raise the
    // control's id.
    QSpinBox* spin =
        newValueSpin(page_, kind == kSpinAlpha ? SpinRange::Alpha : SpinRange::General);
    spin->setGeometry(x, y, width, height);
    spin->setToolTip(tooltip);
    spin->setValue(value);
    addSpin(id, spin);
  }

  // The sheet size spins only show the size, which may reach 32767: without arrows, their whole
  // value fits their width.
  void showWholeValue(int id) {
    // Looks the spin up by id, so it must come after the addValueSpin for that same id.
    auto* spin = qobject_cast<QSpinBox*>(controls_[id]);
    spin->setButtonSymbols(QAbstractSpinBox::NoButtons);
    spin->setMaximum(kMaxImageSide);
  }

  // Connected after the caller has set the spin's value; every later change, typed or arrowed,
  // raises id.
  void addSpin(int id, QSpinBox* spin) {
    QObject::connect(spin, &QSpinBox::valueChanged, raiser(id));
    controls_[id] = spin;
  }

  void checkBox(int id, int x, int y, int width, int height, const char* text) {
    auto* box = new QCheckBox(text, page_);
    box->setGeometry(x, y, width, height);
    // clicked, unlike toggled, is emitted only on the user's activation, not when the program
    // calls setChecked, so updating the box from the document raises nothing.
    QObject::connect(box, &QCheckBox::clicked, raiser(id));
    controls_[id] = box;
  }

  void button(int id, int x, int y, int width, int height, const char* text, bool toggle) {
    auto* button = new QPushButton(text, page_);
    button->setGeometry(x, y, width, height);
    button->setCheckable(toggle);
    QObject::connect(button, &QPushButton::clicked, raiser(id));
    controls_[id] = button;
  }

  void dropDown(int id, int x, int y, int width, int height, const QStringList& items) {
    auto* list = new QComboBox(page_);
    list->setEditable(false);
    list->addItems(items);
    // The items are added before the connection exists, so the index changes while filling the
    // list raise nothing.
    list->setCurrentIndex(0);
    list->setGeometry(x, y, width, height);
    QObject::connect(list, &QComboBox::currentIndexChanged, raiser(id));
    controls_[id] = list;
  }

  void list(int id, int x, int y, int width, int height) {
    auto* list = new QListWidget(page_);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setGeometry(x, y, width, height);
    // Single selection, so a selection change names at most one sheet.
    QObject::connect(list, &QListWidget::itemSelectionChanged, raiser(id));
    controls_[id] = list;
  }

 private:
  // Copies the std::function into the lambda. The connection then stays valid after the builder
  // and its reference to raise are gone.
  std::function<void()> raiser(int id) const {
    return [raise = raise_, id] { raise(id); };
  }

  QWidget* page_;
  ControlMap& controls_;
  const std::function<void(int)>& raise_;
};

// Three groups sit one below another at y 5, 70 and 135, with the sheet list below them at y 245.
// Each spin is 50 by 20 pixels, placed with a 5-pixel gap.
void buildImageTab(PageBuilder& page, const Document& doc) {
  page.groupBox(5, 50, "Parameters");
  page.addValueSpin(control::kSheetX, 5, 25, "Position X of the spritesheet", doc.sheetX,
                    kSpinGeneral, 50, 20);
  page.addValueSpin(control::kSheetY, 60, 25, "Position Y of the spritesheet", doc.sheetY,
                    kSpinGeneral, 50, 20);
  page.addValueSpin(control::kSheetAlpha, 115, 25, "Alpha of the spritesheet", doc.sheetAlpha,
                    kSpinAlpha, 50, 20);
  page.caption(5, 56, 50, "x", Qt::AlignHCenter);
  page.caption(60, 56, 50, "y", Qt::AlignHCenter);
  page.caption(115, 56, 50, "alpha", Qt::AlignHCenter);
  page.groupBox(70, 50, "Size");
  page.label(5, 93, 15, 15, "W:");
  page.addValueSpin(control::kSheetWidth, 25, 90, "Width of spritesheet", doc.sheetWidth,
                    kSpinGeneral, 50, 20);
  page.label(80, 93, 15, 15, "H:");
  page.addValueSpin(control::kSheetHeight, 95, 90, "Height of spritesheet", doc.sheetHeight,
                    kSpinGeneral, 50, 20);
  // The sheet width and height spins get no arrows and the larger image-side maximum.
  page.showWholeValue(control::kSheetWidth);
  page.showWholeValue(control::kSheetHeight);
  page.groupBox(135, 80, "Frame");
  page.addValueSpin(control::kLineCount, 5, 155, "Number of Line", doc.lineCount, kSpinGeneral, 50,
                    20);
  page.addValueSpin(control::kFramesPerLine, 60, 155, "Number of frame (by Line)",
                    doc.framesPerLine, kSpinGeneral, 50, 20);
  page.addValueSpin(control::kFrameW, 5, 180, "Width of the frame", doc.frameW, kSpinGeneral, 50,
                    20);
  page.addValueSpin(control::kFrameH, 60, 180, "Height of the frame", doc.frameH, kSpinGeneral, 50,
                    20);
  page.caption(113, 158, 70, "lines, per line");
  page.caption(113, 183, 70, "frame w, h");
  page.label(0, 225, 70, 20, "SpriteSheet : ");
  page.list(control::kSheetList, 0, 245, kGroupWidth, 80);
}

// Shadow offset, alpha and size, with the Show Shadow box and the Load button that reads a shadow
// picture.
void buildShadowTab(PageBuilder& page, const Document& doc) {
  page.checkBox(control::kShowShadow, 5, 10, 100, 20, "Show Shadow");
  page.button(control::kLoadShadow, 115, 10, 40, 20, "Load", false);
  page.addValueSpin(control::kShadowX, 5, 35, "Position X of the Shadow", doc.shadowX, kSpinGeneral,
                    50, 20);
  page.addValueSpin(control::kShadowY, 65, 35, "Position Y of the Shadow", doc.shadowY,
                    kSpinGeneral, 50, 20);
  page.addValueSpin(control::kShadowAlpha, 5, 60, "Alpha of the Shadow", doc.shadowAlpha,
                    kSpinAlpha, 50, 20);
  page.addValueSpin(control::kShadowSize, 65, 60, "Size of the Shadow (%)", doc.shadowSize,
                    kSpinGeneral, 50, 20);
  page.caption(120, 38, 66, "offset x, y");
  page.caption(120, 63, 66, "alpha, size %");
  page.checkBox(control::kSelfShadow, 5, 85, 100, 20, "Self Shadow");
}

void buildPreviewTab(PageBuilder& page, const Document& doc) {
  page.button(control::kPreviousFrame, 5, 10, 20, 20, "<", false);
  page.button(control::kPlay, 27, 10, 50, 20, "Play", true);
  page.button(control::kNextFrame, 79, 10, 20, 20, ">", false);
  // The delay spin is made with its own range, then given its value, then its tooltip.
  QSpinBox* delay = newValueSpin(page.page(), SpinRange::Delay);
  // Like addValueSpin, but with the Delay range; the value is set before addSpin connects the
  // spin.
  delay->setGeometry(110, 10, 50, 20);
  delay->setValue(doc.previewDelay);
  delay->setToolTip("Preview Delay");
  page.addSpin(control::kPreviewDelay, delay);
  page.addValueSpin(control::kPreviewStart, 5, 35, "Start preview", doc.previewStart, kSpinGeneral,
                    50, 20);
  page.addValueSpin(control::kCurrentFrame, 57, 35, "Current Frame", doc.currentFrame, kSpinGeneral,
                    50, 20);
  page.addValueSpin(control::kPreviewEnd, 109, 35, "End preview", doc.previewEnd, kSpinGeneral, 50,
                    20);
  page.caption(160, 13, 26, "delay");
  page.caption(5, 56, 50, "start", Qt::AlignHCenter);
  page.caption(57, 56, 50, "frame", Qt::AlignHCenter);
  page.caption(109, 56, 50, "end", Qt::AlignHCenter);
  page.groupBox(85, 50, "Center");
  page.caption(82, 89, 50, "x", Qt::AlignHCenter);
  page.caption(134, 89, 50, "y", Qt::AlignHCenter);
  // The order of the items is their index, and that index is what the panel's handler reads.
  page.dropDown(control::kCentreMode, 5, 105, 75, 20, {"Offset", "Center Up", "Center collision"});
  page.addValueSpin(control::kCentreX, 82, 105, "Center X", doc.centreX, kSpinGeneral, 50, 20);
  page.addValueSpin(control::kCentreY, 134, 105, "Center Y", doc.centreY, kSpinGeneral, 50, 20);
  page.groupBox(140, 70, "Bouding Box");
  page.addValueSpin(control::kBoxX0, 5, 160, "Bounding box X (rectangle shape for collision)",
                    doc.bboxX0, kSpinGeneral, 50, 20);
  page.addValueSpin(control::kBoxY0, 60, 160, "Bounding box Y (rectangle shape for collision)",
                    doc.bboxY0, kSpinGeneral, 50, 20);
  page.addValueSpin(control::kBoxX1, 5, 185, "Bounding box X2 (rectangle shape for collision)",
                    doc.bboxX1, kSpinGeneral, 50, 20);
  page.addValueSpin(control::kBoxY1, 60, 185, "Bounding box Y2 (rectangle shape for collision)",
                    doc.bboxY1, kSpinGeneral, 50, 20);
  page.caption(113, 163, 70, "left, top");
  page.caption(113, 188, 70, "width, height");
  // Below the fixed controls: the animation played, the loop range above or one of the tags
  // (listed once the document has some).
  page.groupBox(215, 50, "Animation");
  // Starts with the single loop-range entry; tag entries can be added to this drop-down later.
  page.dropDown(control::kAnimationChoice, 5, 235, kGroupWidth - 10, 20, {kRangeEntry});
}

void buildExportTab(PageBuilder& page, const Document& doc) {
  page.addValueSpin(control::kExportW, 5, 10, "Width of the image exported", doc.exportW,
                    kSpinGeneral, 50, 20);
  page.addValueSpin(control::kExportH, 65, 10, "Heigth of the image exported", doc.exportH,
                    kSpinGeneral, 50, 20);
  // Six export modes; as with the centre mode, their order fixes the index each one has.
  page.dropDown(control::kExportMode, 5, 35, 100, 20,
                {"Nothing", "Crop the image", "Resize The image", "Scale x2 (pixel art)",
                 "Scale x3 (pixel art)", "Scale x4 (pixel art)"});
  page.caption(120, 13, 66, "width, height");
  page.caption(110, 38, 76, "export mode");
}

}  // namespace

QTabWidget* buildControlPanel(QWidget& client, int height, const Document& doc,
                              ControlMap& controls, const std::function<void(int)>& raise) {
  // Placed 2 pixels in from the client's corner and 4 pixels narrower than the panel column.
  auto* panel = new QTabWidget(&client);
  panel->setGeometry(2, 2, kPanelWidth - 4, height);
  // The four tab titles must fit in the narrow panel without scroll arrows.
  panel->tabBar()->setStyleSheet("QTabBar::tab { padding: 3px 2px; }");
  panel->setUsesScrollButtons(false);
  using TabBuilder = void (*)(PageBuilder&, const Document&);
  // The order of this array is the order of the tabs and so their tab indices.
  const std::pair<const char*, TabBuilder> tabs[] = {{"Image", buildImageTab},
                                                     {"Shadow", buildShadowTab},
                                                     {"Preview", buildPreviewTab},
                                                     {"Export", buildExportTab}};
  for (const auto& [title, buildTab] : tabs) {
    // Made without a parent; addTab reparents the page to the panel, which then owns it.
    auto* page = new QWidget;
    panel->addTab(page, title);
    PageBuilder builder(page, controls, raise);
    buildTab(builder, doc);
  }
  return panel;
}

}  // namespace tessaly
