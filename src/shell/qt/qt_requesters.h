// The file requesters and the message box, on Qt's own dialogs. None changes the working
// directory; each file requester returns "" when cancelled.
#pragma once

#include <string>

class QWidget;

namespace tessaly {

enum class FileRequest {
  Open,       // one file; a name that does not exist is accepted
  OpenFiles,  // several files; the first is returned
  Save,       // no question before replacing a file, no extension added
};

// patternPosition selects the pattern's pair shown first; -1 selects the first pair. A non-empty
// defaultFile gives the start directory and the proposed name.
std::string askFile(QWidget* owner, FileRequest request, const std::string& title,
                    const std::string& defaultFile, const std::string& pattern,
                    int patternPosition);

// A modal box with one OK button and no icon; a CR in text starts a new line. The text is shown
// as it is, never read as markup.
void showMessage(QWidget* owner, const std::string& title, const std::string& text);

}  // namespace tessaly
