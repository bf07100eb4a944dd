// The Export Atlas dialog: it offers the settings it is given and gives back those chosen, keeps
// the data file beside the page file until one is named, follows the layout with its padding and
// options, tells what the latest settings give without waiting for it, and in the real window
// writes the atlas its OK chose.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <iterator>
#include <thread>

#include "app/qt/atlas_dialog.h"
#include "started_window.h"
#include "support/test_support.h"
#include "window_test_helpers.h"

using tessaly::AtlasDialog;
using tessaly::AtlasFormat;
using tessaly::AtlasFrameNames;
using tessaly::AtlasSettings;
using tessaly::AtlasSettingsLayout;
using tessaly::LatestWins;
using tessaly::testing::menuItem;
using tessaly::testing::StartedWindow;
using tessaly::testing::TempDir;

namespace {

std::string layoutText(const AtlasSettings& settings) {
  return "padding " + std::to_string(settings.padding) + ", scale " +
         std::to_string(settings.scale);
}

template <typename Widget>
Widget* field(const QDialog& dialog, const char* name) {
  auto* widget = dialog.findChild<Widget*>(name);
  if (widget == nullptr) qFatal("no field %s", name);
  return widget;
}

}  // namespace

class AtlasDialogTest : public QObject {
  Q_OBJECT

 private slots:
  void givesBackWhatItOffersAndWhatIsChanged() {
    LatestWins previews;
    AtlasSettings offered{true,
                          AtlasFormat::Libgdx,
                          "/b/data.atlas",
                          "/a/page.png",
                          AtlasSettingsLayout::MaxRects,
                          true,
                          true,
                          3,
                          2,
                          true,
                          512,
                          true,
                          4,
                          AtlasFrameNames::Source};
    QCOMPARE(tessaly::parseScaleVariants("1:@2x,0.5:", offered.variants), std::string());
    AtlasDialog dialog(nullptr, "Export atlas", offered, layoutText, previews);
    QCOMPARE(dialog.windowTitle(), QString("Export atlas"));
    QCOMPARE(field<QLineEdit>(dialog, "atlasVariants")->text(), QString("1:@2x,0.5:"));
    QVERIFY(dialog.settings() == offered);

    field<QSpinBox>(dialog, "atlasExtrude")->setValue(7);
    field<QCheckBox>(dialog, "atlasDedupe")->setChecked(false);
    field<QComboBox>(dialog, "atlasNames")->setCurrentIndex(0);
    offered.extrude = 7;
    offered.dedupe = false;
    offered.names = AtlasFrameNames::Frame;
    QVERIFY(dialog.settings() == offered);

    field<QSpinBox>(dialog, "atlasPngLevel")->setValue(9);
    field<QCheckBox>(dialog, "atlasIndexed")->setChecked(false);
    offered.pngLevel = 9;
    offered.png = tessaly::PngForm::Rgba;
    QVERIFY(dialog.settings() == offered);

    // WebP pages take the page file's extension and a quality; premultiplied pages are not bled.
    auto* quality = field<QSpinBox>(dialog, "atlasWebpQuality");
    QVERIFY(!quality->isEnabled());
    field<QCheckBox>(dialog, "atlasBleed")->setChecked(true);
    field<QComboBox>(dialog, "atlasImage")->setCurrentIndex(int(tessaly::PageImage::Webp));
    QCOMPARE(field<QLineEdit>(dialog, "atlasPage")->text(), QString("/a/page.webp"));
    QVERIFY(quality->isEnabled());
    QVERIFY(!field<QSpinBox>(dialog, "atlasPngLevel")->isEnabled());
    QCOMPARE(quality->text(), QString("Lossless"));
    quality->setValue(85);
    field<QCheckBox>(dialog, "atlasPremultiply")->setChecked(true);
    QVERIFY(!field<QCheckBox>(dialog, "atlasBleed")->isEnabled());
    offered.pageFile = "/a/page.webp";
    offered.image = tessaly::PageImage::Webp;
    offered.webpQuality = 85;
    offered.premultiply = true;
    QVERIFY(dialog.settings() == offered);
    field<QComboBox>(dialog, "atlasImage")->setCurrentIndex(int(tessaly::PageImage::Png));
    QCOMPARE(field<QLineEdit>(dialog, "atlasPage")->text(), QString("/a/page.png"));
    QVERIFY(!dialog.settings().webpQuality);
  }

  void theDataFileFollowsThePageAndFormatUntilOneIsNamed() {
    LatestWins previews;
    AtlasSettings offered;
    offered.pageFile = "/out/hero.png";
    offered.dataFile = "/out/hero.json";
    AtlasDialog dialog(nullptr, "Export atlas", offered, layoutText, previews);
    auto* page = field<QLineEdit>(dialog, "atlasPage");
    auto* data = field<QLineEdit>(dialog, "atlasData");
    auto* format = field<QComboBox>(dialog, "atlasFormat");

    format->setCurrentIndex(static_cast<int>(AtlasFormat::Godot3));
    QCOMPARE(data->text(), QString("/out/hero.tres"));
    page->clear();
    QTest::keyClicks(page, "/out/villain.png");
    QCOMPARE(data->text(), QString("/out/villain.tres"));

    data->clear();
    QTest::keyClicks(data, "/elsewhere/v.tres");
    format->setCurrentIndex(static_cast<int>(AtlasFormat::Godot));
    QTest::keyClicks(page, "x");
    QCOMPARE(data->text(), QString("/elsewhere/v.tres"));

    // Without a page file there is nothing to write: OK cannot be chosen.
    page->clear();
    QVERIFY(!dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->isEnabled());
  }

  // Every data format is offered by its label, in the order of their values; Unity's data file
  // is the page's name with ".meta" after it, where Unity looks for it.
  void everyFormatIsOfferedAndUnitysDataFollowsThePageName() {
    LatestWins previews;
    AtlasSettings offered;
    offered.pageFile = "/out/hero.png";
    AtlasDialog dialog(nullptr, "Export atlas", offered, layoutText, previews);
    auto* format = field<QComboBox>(dialog, "atlasFormat");
    QCOMPARE(format->count(), static_cast<int>(std::size(tessaly::kAtlasFormats)));
    for (const AtlasFormat each : tessaly::kAtlasFormats) {
      QCOMPARE(format->itemText(static_cast<int>(each)), QString::fromUtf8(atlasFormatLabel(each)));
    }
    QCOMPARE(format->itemText(static_cast<int>(AtlasFormat::Starling)),
             QString("Starling / Sparrow XML"));
    const struct {
      AtlasFormat format;
      const char* data;
    } cases[] = {{AtlasFormat::Unity, "/out/hero.png.meta"},
                 {AtlasFormat::Starling, "/out/hero.xml"},
                 {AtlasFormat::Cocos2d, "/out/hero.plist"}};
    for (const auto& c : cases) {
      format->setCurrentIndex(static_cast<int>(c.format));
      QCOMPARE(field<QLineEdit>(dialog, "atlasData")->text(), QString(c.data));
      QCOMPARE(dialog.settings().format, c.format);
      QCOMPARE(dialog.settings().dataFile, std::string(c.data));
    }
  }

  void theLayoutBringsItsPaddingAndItsOptions() {
    LatestWins previews;
    AtlasDialog dialog(nullptr, "Export atlas", AtlasSettings{}, layoutText, previews);
    auto* layout = field<QComboBox>(dialog, "atlasLayout");
    auto* padding = field<QSpinBox>(dialog, "atlasPadding");
    auto* trim = field<QCheckBox>(dialog, "atlasTrim");
    QVERIFY(!padding->isEnabled());
    QVERIFY(!trim->isEnabled());

    layout->setCurrentIndex(static_cast<int>(AtlasSettingsLayout::MaxRects));
    QCOMPARE(padding->value(), 2);
    QVERIFY(padding->isEnabled());
    QVERIFY(trim->isEnabled());
    layout->setCurrentIndex(static_cast<int>(AtlasSettingsLayout::Grid));
    QCOMPARE(padding->value(), 0);
    QVERIFY(!trim->isEnabled());

    // A padding the user chose stays when the layout changes.
    padding->setValue(5);
    layout->setCurrentIndex(static_cast<int>(AtlasSettingsLayout::MaxRects));
    QCOMPARE(padding->value(), 5);
  }

  // Variants that cannot be used are told on the preview line and cannot be chosen; the sheet
  // layout greys them and leaves them out.
  void theVariantsAreCheckedAsTheyAreTyped() {
    LatestWins previews;
    AtlasSettings offered;
    offered.layout = AtlasSettingsLayout::MaxRects;
    offered.pageFile = "/out/hero.png";
    AtlasDialog dialog(nullptr, "Export atlas", offered, layoutText, previews);
    auto* variants = field<QLineEdit>(dialog, "atlasVariants");
    auto* ok = dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
    auto* line = field<QLabel>(dialog, "atlasPreview");
    QCOMPARE(variants->placeholderText(), QString("1:@2x,0.5:"));

    QTest::keyClicks(variants, "2:@2x,1:@2x");
    QCOMPARE(
        line->text(),
        QString("Scale variants: the suffix '@2x' is given twice: each variant needs its own"));
    QVERIFY(!ok->isEnabled());
    QVERIFY(dialog.settings().variants.empty());

    variants->setText("2:@2x,1:");
    QVERIFY(ok->isEnabled());
    QVERIFY(!field<QSpinBox>(dialog, "atlasScale")->isEnabled());
    const std::vector<tessaly::ScaleVariant> typed{{2000, "@2x"}, {1000, ""}};
    QVERIFY(dialog.settings().variants == typed);
    QTRY_COMPARE(line->text(), QString("padding 0, scale 1"));

    variants->setText("2:@2x,x:");
    field<QComboBox>(dialog, "atlasLayout")->setCurrentIndex(int(AtlasSettingsLayout::Sheet));
    QVERIFY(!variants->isEnabled());
    QVERIFY(ok->isEnabled());
    QVERIFY(dialog.settings().variants.empty());
  }

  // A slow answer never holds the dialog: the settings change while it is worked out, and the
  // line ends up telling the latest settings, having skipped most of those between.
  void theLineTellsTheLatestSettingsWithoutWaiting() {
    LatestWins previews;
    std::atomic<int> asked = 0;
    const auto slow = [&asked](const AtlasSettings& settings) {
      ++asked;
      std::this_thread::sleep_for(std::chrono::milliseconds(30));
      return layoutText(settings);
    };
    AtlasSettings offered;
    offered.layout = AtlasSettingsLayout::Grid;
    AtlasDialog dialog(nullptr, "Export atlas", offered, slow, previews);
    auto* line = field<QLabel>(dialog, "atlasPreview");
    QTRY_COMPARE(line->text(), QString("padding 0, scale 1"));
    auto* padding = field<QSpinBox>(dialog, "atlasPadding");
    for (int value = 1; value <= 40; ++value)
      padding->setValue(value);
    field<QSpinBox>(dialog, "atlasScale")->setValue(3);
    QVERIFY(!line->isEnabled());
    QTRY_COMPARE(line->text(), QString("padding 40, scale 3"));
    QVERIFY(line->isEnabled());
    // Had each change waited for its answer, there would have been 42.
    QVERIFY(asked <= 20);
  }

  // File > Export Atlas... in the real window: the dialog offers the sheet and tells what it
  // holds; its OK writes the packed atlas and the document keeps the settings.
  void okInTheWindowWritesTheAtlasChosen() {
    TempDir dir;
    StartedWindow started;
    started.window.answers = {"32", "16", tessaly::testing::writeCellSheet(dir)};
    menuItem(started.window, 0, "Open SpriteSheet")->trigger();
    QCOMPARE(started.doc.frameCount, 8);
    const std::string page = dir.file("out/cells.png");
    std::filesystem::create_directories(dir.path() / "out");

    QString told;
    QTimer::singleShot(0, [&] {
      auto* dialog = qobject_cast<AtlasDialog*>(QApplication::activeModalWidget());
      if (dialog == nullptr) return;
      auto* line = field<QLabel>(*dialog, "atlasPreview");
      QTRY_VERIFY(line->isEnabled() && !line->text().isEmpty());
      told = line->text();
      field<QLineEdit>(*dialog, "atlasPage")->setText(QString::fromStdString(page));
      field<QComboBox>(*dialog, "atlasFormat")->setCurrentIndex(int(AtlasFormat::JsonArray));
      field<QComboBox>(*dialog, "atlasLayout")->setCurrentIndex(int(AtlasSettingsLayout::MaxRects));
      dialog->accept();
    });
    menuItem(started.window, 0, "Export Atlas")->trigger();
    QCOMPARE(told, QString("8 frames on 1 page of 128x32, 100% occupied"));
    QVERIFY(started.window.messages.empty());
    QVERIFY(std::filesystem::exists(page));
    QVERIFY(std::filesystem::exists(dir.file("out/cells.json")));
    QVERIFY(started.doc.atlas.present);
    QCOMPARE(started.doc.atlas.layout, AtlasSettingsLayout::MaxRects);
    QCOMPARE(started.doc.atlas.padding, 2);
    QCOMPARE(started.doc.atlas.dataFile, dir.file("out/cells.json"));
  }
};

QTEST_MAIN(AtlasDialogTest)
#include "atlas_dialog_test.moc"
