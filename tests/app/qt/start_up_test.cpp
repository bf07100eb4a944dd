// Starting the application where no display can be opened: it says so and ends with status 1,
// instead of Qt aborting the process.
#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QTest>

class StartUpTest : public QObject {
  Q_OBJECT

 private slots:
  void withoutADisplayItEndsWithAMessage() {
    const QString program = TESSALY_APP_PATH;
    QVERIFY(QFileInfo::exists(program));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
      environment.remove(name);
    }
    QProcess application;
    application.setProcessEnvironment(environment);
    application.start(program, {});
    QVERIFY(application.waitForFinished(10000));
    QCOMPARE(application.exitStatus(), QProcess::NormalExit);
    QCOMPARE(application.exitCode(), 1);
    QVERIFY(application.readAllStandardError().contains("needs a graphical display"));
  }
};

QTEST_GUILESS_MAIN(StartUpTest)
#include "start_up_test.moc"
