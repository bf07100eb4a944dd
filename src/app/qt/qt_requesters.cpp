/*
 * Wraps Qt's non-native file dialog and message boxes behind plain std::string calls. askFile sets
 * the dialog's modes from the FileRequest and installs the name filters built from the pattern. It
 * proposes a start directory and name from defaultFile, runs the dialog modally and turns the
 * selection into one path. The two message functions show plain text and map the button pressed to
 * a result.
 */
#include "app/qt/qt_requesters.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

#include "app/qt/pattern_string.h"
#include "files/path_text.h"

namespace tessaly {

namespace {

// Characters a proposed file name may not hold.
bool isUsableName(const QString& name) {
  // Any control character (code below 32) or any of the listed characters rejects the name, and so
  // does an empty name.
  for (const QChar c : name) {
    if (c.unicode() < 32 || QStringLiteral("\\/:*?\"<>|").contains(c)) return false;
  }
  return !name.isEmpty();
}

void proposeDefault(QFileDialog& dialog, const std::string& defaultFile) {
  if (defaultFile.empty()) return;
  const QString directory = QString::fromStdString(directoryPart(defaultFile));
  const QString name = QString::fromStdString(fileNamePart(defaultFile));
  if (!directory.isEmpty()) dialog.setDirectory(directory);
  // A name the dialog could not take is left out, but the directory above is still set.
  if (isUsableName(name)) dialog.selectFile(name);
}

// The directory of the selection with a separator, followed by the first chosen name.
std::string firstOfSelection(const QStringList& chosen) {
  // Only the first chosen file is returned; the separator is added only when the directory lacks
  // one, so a root directory does not get two.
  const QFileInfo first(chosen.front());
  QString directory = first.absolutePath();
  if (!directory.endsWith('/')) directory += '/';
  return (directory + first.fileName()).toStdString();
}

}  // namespace

std::optional<std::string> askFile(QWidget* owner, FileRequest request, const std::string& title,
                                   const std::string& defaultFile, const std::string& pattern) {
  QFileDialog dialog(owner, QString::fromStdString(title));
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  switch (request) {
    case FileRequest::Open:
      dialog.setAcceptMode(QFileDialog::AcceptOpen);
      // AnyFile rather than an existing-file mode, so a typed name that does not exist is still
      // returned.
      dialog.setFileMode(QFileDialog::AnyFile);
      break;
    case FileRequest::OpenFiles:
      dialog.setAcceptMode(QFileDialog::AcceptOpen);
      dialog.setFileMode(QFileDialog::ExistingFiles);
      break;
    case FileRequest::Save:
      dialog.setAcceptMode(QFileDialog::AcceptSave);
      dialog.setFileMode(QFileDialog::AnyFile);
      // The dialog returns an existing name without asking whether to replace it.
      dialog.setOption(QFileDialog::DontConfirmOverwrite);
      break;
    case FileRequest::Folder:
      dialog.setAcceptMode(QFileDialog::AcceptOpen);
      dialog.setFileMode(QFileDialog::Directory);
      dialog.setOption(QFileDialog::ShowDirsOnly);
      break;
  }
  const QStringList filters = nameFiltersFromPattern(pattern);
  if (!filters.isEmpty()) {
    dialog.setNameFilters(filters);
    dialog.selectNameFilter(filters.front());
  }
  proposeDefault(dialog, defaultFile);

  // Cancel, Escape and the close box all end exec with a result other than Accepted.
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  const QStringList chosen = dialog.selectedFiles();
  if (chosen.isEmpty()) return std::nullopt;
  if (request == FileRequest::OpenFiles) return firstOfSelection(chosen);
  if (request == FileRequest::Folder)
    return QDir(chosen.front()).absolutePath().toStdString() + '/';
  return chosen.front().toStdString();
}

SaveChoice askSaveChoice(QWidget* owner, const std::string& title, const std::string& text) {
  QMessageBox box(QMessageBox::Question, QString::fromStdString(title),
                  QString::fromStdString(text),
                  QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, owner);
  box.setTextFormat(Qt::PlainText);
  // Cancel is both the default and the escape button, so Enter or Escape alone never discards
  // anything.
  box.setDefaultButton(QMessageBox::Cancel);
  box.setEscapeButton(QMessageBox::Cancel);
  switch (box.exec()) {
    case QMessageBox::Save:
      return SaveChoice::Save;
    case QMessageBox::Discard:
      return SaveChoice::Discard;
    // Any other result, including a closed box, counts as Cancel.
    default:
      return SaveChoice::Cancel;
  }
}

void showMessage(QWidget* owner, const std::string& title, const std::string& text) {
  QString shown = QString::fromStdString(text);
  // CRLF pairs are replaced first and lone CRs second, so "a\r\nb" gives one line break, not two.
  shown.replace("\r\n", "\n");
  shown.replace('\r', '\n');
  QMessageBox box(QMessageBox::NoIcon, QString::fromStdString(title), shown, QMessageBox::Ok,
                  owner);
  // Plain text, so '<' and '&' in the message show as typed.
  box.setTextFormat(Qt::PlainText);
  box.exec();
}

}  // namespace tessaly
