/*
 * A form for the atlas export settings whose OK button and preview line follow the fields as they
 * change. Every field's change signal leads to settingsChanged, which enables or greys options by
 * layout and image type, reads the form back into shown_ and checks the scale variants. It then
 * either shows their error or requests a preview from the shared LatestWins worker, and a timer
 * polls for the answer. The data file name follows the page file until the data file is typed in
 * or picked by hand.
 */
#include "app/qt/atlas_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <iterator>

#include "app/qt/qt_requesters.h"

namespace tessaly {

namespace {

// Polling every 30 ms keeps the preview line current without making the window wait for the
// worker.
constexpr int kAnswerPollMs = 30;

// The layouts in the order the list shows them, which is AtlasSettingsLayout's.
const char* const kLayoutLabels[] = {"Sheet as shown", "Grid", "MaxRects"};

}  // namespace

// dataFollowsPage_ starts true when the data file is empty or is exactly the name derived from the
// page file and format, so a data file named by hand is left alone.
AtlasDialog::AtlasDialog(QWidget* parent, const std::string& title, const AtlasSettings& current,
                         Ui::AtlasPreview preview, LatestWins& previews)
    : QDialog(parent),
      shown_(current),
      dataFollowsPage_(current.dataFile.empty() ||
                       current.dataFile == dataFileBeside(current.pageFile, current.format)),
      preview_(std::move(preview)),
      previews_(previews) {
  setWindowTitle(QString::fromStdString(title));
  auto* form = new QFormLayout;

  format_ = new QComboBox;
  format_->setObjectName("atlasFormat");
  for (const AtlasFormat format : kAtlasFormats)
    format_->addItem(QString::fromUtf8(atlasFormatLabel(format)));
  // settings() reads the choice back as kAtlasFormats[index].
  format_->setCurrentIndex(static_cast<int>(current.format));
  form->addRow("Format", format_);

  page_ = fileLine("atlasPage", current.pageFile, "PNG Files (*.png)|*.png");
  // fileLine returns the line edit; its parent is the row that also holds the browse button, and
  // that row is what the form lays out.
  form->addRow("Page file", page_->parentWidget());
  data_ = fileLine("atlasData", current.dataFile, "All Files (*)|*");
  form->addRow("Data file", data_->parentWidget());

  layout_ = new QComboBox;
  layout_->setObjectName("atlasLayout");
  for (const char* label : kLayoutLabels)
    layout_->addItem(label);
  layout_->setCurrentIndex(static_cast<int>(current.layout));
  form->addRow("Layout", layout_);

  trim_ = check("atlasTrim", "Trim transparent edges", current.trim);
  form->addRow(trim_);
  dedupe_ = check("atlasDedupe", "Store identical frames once", current.dedupe);
  form->addRow(dedupe_);
  padding_ = spin("atlasPadding", 0, kMaxAtlasSpacing, current.padding);
  form->addRow("Padding", padding_);
  extrude_ = spin("atlasExtrude", 0, kMaxAtlasSpacing, current.extrude);
  form->addRow("Extrude", extrude_);
  powerOfTwo_ = check("atlasPowerOfTwo", "Power-of-two page sides", current.powerOfTwo);
  form->addRow(powerOfTwo_);
  maxPageSide_ = spin("atlasMaxPageSide", 1, kMaxAtlasPageSide, current.maxPageSide);
  form->addRow("Largest page side", maxPageSide_);
  multipage_ = check("atlasMultipage", "Several pages when one is not enough", current.multipage);
  form->addRow(multipage_);
  scale_ = spin("atlasScale", 1, kMaxAtlasScale, current.scale);
  form->addRow("Pixel-art scale", scale_);
  variants_ = new QLineEdit(QString::fromStdString(scaleVariantsText(current.variants)));
  variants_->setObjectName("atlasVariants");
  variants_->setPlaceholderText("1:@2x,0.5:");
  variants_->setToolTip(
      "SCALE:SUFFIX pairs: an atlas of each scale from one packing, its files "
      "named with the suffix");
  form->addRow("Scale variants", variants_);
  names_ = new QComboBox;
  names_->setObjectName("atlasNames");
  names_->addItems({"frame_0000.png, frame_0001.png, ...", "The names of the source files"});
  names_->setCurrentIndex(current.names == AtlasFrameNames::Source ? 1 : 0);
  form->addRow("Frame names", names_);

  image_ = new QComboBox;
  image_->setObjectName("atlasImage");
  image_->addItems({"PNG", "WebP"});
  image_->setCurrentIndex(static_cast<int>(current.image));
  form->addRow("Page image", image_);
  pngLevel_ = spin("atlasPngLevel", 0, 9, current.pngLevel);
  form->addRow("PNG level (0 fastest, 9 smallest)", pngLevel_);
  indexed_ =
      check("atlasIndexed", "Indexed PNG when 256 colours or fewer", current.png == PngForm::Auto);
  form->addRow(indexed_);
  // Below 0: lossless, every pixel exact.
  webpQuality_ = spin("atlasWebpQuality", -1, kMaxWebpQuality, current.webpQuality.value_or(-1));
  // The lowest value, -1, reads "Lossless"; settings() stores a quality only when WebP is chosen
  // and the value is 0 or above.
  webpQuality_->setSpecialValueText("Lossless");
  form->addRow("WebP quality", webpQuality_);
  premultiply_ = check("atlasPremultiply", "Premultiplied alpha", current.premultiply);
  form->addRow(premultiply_);
  bleed_ = check("atlasBleed", "Bleed colour into transparent pixels", current.bleed);
  form->addRow(bleed_);

  answer_ = new QLabel;
  answer_->setObjectName("atlasPreview");
  answer_->setWordWrap(true);
  form->addRow(answer_);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  form->addRow(buttons);
  setLayout(form);

  // The format change may rename the data file before the preview request is made, so the request
  // uses the new name.
  connect(format_, &QComboBox::currentIndexChanged, this, [this] {
    followPage();
    settingsChanged();
  });
  // This is connected before the settingsChanged loop below, so Qt runs followPage first and the
  // preview sees the renamed data file.
  connect(page_, &QLineEdit::textChanged, this, &AtlasDialog::followPage);
  // textEdited is raised by typing and not by setText, so only a hand edit stops the data file
  // from following the page.
  connect(data_, &QLineEdit::textEdited, this, [this] { dataFollowsPage_ = false; });
  connect(layout_, &QComboBox::currentIndexChanged, this, &AtlasDialog::layoutChanged);
  connect(names_, &QComboBox::currentIndexChanged, this, &AtlasDialog::settingsChanged);
  connect(image_, &QComboBox::currentIndexChanged, this, &AtlasDialog::imageChanged);
  for (QLineEdit* line : {page_, data_, variants_})
    connect(line, &QLineEdit::textChanged, this, &AtlasDialog::settingsChanged);
  for (QCheckBox* box : {trim_, dedupe_, powerOfTwo_, multipage_, premultiply_, bleed_, indexed_})
    connect(box, &QCheckBox::toggled, this, &AtlasDialog::settingsChanged);
  for (QSpinBox* box : {padding_, extrude_, maxPageSide_, scale_, webpQuality_, pngLevel_})
    connect(box, &QSpinBox::valueChanged, this, &AtlasDialog::settingsChanged);
  // Kept so that OK is enabled only for a non-empty page file and accepted variants.
  ok_ = buttons->button(QDialogButtonBox::Ok);

  answers_.setInterval(kAnswerPollMs);
  connect(&answers_, &QTimer::timeout, this, &AtlasDialog::showAnswer);
  // The first call sets which options are enabled, the OK button and the first preview request.
  settingsChanged();
}

// A negative combo index, meaning nothing is chosen, falls back to 0.
AtlasSettings AtlasDialog::settings() const {
  AtlasSettings settings;
  settings.present = true;
  settings.format = kAtlasFormats[std::max(0, format_->currentIndex())];
  settings.pageFile = page_->text().trimmed().toStdString();
  settings.dataFile = data_->text().trimmed().toStdString();
  settings.layout = static_cast<AtlasSettingsLayout>(std::max(0, layout_->currentIndex()));
  settings.trim = trim_->isChecked();
  settings.dedupe = dedupe_->isChecked();
  settings.padding = padding_->value();
  settings.extrude = extrude_->value();
  settings.powerOfTwo = powerOfTwo_->isChecked();
  settings.maxPageSide = maxPageSide_->value();
  settings.multipage = multipage_->isChecked();
  settings.scale = scale_->value();
  settings.names = names_->currentIndex() == 1 ? AtlasFrameNames::Source : AtlasFrameNames::Frame;
  settings.image = static_cast<PageImage>(std::max(0, image_->currentIndex()));
  if (settings.image == PageImage::Webp && webpQuality_->value() >= 0) {
    settings.webpQuality = webpQuality_->value();
  }
  settings.pngLevel = pngLevel_->value();
  settings.png = indexed_->isChecked() ? PngForm::Auto : PngForm::Rgba;
  settings.premultiply = premultiply_->isChecked();
  // Bleed is dropped when alpha is premultiplied even if its box stays checked, matching the box
  // being greyed.
  settings.bleed = bleed_->isChecked() && !settings.premultiply;
  // Variants that fail to parse are cleared, so the settings do not carry a partly read list;
  // settingsChanged disables OK in that case.
  if (!readVariants(settings.variants).empty()) settings.variants.clear();
  return settings;
}

QLineEdit* AtlasDialog::fileLine(const QString& name, const std::string& path,
                                 const QString& pattern) {
  auto* row = new QWidget;
  auto* line = new QLineEdit(QString::fromStdString(path));
  line->setObjectName(name);
  line->setMinimumWidth(320);
  auto* browse = new QPushButton("...");
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(line);
  layout->addWidget(browse);
  // Picking a data file by hand ends its following of the page, as typing in it does.
  connect(browse, &QPushButton::clicked, this, [this, line, pattern] {
    const auto chosen = askFile(this, FileRequest::Save, windowTitle().toStdString(),
                                line->text().toStdString(), pattern.toStdString());
    // A cancelled request leaves the line as it was.
    if (!chosen) return;
    if (line == data_) dataFollowsPage_ = false;
    line->setText(QString::fromStdString(*chosen));
  });
  return line;
}

QSpinBox* AtlasDialog::spin(const QString& name, int minimum, int maximum, int value) {
  auto* box = new QSpinBox;
  box->setObjectName(name);
  box->setRange(minimum, maximum);
  box->setValue(value);
  return box;
}

QCheckBox* AtlasDialog::check(const QString& name, const QString& text, bool checked) {
  auto* box = new QCheckBox(text);
  box->setObjectName(name);
  box->setChecked(checked);
  return box;
}

void AtlasDialog::followPage() {
  if (!dataFollowsPage_) return;
  const AtlasFormat format = kAtlasFormats[std::max(0, format_->currentIndex())];
  // The blocker stops this setText from raising data_'s textChanged, so settingsChanged does not
  // run an extra time for the derived name.
  const QSignalBlocker quiet(data_);
  data_->setText(
      QString::fromStdString(dataFileBeside(page_->text().trimmed().toStdString(), format)));
}

void AtlasDialog::layoutChanged(int index) {
  const auto layout = static_cast<AtlasSettingsLayout>(index);
  // Padding follows the layout only while it still holds the default of the layout shown before: a
  // kept default becomes the new layout's default, while a value typed by hand stays.
  if (padding_->value() == defaultPadding(shown_.layout)) {
    padding_->setValue(defaultPadding(layout));
  }
  settingsChanged();
}

void AtlasDialog::imageChanged(int index) {
  // The page file takes the extension of its image.
  const auto image = static_cast<PageImage>(index);
  // For example, choosing WebP turns "atlas.PNG" into "atlas.webp"; a page file with another
  // ending is left as typed.
  const QString from = image == PageImage::Webp ? ".png" : ".webp";
  const QString to = image == PageImage::Webp ? ".webp" : ".png";
  QString page = page_->text().trimmed();
  if (page.endsWith(from, Qt::CaseInsensitive)) {
    page_->setText(page.left(page.size() - from.size()) + to);
  }
  settingsChanged();
}

void AtlasDialog::enableOptions() {
  const auto layout = static_cast<AtlasSettingsLayout>(layout_->currentIndex());
  // Sheet as shown is not packed, so padding, extrude, frame names and variants are enabled only
  // for Grid and MaxRects, and trim, dedupe and the page options only for MaxRects.
  const bool packed = layout != AtlasSettingsLayout::Sheet;
  const bool maxRects = layout == AtlasSettingsLayout::MaxRects;
  for (QWidget* option : std::initializer_list<QWidget*>{padding_, extrude_, names_, variants_})
    option->setEnabled(packed);
  // Variants give every atlas its scale.
  scale_->setEnabled(!packed || variants_->text().trimmed().isEmpty());
  for (QWidget* option :
       std::initializer_list<QWidget*>{trim_, dedupe_, powerOfTwo_, maxPageSide_, multipage_})
    option->setEnabled(maxRects);
  const bool webp = image_->currentIndex() == static_cast<int>(PageImage::Webp);
  webpQuality_->setEnabled(webp);
  pngLevel_->setEnabled(!webp);
  indexed_->setEnabled(!webp);
  // Premultiplied transparent pixels are black: there is nothing to bleed.
  bleed_->setEnabled(!premultiply_->isChecked());
}

std::string AtlasDialog::readVariants(std::vector<ScaleVariant>& variants) const {
  variants.clear();
  const std::string text = variants_->text().trimmed().toStdString();
  // Variants are ignored for the Sheet layout and for empty text: no variants and no error.
  if (layout_->currentIndex() == static_cast<int>(AtlasSettingsLayout::Sheet) || text.empty()) {
    return {};
  }
  // An empty return means the text was accepted.
  return parseScaleVariants(text, variants);
}

void AtlasDialog::settingsChanged() {
  enableOptions();
  // shown_ is updated here, so layoutChanged compares against the layout of the previous change.
  shown_ = settings();
  std::vector<ScaleVariant> variants;
  const std::string refused = readVariants(variants);
  ok_->setEnabled(!page_->text().trimmed().isEmpty() && refused.empty());
  // A refused variant list stops the polling and shows the error in place of a preview; no request
  // is made.
  if (!refused.empty()) {
    answers_.stop();
    answer_->setText(QString::fromStdString("Scale variants: " + refused));
    answer_->setEnabled(true);
    return;
  }
  // The request captures copies of the preview function and the settings, since it runs on the
  // worker thread; a newer request replaces it if it has not started.
  previews_.request([preview = preview_, settings = shown_] { return preview(settings); });
  answer_->setEnabled(false);  // greyed until the answer for these settings comes
  answers_.start();
}

void AtlasDialog::showAnswer() {
  // takeAnswer gives only the answer of the latest request, so a stale preview is not shown; the
  // timer stops once an answer arrives.
  if (const std::optional<std::string> answer = previews_.takeAnswer()) {
    answer_->setText(QString::fromStdString(*answer));
    answer_->setEnabled(true);
    answers_.stop();
  }
}

}  // namespace tessaly
