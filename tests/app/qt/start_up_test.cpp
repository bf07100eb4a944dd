// Starting the application where no display can be opened: it says so and ends with status 1,
// instead of Qt aborting the process; --help and --version answer there too.
#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QTest>

namespace {

// Copies the caller's environment without the variables that name an X11 or Wayland display or
// choose a Qt platform plugin, so the started application finds no display to open.
QProcessEnvironment withoutDisplay() {
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
    environment.remove(name);
  }
  return environment;
}

}  // namespace

class StartUpTest : public QObject {
  Q_OBJECT

 private slots:
  void withoutADisplayItEndsWithAMessage() {
    // The macro gives the path of the application to start. The exists check fails early, with a
    // plain reason, when nothing is there.
    const QString program = TESSALY_APP_PATH;
    QVERIFY(QFileInfo::exists(program));
    QProcess application;
    application.setProcessEnvironment(withoutDisplay());
    application.start(program, {});
    // The process gets ten seconds to finish. A crash would show as CrashExit, which the next
    // comparison rejects.
    QVERIFY(application.waitForFinished(10000));
    QCOMPARE(application.exitStatus(), QProcess::NormalExit);
    QCOMPARE(application.exitCode(), 1);
    QVERIFY(application.readAllStandardError().contains("needs a graphical display"));
  }

  void helpVersionAndUnknownOptions_data() {
    QTest::addColumn<QStringList>("args");
    // display marks rows that run on the offscreen platform. For the unknown option this makes its
    // status 2 come from the option, not from the missing display's status 1.
    QTest::addColumn<bool>("display");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("out");
    QTest::addColumn<QByteArray>("err");
    QTest::newRow("version") << QStringList{"--version"} << false << 0
                             << QByteArray("Tessaly 0.8.1\n") << QByteArray();
    QTest::newRow("help") << QStringList{"--help"} << false << 0
                          << QByteArray("Usage: tessaly [FILE]\n") << QByteArray();
    QTest::newRow("unknown") << QStringList{"--frobnicate", "x.anf"} << true << 2 << QByteArray()
                             << QByteArray(
                                    "tessaly: unknown option --frobnicate\nTry 'tessaly --help'.\n");
  }

  void helpVersionAndUnknownOptions() {
    QFETCH(QStringList, args);
    QFETCH(bool, display);
    QFETCH(int, status);
    QFETCH(QByteArray, out);
    QFETCH(QByteArray, err);
    QProcess application;
    QProcessEnvironment environment = withoutDisplay();
    // offscreen is Qt's platform plugin that renders without any screen.
    if (display) environment.insert("QT_QPA_PLATFORM", "offscreen");
    application.setProcessEnvironment(environment);
    application.start(TESSALY_APP_PATH, args);
    QVERIFY(application.waitForFinished(10000));
    QCOMPARE(application.exitStatus(), QProcess::NormalExit);
    QCOMPARE(application.exitCode(), status);
    const QByteArray shownOut = application.readAllStandardOutput();
    const QByteArray shownErr = application.readAllStandardError();
    // An empty expected stream must stay empty. Otherwise the output need only start with out, and
    // the errors need only contain err; on failure, what was actually printed is shown.
    if (out.isEmpty()) QVERIFY(shownOut.isEmpty());
    if (err.isEmpty()) QVERIFY2(shownErr.isEmpty(), shownErr.constData());
    QVERIFY2(shownOut.startsWith(out), shownOut.constData());
    QVERIFY2(shownErr.contains(err), shownErr.constData());
    // An error is its own line and where the help is, not the whole help.
    QVERIFY2(!shownErr.contains("Usage:"), shownErr.constData());
  }
};

// A guiless main, since this test only starts processes and needs no display of its own.
QTEST_GUILESS_MAIN(StartUpTest)
#include "start_up_test.moc"
