// The modal text-input requester: a prompt, an edit field holding a default text, "OK" and
// "Cancel".
#pragma once

#include <QDialog>
#include <optional>
#include <string>

class QLineEdit;

namespace tessaly {

class TextRequester : public QDialog {
 public:
  TextRequester(QWidget* owner, const QString& title, const QString& prompt,
                const QString& defaultText);

  QString text() const;

 private:
  QLineEdit* edit_;
};

// Shows the requester centred on the screen; the text typed on Enter or "OK", nothing on
// "Cancel", Escape or the close box. The default text starts selected with the caret after it, so
// typing replaces it and Enter alone accepts it.
std::optional<std::string> askText(QWidget* owner, const std::string& title,
                                   const std::string& prompt, const std::string& defaultText);

}  // namespace tessaly
