/*
 * Builds a small fixed-size modal dialog by hand: a prompt label, a line edit, and OK and Cancel
 * buttons at fixed positions, centred on a screen. askText runs it on the stack and reads the
 * edit's text only after an accepted exec.
 */
#include "app/qt/text_requester.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

namespace tessaly {

TextRequester::TextRequester(QWidget* owner, const QString& title, const QString& prompt,
                             const QString& defaultText)
    : QDialog(owner), edit_(new QLineEdit(defaultText, this)) {
  setWindowTitle(title);
  setFixedSize(300, 130);
  auto* label = new QLabel(prompt, this);
  label->setGeometry(10, 10, 280, 22);
  edit_->setGeometry(10, 32, 275, 21);
  edit_->selectAll();  // leaves the caret after the text
  auto* ok = new QPushButton("OK", this);
  ok->setGeometry(110, 67, 80, 25);
  // As the default button, OK is what Enter presses from the edit field.
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  // Beside OK, so a question can be left without an answer (as Escape does).
  auto* cancel = new QPushButton("Cancel", this);
  cancel->setGeometry(200, 67, 80, 25);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  edit_->setFocus();

  // Uses the owner's screen when there is an owner, else the primary one; with no screen at all
  // the dialog keeps Qt's own placement.
  const QScreen* screen = owner != nullptr ? owner->screen() : QGuiApplication::primaryScreen();
  // Relies on the fixed size set above: rect() is already 300 by 130, so subtracting its centre
  // places the dialog's middle on the screen's.
  if (screen != nullptr) move(screen->availableGeometry().center() - rect().center());
}

QString TextRequester::text() const {
  return edit_->text();
}

std::optional<std::string> askText(QWidget* owner, const std::string& title,
                                   const std::string& prompt, const std::string& defaultText) {
  TextRequester requester(owner, QString::fromStdString(title), QString::fromStdString(prompt),
                          QString::fromStdString(defaultText));
  if (requester.exec() != QDialog::Accepted) return std::nullopt;
  return requester.text().toStdString();
}

}  // namespace tessaly
