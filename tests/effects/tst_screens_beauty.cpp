// Screenshots of the beauty and sticker panels in both languages, and of the nine stickers on the
// generated camera's drawn face as the engine sends it.
#include "ScreenshotSupport.h"

#include "utils/OrvelTranslator.h"
#include "view/faceNama/OrvelFaceNamaWidget.h"
#include "view/faceNama/OrvelStickerNamaWidget.h"

#include "OvFaceSticker.h"
#include "OvFrameEffects.h"
#include "OvTestCamera.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>

class TestScreensBeauty : public QObject
{
    Q_OBJECT
private slots:
    void panels_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("title");
        QTest::newRow("en") << "EN_US" << "Filters";
        QTest::newRow("zh") << "ZH_CN" << QString::fromUtf8("滤镜");
    }
    void panels()
    {
        QFETCH(QString, language);
        QFETCH(QString, title);
        // Installed before the panels are built, so their texts are in this language from the
        // start.
        OrvelTranslator::install(language);
        // Not on the stack, because close() below makes the panel delete itself.
        auto *beauty = new OrvelFaceNamaWidget;
        beauty->setSelectedFilter(QStringLiteral("Natural"));
        beauty->show();
        QVERIFY(QTest::qWaitForWindowExposed(beauty));
        QCOMPARE(beauty->findChild<QLabel *>(QStringLiteral("lblTitle"))->text(), title);
        // The buttons draw their pictures: a checked one differs from an unchecked one.
        const QImage checked = beauty->filterButton(QStringLiteral("Natural"))->grab().toImage();
        const QImage plain = beauty->filterButton(QStringLiteral("Cool"))->grab().toImage();
        QVERIFY(checked.pixelColor(2, 35) != plain.pixelColor(2, 35));
        saveScreenshot(beauty, QStringLiteral("beauty_panel_") + language.toLower());
        beauty->close();

        OrvelStickerNamaWidget sticker(QStringLiteral("30001"));
        // Set directly instead of by a click, which would act on the choice and not just mark it.
        // Both calls are made so that the picture shows one choice.
        sticker.stickerButton(QStringLiteral("cat"))->setChecked(true);
        sticker.stickerButton(QStringLiteral("none_filter"))->setChecked(false);
        sticker.show();
        QVERIFY(QTest::qWaitForWindowExposed(&sticker));
        saveScreenshot(&sticker, QStringLiteral("sticker_panel_") + language.toLower());
        // The language holds for the whole program, so it is put back for what runs next.
        OrvelTranslator::install(QStringLiteral("EN_US"));
    }

    void stickersOnTheDrawnFace()
    {
        OvTestCamera::setFaceShown(true);
        const QImage face = OvTestCamera::makeFrame(0, QStringLiteral("30001"));
        // The switch is shared, so it goes off as soon as the one picture is taken; each sticker
        // below starts from a copy of it.
        OvTestCamera::setFaceShown(false);
        const auto &table = OvFaceSticker::table();
        // Three by three pictures with two gaps of 4 px each way: for 320 x 240 this makes 968 x
        // 728.
        QImage sheet(face.width() * 3 + 8, face.height() * 3 + 8, QImage::Format_RGB32);
        sheet.fill(Qt::white);
        QPainter painter(&sheet);
        for (int i = 0; i < table.size(); ++i) {
            OvFrameEffects effects;
            effects.setSticker(0, QString::fromLatin1(table.at(i).id));
            QImage frame = face;
            effects.apply(frame, 0);
            QVERIFY2(frame != face, table.at(i).id);
            // Fills row by row: i = 5 is column 2 of row 1, at 648, 244 for pictures of 320 x 240.
            painter.drawImage((i % 3) * (face.width() + 4), (i / 3) * (face.height() + 4), frame);
        }
        // Painting has to be finished before the sheet is turned into a pixmap.
        painter.end();
        QLabel label;
        label.setPixmap(QPixmap::fromImage(sheet));
        label.resize(sheet.size());
        saveScreenshot(&label, QStringLiteral("stickers_on_face"));
    }
};

QTEST_MAIN(TestScreensBeauty)
#include "tst_screens_beauty.moc"
