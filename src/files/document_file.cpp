// PENDING: placeholder so the core links while this file is written.
#include "files/document_file.h"
namespace tessaly {
void saveDocument(Program&) {}
void openDocument(Program&) {}
}  // namespace tessaly
