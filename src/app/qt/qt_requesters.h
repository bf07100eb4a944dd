// The file requesters and the message box, on Qt's own dialogs. None changes the working
// directory; each file requester gives nothing when cancelled.
#pragma once

#include <optional>
#include <string>

#include "app/ui.h"

class QWidget;

namespace tessaly {

// The pattern's first pair is shown first. A non-empty defaultFile gives the start directory and
// the proposed name. An open requester accepts a name that does not exist; a save requester asks
// nothing before replacing a file and adds no extension.
std::optional<std::string> askFile(QWidget* owner, FileRequest request, const std::string& title,
                                   const std::string& defaultFile, const std::string& pattern);

// A modal box with one OK button and no icon; a CR in text starts a new line. The text is shown
// as it is, never read as markup.
void showMessage(QWidget* owner, const std::string& title, const std::string& text);
// A modal question with the buttons Save, Discard and Cancel (the default); Escape and the close
// box answer Cancel.
SaveChoice askSaveChoice(QWidget* owner, const std::string& title, const std::string& text);

}  // namespace tessaly
