// Never losing work in the real window: Escape and the close box ask before unsaved work goes,
// Escape in a popup only closes it, Cancel at any requester of the open commands keeps the
// pictures, and undo works from the keyboard also while a spin has the focus.
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

#include "app/ids.h"
#include "app/qt/qt_requesters.h"
#include "files/image_io.h"
#include "started_window.h"
#include "support/test_support.h"
#include "window_test_helpers.h"

using tessaly::SaveChoice;
using tessaly::testing::menuItem;
using tessaly::testing::runApplicationLoop;
using tessaly::testing::StartedWindow;
using tessaly::testing::TempDir;
using tessaly::testing::writeCellSheet;
namespace control = tessaly::control;

namespace {

// Runs action once the next modal dialog shows.
void whenModalShown(const std::function<void(QWidget&)>& action) {
  // Polls every 10 ms for an active modal widget, up to 500 ticks (about 5 s). It is armed before
  // the call that shows the dialog, so the ticks are delivered by whatever event loop runs while
  // that call waits. The timer has no parent and deletes itself with deleteLater once it stops.
  auto* poll = new QTimer;
  // The counter lives on the heap so the copied, non-mutable lambda can still increment it from
  // one tick to the next.
  auto tries = std::make_shared<int>(0);
  QObject::connect(poll, &QTimer::timeout, [poll, tries, action] {
    QWidget* shown = QApplication::activeModalWidget();
    // While no modal is up, keep waiting until the 500th tick; after that, stop without running
    // the action.
    if (shown == nullptr && ++*tries < 500) return;
    poll->stop();
    poll->deleteLater();
    // On timeout the action never runs, and the caller's captured results keep their initial
    // values.
    if (shown != nullptr) action(*shown);
  });
  poll->start(10);
}

}  // namespace

class UnsavedWorkWindowTest : public QObject {
  Q_OBJECT

 private slots:
  // Each test gets a fresh StartedWindow, and cleanup destroys it, so answers, questions and the
  // quit flag never carry over between tests.
  void init() { started_ = std::make_unique<StartedWindow>(); }
  void cleanup() { started_.reset(); }

  // Escape is sent to the popup's view rather than to the window, and the empty questions show
  // that the window's own Escape handling never ran.
  void escapeInAnOpenDropDownListClosesOnlyTheList() {
    auto* list = started_->control<QComboBox>(control::kExportMode);
    list->showPopup();
    QTRY_VERIFY(list->view()->isVisible());
    QTest::keyClick(list->view(), Qt::Key_Escape);
    QTRY_VERIFY(!list->view()->isVisible());
    QVERIFY(!started_->program.shell.quitRequested);
    QVERIFY(started_->window.questions.empty());
  }

  void escapeFromAnyControlOfTheWindowAsksBeforeQuitting() {
    auto& window = started_->window;
    openSheet();
    // Deleting a frame (8 to 7) makes the document modified, so every Escape below must ask.
    QTest::keyClick(&window, Qt::Key_Delete);
    // A list, a drop-down, a check, a button, a spin and a canvas each take the focus in turn.
    // saveChoices is refilled with Cancel on every pass, and asked expects exactly one new
    // question per Escape; the id is printed on failure.
    const int ids[] = {control::kSheetList, control::kExportMode, control::kShowShadow,
                       control::kPlay,      control::kSheetX,     control::kSheetCanvas};
    std::size_t asked = 0;
    for (int id : ids) {
      QWidget* widget = window.control(id);
      QVERIFY(widget != nullptr);
      widget->setFocus();
      window.saveChoices = {SaveChoice::Cancel};
      QTest::keyClick(widget, Qt::Key_Escape);
      QVERIFY2(window.questions.size() == ++asked, std::to_string(id).c_str());
      QVERIFY(!started_->program.shell.quitRequested);
    }
  }

  // The keys must edit the requester's own name field, not run the window's Edit shortcuts. "abcd"
  // with Delete at 0 gives "bcd"; copying it all and pasting at the end gives "bcdbcd"; cutting
  // the first three gives "bcd".
  void editKeysInARequestersNameFieldEditTheName() {
    auto& window = started_->window;
    QString typed;
    whenModalShown([&typed](QWidget& shown) {
      auto* name = shown.findChild<QLineEdit*>("fileNameEdit");
      if (name == nullptr) return;
      name->setFocus();
      name->setText("abcd");
      name->setCursorPosition(0);
      QTest::keyClick(name, Qt::Key_Delete);  // "bcd"
      name->selectAll();
      QTest::keyClick(name, Qt::Key_C, Qt::ControlModifier);
      QTest::keyClick(name, Qt::Key_End);
      QTest::keyClick(name, Qt::Key_V, Qt::ControlModifier);  // "bcdbcd"
      name->setSelection(0, 3);
      QTest::keyClick(name, Qt::Key_X, Qt::ControlModifier);  // "bcd"
      typed = name->text();
      // Rejecting the dialog lets askFile return, so the comparison below can run.
      static_cast<QDialog&>(shown).reject();
    });
    tessaly::askFile(&window, tessaly::FileRequest::Save, "Export spritesheet", "", "*.*");
    QCOMPARE(typed, QString("bcd"));
    QVERIFY(window.messages.empty());  // no Edit command ran on the document
  }

  void escapeOnAModifiedDocumentAsksAndCancelKeepsTheProgramRunning() {
    auto& window = started_->window;
    openSheet();
    QTest::keyClick(&window, Qt::Key_Delete);
    QCOMPARE(window.windowTitle(), QString("Tessaly 0.8.1 - untitled *"));

    // With realQuestion set, the question is shown as a real box; it is answered here with Escape,
    // which must act as Cancel.
    window.realQuestion = true;
    QString asked;
    whenModalShown([&asked](QWidget& shown) {
      if (auto* box = qobject_cast<QMessageBox*>(&shown))
        asked = box->windowTitle() + ": " + box->text();
      QTest::keyClick(&shown, Qt::Key_Escape);
    });
    QTest::keyClick(&window, Qt::Key_Escape);
    QCOMPARE(asked, QString("Tessaly: Save the changes to untitled?"));
    QVERIFY(!started_->program.shell.quitRequested);
    // Cancel neither quits nor undoes anything: the deleted frame stays deleted.
    QCOMPARE(started_->doc.frameCount, 7);

    // The close box asks the same; Discard then quits with status 0.
    window.realQuestion = false;
    window.saveChoices = {SaveChoice::Cancel};
    window.close();
    QVERIFY(!started_->program.shell.quitRequested);
    window.saveChoices = {SaveChoice::Discard};
    // The close runs inside the application loop so that Discard has a loop to end;
    // runApplicationLoop returns that loop's exit status.
    const int status = runApplicationLoop([&window] { window.close(); });
    QCOMPARE(status, 0);
    QVERIFY(started_->program.shell.quitRequested);
    // The three questions are one from Escape and one from each close.
    QCOMPARE(window.questions.size(), std::size_t(3));
  }

  void cancelAtAnyRequesterOfTheOpenCommandsKeepsThePictures() {
    openSheet();
    const std::vector<std::uint8_t> sheetPixels = started_->program.sheetCanvas.rgb;
    const std::vector<std::uint8_t> previewPixels = started_->program.previewCanvas.rgb;
    struct Row {
      int menu;
      const char* item;
      std::deque<std::string> answers;  // the requester after the last answer is cancelled
    };
    // The answers feed the requesters in the order Width, Height, file. So {} cancels at Width,
    // {"32"} at Height and {"32", "16"} at the file requester; the other two open commands are
    // cancelled at their first requester.
    const Row rows[] = {
        {0, "Open SpriteSheet", {}},
        {0, "Open SpriteSheet", {"32"}},
        {0, "Open SpriteSheet", {"32", "16"}},
        {0, "Open serie of Images", {}},
        {0, "Open document", {}},
    };
    for (const Row& row : rows) {
      started_->window.answers = row.answers;
      menuItem(started_->window, row.menu, row.item)->trigger();
      // The frame count and both canvases are compared byte for byte, so a cancelled open must
      // leave the document and its pictures untouched.
      QCOMPARE(started_->doc.frameCount, 8);
      QVERIFY(started_->program.sheetCanvas.rgb == sheetPixels);
      QVERIFY(started_->program.previewCanvas.rgb == previewPixels);
    }
  }

  void deleteThenUndoAndRedoFromTheKeyboardWithASpinFocused() {
    auto& window = started_->window;
    openSheet();
    started_->doc.currentFrame = 2;
    // The frame pointers are kept so that undo can be shown to bring back the same image objects,
    // not just equal pixels.
    std::vector<const tessaly::Image*> frames;
    for (int i = 0; i < 8; ++i)
      frames.push_back(started_->doc.frameImage(i));
    const std::vector<std::uint8_t> sheetPixels = started_->program.sheetCanvas.rgb;

    auto* edit = started_->control<QSpinBox>(control::kSheetY)->findChild<QLineEdit*>();
    edit->setFocus();
    // The focus is waited for, because the keys must reach the spin's line edit to prove that the
    // shortcuts win over it.
    QTRY_VERIFY(edit->hasFocus());
    QTest::keyClick(edit, Qt::Key_Delete);
    QCOMPARE(started_->doc.frameCount, 7);
    QCOMPARE(menuItem(window, 1, "Undo")->text(), QString("Undo Delete frame\tCtrl+Z"));

    QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(started_->doc.frameCount, 8);
    for (int i = 0; i < 8; ++i)
      QCOMPARE(started_->doc.frameImage(i), frames[std::size_t(i)]);
    QVERIFY(started_->program.sheetCanvas.rgb == sheetPixels);
    // The title loses its " *" because undo returns the document to its unmodified state.
    QCOMPARE(window.windowTitle(), QString("Tessaly 0.8.1 - untitled"));

    // Ctrl+Y redoes (7), Ctrl+Z undoes (8), and Ctrl+Shift+Z redoes again (7). The spin's text
    // staying "0" shows that none of these keys went into the line edit.
    QTest::keyClick(edit, Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(started_->doc.frameCount, 7);
    QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(started_->doc.frameCount, 7);
    QCOMPARE(edit->text(), QString("0"));
  }

  void editedFramesSurviveSavingAndOpening() {
    auto& window = started_->window;
    TempDir saved;
    openSheet();
    started_->doc.currentFrame = 0;
    // Frame 0 is deleted, so the sheet's second cell becomes frame 0, with the red value 20
    // checked after reopening. Ctrl+M is then expected to leave it marked mirrored.
    QTest::keyClick(&window, Qt::Key_Delete);
    QTest::keyClick(&window, Qt::Key_M, Qt::ControlModifier);
    window.answers = {saved.file("edited.anf")};
    menuItem(window, 0, "Save document")->trigger();
    QCOMPARE(window.windowTitle(), QString("Tessaly 0.8.1 - edited.anf"));

    // New empties the document, so the counts below can only come from the saved file.
    menuItem(window, 0, "New")->trigger();
    QCOMPARE(started_->doc.frameCount, 0);
    window.answers = {saved.file("edited.anf")};
    menuItem(window, 0, "Open document")->trigger();
    QCOMPARE(started_->doc.frameCount, 7);
    const tessaly::Image* first = started_->doc.frameImage(0);
    QVERIFY(first != nullptr);
    QCOMPARE(tessaly::testing::pixelAt(*first, 0, 0), tessaly::packRGBA(20, 0, 0, 255));
    QVERIFY(started_->doc.frames[0].mirrored);
    QVERIFY(window.messages.empty());
  }

 private:
  void openSheet() {
    // The answers are Width 32, Height 16 and a freshly written sheet, which opens as 8 frames.
    started_->window.answers = {"32", "16", writeCellSheet(dir_)};
    menuItem(started_->window, 0, "Open SpriteSheet")->trigger();
    QCOMPARE(started_->doc.frameCount, 8);
  }

  // Unlike started_, this directory lives as long as the test object, so the sheets written by
  // every test share it.
  TempDir dir_;
  std::unique_ptr<StartedWindow> started_;
};

QTEST_MAIN(UnsavedWorkWindowTest)
#include "unsaved_work_window_test.moc"
