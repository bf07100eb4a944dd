// The real requesters: pattern strings, the text requester, the file requesters and the
// message box, answered by acting on the dialog once it is shown.
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

#include "app/qt/pattern_string.h"
#include "app/qt/qt_requesters.h"
#include "app/qt/text_requester.h"

using tessaly::askFile;
using tessaly::askText;
using tessaly::FileRequest;

namespace {

// Acts on the next modal dialog of type Dialog once it is shown. A dialog the action leaves
// open, or one of another type, is closed so that the test goes on and fails on its result.
template <typename Dialog>
void whenShown(std::function<void(Dialog&)> action) {
  // The timer has no parent and removes itself with deleteLater once it stops. It has to be
  // started before the blocking requester call, because the modal dialog's own event loop is what
  // delivers its timeouts.
  auto* poll = new QTimer;
  // The count sits behind a shared_ptr so that every copy of the lambda sees the same tries. At
  // 500 tries of 10 ms each, a dialog has about five seconds to appear.
  auto tries = std::make_shared<int>(0);
  QObject::connect(poll, &QTimer::timeout, [poll, tries, action] {
    QWidget* shown = QApplication::activeModalWidget();
    // While no modal widget is up, each tick just returns and waits for the next. On the 500th
    // empty tick the timer stops anyway and runs no action, so a requester that never shows does
    // not keep the poll alive.
    if (shown == nullptr && ++*tries < 500) return;
    poll->stop();
    poll->deleteLater();
    // qobject_cast gives null for a modal widget of another type, so the action runs only on the
    // dialog type asked for.
    if (auto* dialog = qobject_cast<Dialog*>(shown)) action(*dialog);
    // Closing whatever is still visible makes the blocking requester return, so the test reaches
    // its comparisons.
    if (shown != nullptr && shown->isVisible()) shown->close();
  });
  poll->start(10);
}

// What the user types into the dialog's file name field.
void typeFileName(QFileDialog& dialog, const QString& text) {
  // Sets the text of the dialog's child line edit named fileNameEdit, so that accepting the dialog
  // takes that name as if it had been typed.
  dialog.findChild<QLineEdit*>("fileNameEdit")->setText(text);
}

void touch(const QString& path) {
  // Opening for writing creates an empty file at path, and the QFile closes it when it leaves
  // scope.
  QFile file(path);
  // Inside this void helper, a failing QVERIFY returns from the helper only; the calling test goes
  // on.
  QVERIFY(file.open(QIODevice::WriteOnly));
}

}  // namespace

class RequestersTest : public QObject {
  Q_OBJECT

 private slots:
  // Each row pairs a pattern string, whose labels and masks alternate around '|', with the name
  // filters expected from it. For example, "Images Files |*.jpg;*.png;*.bmp" is expected to give
  // one filter: the label without its trailing space, and the masks with ';' turned into spaces.
  void patternStringsBecomeNameFilters_data() {
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QStringList>("filters");
    QTest::newRow("three extensions")
        << "Images Files |*.jpg;*.png;*.bmp" << QStringList{"Images Files (*.jpg *.png *.bmp)"};
    QTest::newRow("label is the list") << " (*.anf)|*.anf" << QStringList{"(*.anf)"};
    QTest::newRow("label with its list")
        << "PNG Files (*.png)|*.png" << QStringList{"PNG Files (*.png)"};
    // A lone mask with no '|' is expected to serve as its own label, with the all-files mask
    // "(*)".
    QTest::newRow("no filter admits all") << "*.*" << QStringList{"*.* (*)"};
    QTest::newRow("two pairs") << "Images |*.png|All |*.*"
                               << QStringList{"Images (*.png)", "All (*.*)"};
    // An empty pattern is expected to give no filters at all.
    QTest::newRow("empty") << "" << QStringList{};
  }

  void patternStringsBecomeNameFilters() {
    QFETCH(QString, pattern);
    QFETCH(QStringList, filters);
    QCOMPARE(tessaly::nameFiltersFromPattern(pattern.toStdString()), filters);
  }

  void textRequesterIsBuiltAsAsked() {
    // Built but never shown, so the size and child geometry are checked as laid out at
    // construction: the prompt above the edit, and the two buttons along the bottom right of a 300
    // x 130 dialog.
    tessaly::TextRequester requester(nullptr, "Width", "Width of a frame ?", "64");
    QCOMPARE(requester.size(), QSize(300, 130));
    QCOMPARE(requester.windowTitle(), QString("Width"));
    auto* label = requester.findChild<QLabel*>();
    auto* edit = requester.findChild<QLineEdit*>();
    QPushButton* ok = nullptr;
    QPushButton* cancel = nullptr;
    // Any button whose text is not "OK" is taken as cancel; the next check needs both of them
    // found.
    for (auto* button : requester.findChildren<QPushButton*>())
      (button->text() == "OK" ? ok : cancel) = button;
    QVERIFY(ok != nullptr && cancel != nullptr);
    QCOMPARE(label->text(), QString("Width of a frame ?"));
    QCOMPARE(label->geometry(), QRect(10, 10, 280, 22));
    QCOMPARE(edit->geometry(), QRect(10, 32, 275, 21));
    QCOMPARE(edit->text(), QString("64"));
    // The cursor stands after the two characters of the default "64", that is, at its end.
    QCOMPARE(edit->cursorPosition(), 2);
    QCOMPARE(ok->text(), QString("OK"));
    QCOMPARE(ok->geometry(), QRect(110, 67, 80, 25));
    QVERIFY(ok->isDefault());
    QCOMPARE(cancel->text(), QString("Cancel"));
    QCOMPARE(cancel->geometry(), QRect(200, 67, 80, 25));
    // Clicking Cancel rejects the dialog even though it was never run, so result() reads Rejected.
    QTest::mouseClick(cancel, Qt::LeftButton);
    QCOMPARE(requester.result(), int(QDialog::Rejected));
  }

  void textRequesterAnswers_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("key");
    // isNull tells a cancelled requester apart from an empty answer.
    QTest::addColumn<QString>("answer");  // null: cancelled
    QTest::newRow("Enter keeps the default") << "" << int(Qt::Key_Return) << "64";
    QTest::newRow("typing replaces the default") << "32" << int(Qt::Key_Enter) << "32";
    QTest::newRow("Escape cancels") << "" << int(Qt::Key_Escape) << QString();
    QTest::newRow("Escape cancels typing") << "32" << int(Qt::Key_Escape) << QString();
    // Key 0 means closing the window instead of pressing a key.
    QTest::newRow("close box cancels") << "" << 0 << QString();
  }

  void textRequesterAnswers() {
    QFETCH(QString, typed);
    QFETCH(int, key);
    QFETCH(QString, answer);
    // The row's data is captured by value into the action. With typed empty, the default "64" is
    // left in the edit.
    whenShown<QDialog>([typed, key](QDialog& dialog) {
      auto* edit = dialog.findChild<QLineEdit*>();
      QTest::keyClicks(edit, typed);
      if (key == 0) {
        dialog.close();
      } else {
        QTest::keyClick(edit, Qt::Key(key));
      }
    });
    // askText blocks in the dialog's event loop until the scripted action, or the fallback close
    // in whenShown, ends it.
    const std::optional<std::string> given = askText(nullptr, "Width", "Width of a frame ?", "64");
    // A cancel must give nullopt rather than an empty string, so has_value is compared against
    // whether a non-null answer was expected.
    QCOMPARE(given.has_value(), !answer.isNull());
    if (given) QCOMPARE(QString::fromStdString(*given), answer);
  }

  void openRequesterReturnsThePathAndKeepsTheWorkingDirectory() {
    QTemporaryDir elsewhere;
    QVERIFY(elsewhere.isValid());
    const QString sheet = elsewhere.filePath("sheet.png");
    touch(sheet);
    // Kept so the test can check that choosing a file in another directory leaves the process's
    // current directory as it was.
    const QString workingDirectory = QDir::currentPath();

    QStringList filtersShown;
    // Capturing by reference is fine here, because askFile does not return until the action has
    // run.
    whenShown<QFileDialog>([&](QFileDialog& dialog) {
      filtersShown = dialog.nameFilters();
      // Moving the dialog to the temporary directory makes its directory differ from the working
      // one before the full path is typed.
      dialog.setDirectory(elsewhere.path());
      typeFileName(dialog, sheet);
      static_cast<QDialog&>(dialog).accept();
    });
    const std::string chosen =
        askFile(nullptr, FileRequest::Open, "Open", "", "Images Files |*.jpg;*.png;*.bmp")
            .value_or("");
    QCOMPARE(QString::fromStdString(chosen), sheet);
    QCOMPARE(filtersShown, QStringList{"Images Files (*.jpg *.png *.bmp)"});
    QCOMPARE(QDir::currentPath(), workingDirectory);
  }

  void saveRequesterNeitherAsksNorAddsAnExtension() {
    QTemporaryDir elsewhere;
    QVERIFY(elsewhere.isValid());
    const QString existing = elsewhere.filePath("settings");
    touch(existing);
    // Starts true so that the check below fails if the action never ran.
    bool asksBeforeReplacing = true;
    whenShown<QFileDialog>([&](QFileDialog& dialog) {
      // DontConfirmOverwrite set means the dialog does not ask before replacing the existing file
      // typed below.
      asksBeforeReplacing = !dialog.testOption(QFileDialog::DontConfirmOverwrite);
      typeFileName(dialog, existing);
      static_cast<QDialog&>(dialog).accept();
    });
    const std::string chosen =
        askFile(nullptr, FileRequest::Save, "Save Document", "", " (*.anf)|*.anf").value_or("");
    // The returned path is exactly the existing file, with nothing added from the "*.anf" mask.
    QCOMPARE(QString::fromStdString(chosen), existing);
    QVERIFY(!asksBeforeReplacing);
  }

  void severalFilesGiveTheDirectoryAndTheFirstName() {
    QTemporaryDir series;
    QVERIFY(series.isValid());
    // The files are created out of name order, so the result shows the first name typed rather
    // than the first one sorted.
    for (const char* name : {"b.png", "a.png", "c.png"})
      touch(series.filePath(name));
    whenShown<QFileDialog>([&](QFileDialog& dialog) {
      dialog.setDirectory(series.path());
      // Several names go into the name field at once, each quoted and separated by spaces.
      typeFileName(dialog, "\"b.png\" \"a.png\" \"c.png\"");
      static_cast<QDialog&>(dialog).accept();
    });
    const std::string chosen =
        askFile(nullptr, FileRequest::OpenFiles, "Open", "", "*.*").value_or("");
    // OpenFiles gives back one path: the directory joined with the first name chosen, here b.png.
    QCOMPARE(QString::fromStdString(chosen), series.path() + "/b.png");
  }

  void cancelledFileRequesterGivesNothing() {
    whenShown<QFileDialog>([](QFileDialog& dialog) { dialog.reject(); });
    QVERIFY(!askFile(nullptr, FileRequest::Open, "Open", "", "*.*").has_value());
  }

  void messageBoxShowsPlainLinesAndOneButton() {
    QString text;
    int buttons = 0;
    // The starting values differ from the expected ones, so each comparison passes only if the
    // action really read the box.
    QMessageBox::Icon icon = QMessageBox::Warning;
    Qt::TextFormat format = Qt::RichText;
    QString title;
    whenShown<QMessageBox>([&](QMessageBox& box) {
      text = box.text();
      buttons = int(box.buttons().size());
      icon = box.icon();
      format = box.textFormat();
      title = box.windowTitle();
      // Clicking the box's Ok button ends its modal loop.
      box.button(QMessageBox::Ok)->click();
    });
    // Carriage returns are expected to show as line breaks, and the markup as literal text, since
    // the format is plain.
    tessaly::showMessage(nullptr, "About", "Tessaly\rVersion : 0.8.1\r<b>plain</b>");
    QCOMPARE(title, QString("About"));
    QCOMPARE(text, QString("Tessaly\nVersion : 0.8.1\n<b>plain</b>"));
    QCOMPARE(buttons, 1);
    QCOMPARE(icon, QMessageBox::NoIcon);
    QCOMPARE(format, Qt::PlainText);
  }
};

QTEST_MAIN(RequestersTest)
#include "requesters_test.moc"
