// The Export Atlas dialog: the data format, the page and data files, the layout and every packing
// option, with a line that tells what the settings would write. That line is worked out on the
// preview thread as the settings change, so the dialog never waits for it.
#pragma once

#include <QDialog>
#include <QTimer>

#include "app/latest_wins.h"
#include "app/ui.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace tessaly {

class AtlasDialog : public QDialog {
  Q_OBJECT

 public:
  // previews runs preview for the settings shown; it outlives the dialog.
  AtlasDialog(QWidget* parent, const std::string& title, const AtlasSettings& current,
              Ui::AtlasPreview preview, LatestWins& previews);

  AtlasSettings settings() const;

 private:
  QLineEdit* fileLine(const QString& name, const std::string& path, const QString& pattern);
  QSpinBox* spin(const QString& name, int minimum, int maximum, int value);
  QCheckBox* check(const QString& name, const QString& text, bool checked);
  // The data file beside the page file, in the format's extension, until the user names another.
  void followPage();
  // A packed layout's own padding, unless the user chose another.
  void layoutChanged(int index);
  void imageChanged(int index);
  // Only the options of the layout and page image chosen can be changed.
  void enableOptions();
  // The scale variants typed, for a packed layout (none for the sheet, which is written at one
  // scale): an empty text and the list, or why the text cannot be used.
  std::string readVariants(std::vector<ScaleVariant>& variants) const;
  void settingsChanged();
  void showAnswer();

  AtlasSettings shown_;  // what the fields held when last read
  bool dataFollowsPage_ = true;
  Ui::AtlasPreview preview_;
  LatestWins& previews_;
  QTimer answers_;
  QComboBox* format_ = nullptr;
  QLineEdit* page_ = nullptr;
  QLineEdit* data_ = nullptr;
  QComboBox* layout_ = nullptr;
  QCheckBox* trim_ = nullptr;
  QCheckBox* dedupe_ = nullptr;
  QSpinBox* padding_ = nullptr;
  QSpinBox* extrude_ = nullptr;
  QCheckBox* powerOfTwo_ = nullptr;
  QSpinBox* maxPageSide_ = nullptr;
  QCheckBox* multipage_ = nullptr;
  QSpinBox* scale_ = nullptr;
  QComboBox* names_ = nullptr;
  QComboBox* image_ = nullptr;
  QSpinBox* pngLevel_ = nullptr;
  QCheckBox* indexed_ = nullptr;
  QSpinBox* webpQuality_ = nullptr;
  QCheckBox* premultiply_ = nullptr;
  QCheckBox* bleed_ = nullptr;
  QLineEdit* variants_ = nullptr;
  QLabel* answer_ = nullptr;
  QPushButton* ok_ = nullptr;
};

}  // namespace tessaly
