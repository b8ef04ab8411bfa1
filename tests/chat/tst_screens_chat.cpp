// Screenshots of the chat (scripts/screenshots.sh): the panel with every kind of row in both
// languages, the translate box, the picture viewer and the screen cut with a selection.
#include "ScreenshotSupport.h"
#include "TestSupport.h"

#include "utils/OrvelTranslator.h"
#include "view/class/normal/chat/OrvelLiveChatImageWidget.h"
#include "view/class/normal/chat/OrvelLiveChatScreenShotWidget.h"
#include "view/class/normal/chat/OrvelLiveChatWidget.h"
#include "view/class/normal/chat/OrvelTranslateWidget.h"

#include <QImage>
#include <QListWidget>
#include <QPainter>
#include <QTextEdit>
#include <QtTest>

namespace {
// Writes a 320 x 200 PNG with a white circle of 100 at its centre (110 + 50 = 160, 50 + 50 = 100)
// and returns its path. A second call with the same name overwrites the file.
QString picture(const QString &name, const QColor &colour)
{
    QImage image(320, 200, QImage::Format_RGB32);
    image.fill(colour);
    QPainter painter(&image);
    painter.setBrush(Qt::white);
    painter.drawEllipse(QRect(110, 50, 100, 100));
    painter.end();
    const QString path = TestSupport::testTmpDir() + QLatin1Char('/') + name;
    image.save(path, "PNG");
    return path;
}

// Makes the record for one chat row. The time is fixed, so it does not change the screenshots from
// one run to the next.
OrvelChatInfo line(int type, const QString &content, const QString &nickname = QString())
{
    OrvelChatInfo info;
    info.chatType = type;
    info.nickname = nickname;
    info.time = QStringLiteral("09:05");
    // For a picture the content is a local path and goes into filePath; text and system rows carry
    // theirs in chatContent.
    if (type == OrvelChatInfo::Image)
        info.filePath = content;
    else
        info.chatContent = content;
    return info;
}
} // namespace

class TestScreensChat : public QObject
{
    Q_OBJECT
private slots:
    void panelInBothLanguages_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("en") << "EN_US";
        QTest::newRow("zh") << "ZH_CN";
    }
    void panelInBothLanguages()
    {
        QFETCH(QString, language);
        // Installed before the panel is built, so the texts its constructor looks up are already
        // in this language.
        OrvelTranslator::install(language);
        OrvelLiveChatWidget panel;
        panel.resize(300, 720);
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        const QString own = picture(QStringLiteral("own.png"), QColor(240, 100, 80));
        const QString other = picture(QStringLiteral("other.png"), QColor(40, 150, 200));
        panel.addLeftMessage(line(OrvelChatInfo::Text, QStringLiteral("Good morning! Open page 3, please."),
                                  QStringLiteral("Alma Reyes")),
                             QString());
        // The tags are there to show that a message is displayed literally and not as rich text.
        panel.addRightMessage(line(OrvelChatInfo::Text, QStringLiteral("Done. <b>This</b> stays text.")));
        panel.addRightMessage(line(OrvelChatInfo::Text, QStringLiteral("ok")));
        panel.addRightMessage(line(OrvelChatInfo::Image, own));
        OrvelChatInfo theirs = line(OrvelChatInfo::Image, QString(), QStringLiteral("Alma Reyes"));
        theirs.chatContent = other; // a local file stands in for the fetched picture
        panel.addLeftMessage(theirs, other);
        // The text is looked up under the controller's translation context, so the row follows the
        // installed language without a controller being present.
        panel.addSysMessage(line(OrvelChatInfo::System, QCoreApplication::translate("OrvelLiveChatController", "Picture send fail")));
        panel.addSysMessage(line(OrvelChatInfo::System, QCoreApplication::translate("OrvelLiveChatController", "translate error")));
        panel.chatInput->setPlainText(QStringLiteral("Typing..."));
        // Lets pending layout and paint events run, so the new rows and the input text are in the
        // shot.
        QCoreApplication::processEvents();
        saveScreenshot(&panel, QStringLiteral("chat_panel_") + language.toLower());

        QMetaObject::invokeMethod(&panel, "onShowTranslate");
        // QVERIFY leaves the test when the box is missing, which keeps the next line from using a
        // null pointer.
        QVERIFY(panel.translateBox());
        panel.translateBox()->translateInput->setPlainText(QStringLiteral("Bonjour à tous"));
        QCoreApplication::processEvents();
        saveScreenshot(&panel, QStringLiteral("chat_translate_") + language.toLower());
        // The translator is application-wide, so English is put back for the tests that follow.
        OrvelTranslator::install(QStringLiteral("EN_US"));
    }

    void viewer()
    {
        OrvelLiveChatImageWidget viewer;
        // Two pictures with the start index 0, so the viewer opens on the first and has another
        // one to go to.
        viewer.showImages({picture(QStringLiteral("a.png"), QColor(40, 150, 200)),
                           picture(QStringLiteral("b.png"), QColor(240, 100, 80))},
                          0);
        viewer.show();
        QVERIFY(QTest::qWaitForWindowExposed(&viewer));
        viewer.onBtnZoomIn();
        saveScreenshot(&viewer, QStringLiteral("chat_viewer"));
    }

    void cutWithASelection()
    {
        OrvelLiveChatWidget panel;
        panel.resize(300, 600);
        // At this place the panel covers 200 to 499 across and 100 to 699 down, which the drag
        // below relies on.
        panel.move(200, 100);
        panel.addRightMessage(line(OrvelChatInfo::Text, QStringLiteral("Something on the screen")));
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        // An exposed window may not be painted yet, and the grab takes what is on the screen at
        // that moment.
        QTest::qWait(100);
        OrvelLiveChatScreenShotWidget dialog;
        QVERIFY(dialog.grabScreen());
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // No move is sent in between, so the release carries the far corner. The area is 540 - 180
        // = 360 by 420 - 80 = 340 and takes in the panel's full width and its upper part.
        QTest::mousePress(&dialog, Qt::LeftButton, {}, QPoint(180, 80));
        QTest::mouseRelease(&dialog, Qt::LeftButton, {}, QPoint(540, 420));
        saveScreenshot(&dialog, QStringLiteral("chat_cut"));
    }
};

QTEST_MAIN(TestScreensChat)
#include "tst_screens_chat.moc"
