/*
 * Maps each kind of panel widget onto one integer value and one selected text. It tries
 * qobject_cast against spin box, button, drop-down and list in turn, and acts on the first kind
 * that matches. Setters and item edits hold a QSignalBlocker for their whole body. The change
 * signals that the panel wires to control events therefore stay silent while the program itself
 * changes a control.
 */
#include "app/qt/control_values.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QListWidget>
#include <QSignalBlocker>
#include <QSpinBox>

namespace tessaly {

int valueOfControl(const QWidget& control) {
  if (const auto* spin = qobject_cast<const QSpinBox*>(&control)) return spin->value();
  // Check boxes and toggles land here; a button that was never checked reads 0.
  if (const auto* button = qobject_cast<const QAbstractButton*>(&control)) {
    return button->isChecked() ? 1 : 0;
  }
  if (const auto* list = qobject_cast<const QComboBox*>(&control)) return list->currentIndex();
  if (const auto* list = qobject_cast<const QListWidget*>(&control)) {
    const QList<QListWidgetItem*> selected = list->selectedItems();
    // Only the first selected item counts, and row() turns it into its index.
    return selected.isEmpty() ? -1 : list->row(selected.front());
  }
  return 0;
}

void showControlValue(QWidget& control, int value) {
  const QSignalBlocker blocker(&control);
  if (auto* spin = qobject_cast<QSpinBox*>(&control)) {
    spin->setValue(value);
  } else if (auto* button = qobject_cast<QAbstractButton*>(&control)) {
    // A button that cannot be checked is left as it is.
    if (button->isCheckable()) button->setChecked(value != 0);
  } else if (auto* list = qobject_cast<QComboBox*>(&control)) {
    // An out-of-range value becomes -1; e.g. 5 in a three-item drop-down leaves it with no current
    // item.
    list->setCurrentIndex(value >= 0 && value < list->count() ? value : -1);
  } else if (auto* list = qobject_cast<QListWidget*>(&control)) {
    // Cleared first so that an out-of-range value leaves no earlier selection behind.
    list->clearSelection();
    if (value >= 0 && value < list->count()) list->setCurrentRow(value);
  }
}

std::string selectedTextOf(const QWidget& control) {
  if (const auto* list = qobject_cast<const QComboBox*>(&control)) {
    // An index below 0 means nothing is selected, so the empty string is returned directly.
    return list->currentIndex() < 0 ? std::string() : list->currentText().toStdString();
  }
  if (const auto* list = qobject_cast<const QListWidget*>(&control)) {
    const QList<QListWidgetItem*> selected = list->selectedItems();
    return selected.isEmpty() ? std::string() : selected.front()->text().toStdString();
  }
  return {};
}

void addItemTo(QWidget& control, const std::string& text) {
  const QSignalBlocker blocker(&control);
  if (auto* list = qobject_cast<QComboBox*>(&control)) {
    list->addItem(QString::fromStdString(text));
  } else if (auto* list = qobject_cast<QListWidget*>(&control)) {
    list->addItem(QString::fromStdString(text));
  }
}

void clearItemsOf(QWidget& control) {
  const QSignalBlocker blocker(&control);
  if (auto* list = qobject_cast<QComboBox*>(&control)) {
    list->clear();
  } else if (auto* list = qobject_cast<QListWidget*>(&control)) {
    list->clear();
  }
}

}  // namespace tessaly
