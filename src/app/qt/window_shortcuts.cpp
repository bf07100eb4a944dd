#include "app/qt/window_shortcuts.h"

#include <QKeyEvent>
#include <QShortcut>
#include <QWidget>
#include <array>

#include "app/ids.h"

namespace tessaly {

namespace {

struct ShortcutKey {
  QKeyCombination key;
  int item;
  // Whether the key wins over a focused text field too; Select All leaves Ctrl+A to a spin,
  // which selects its own text with it.
  bool overFields = true;
};

const std::array<ShortcutKey, 23> kShortcutKeys = {{
    {Qt::CTRL | Qt::Key_N, menu::kNew},
    {Qt::CTRL | Qt::Key_O, menu::kOpenDocument},
    {Qt::CTRL | Qt::Key_S, menu::kSaveDocument},
    {Qt::CTRL | Qt::SHIFT | Qt::Key_S, menu::kSaveDocumentAs},
    {Qt::CTRL | Qt::Key_E, menu::kExport},
    {Qt::CTRL | Qt::SHIFT | Qt::Key_E, menu::kExportAtlas},
    {Qt::CTRL | Qt::Key_I, menu::kOpenSeries},
    {Qt::CTRL | Qt::Key_X, menu::kCut},
    {Qt::CTRL | Qt::Key_C, menu::kCopy},
    {Qt::CTRL | Qt::Key_V, menu::kPaste},
    {QKeyCombination(Qt::Key_Delete), menu::kDelete},
    {Qt::CTRL | Qt::Key_M, menu::kMirrorFrame},
    {Qt::CTRL | Qt::Key_G, menu::kShowGrid},
    {Qt::CTRL | Qt::Key_Equal, menu::kZoomIn},
    {Qt::CTRL | Qt::Key_Plus, menu::kZoomIn},
    {Qt::CTRL | Qt::Key_Minus, menu::kZoomOut},
    {Qt::CTRL | Qt::Key_0, menu::kActualSize},
    {Qt::CTRL | Qt::Key_Z, menu::kUndo},
    {Qt::CTRL | Qt::SHIFT | Qt::Key_Z, menu::kRedo},
    {Qt::CTRL | Qt::Key_Y, menu::kRedo},
    {Qt::CTRL | Qt::SHIFT | Qt::Key_V, menu::kPasteBefore},
    {Qt::CTRL | Qt::Key_T, menu::kTimeline},
    {Qt::CTRL | Qt::Key_A, menu::kSelectAll, false},
}};

bool winsOverFields(const QKeyEvent& event) {
  const QKeyCombination pressed(event.modifiers() & ~Qt::KeypadModifier, Qt::Key(event.key()));
  for (const ShortcutKey& shortcut : kShortcutKeys) {
    if (shortcut.key == pressed) return shortcut.overFields;
  }
  return false;
}

}  // namespace

void registerShortcuts(QWidget& window, const std::function<void(int)>& onItem) {
  for (const ShortcutKey& shortcut : kShortcutKeys) {
    auto* key = new QShortcut(QKeySequence(shortcut.key), &window);
    key->setContext(Qt::WindowShortcut);
    const int item = shortcut.item;
    QObject::connect(key, &QShortcut::activated, [onItem, item] { onItem(item); });
  }
}

bool ShortcutPrecedence::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::ShortcutOverride || !watched->isWidgetType()) return false;
  // Only widgets of the main window itself: a dialog or popup keeps its own keys.
  if (static_cast<QWidget*>(watched)->window() != &window_) return false;
  if (!winsOverFields(*static_cast<QKeyEvent*>(event))) return false;
  event->ignore();  // the override is refused; the shortcut map then runs the shortcut
  return true;
}

}  // namespace tessaly
