// The chat panel with real rows, the real chat controller and the stand-in service: Enter sends and
// the newline it leaves behind, lines of others shown as text whatever they hold, bubble and picture
// sizes, which clicks open the viewer, the translate box, the file dialog and the cut's window
// events, and a panel deleted while a dialog is open.
#include "ChatFixture.h"

#include "EventRecorder.h"
#include "TestPictures.h"
#include "TestSupport.h"

#include "app/OrvelEvents.h"
#include "http/OrvelImageUtils.h"
#include "utils/OrvelMessageType.h"
#include "utils/OrvelTranslator.h"
#include "view/class/normal/chat/OrvelLiveChatWidget.h"
#include "view/class/normal/chat/OrvelTranslateWidget.h"
#include "view/class/normal/chat/WidgetMessageItemLeft.h"
#include "view/class/normal/chat/WidgetMessageItemRight.h"
#include "view/class/normal/chat/WidgetSysMessage.h"
#include "view/common/OrvelMessagePresenter.h"

#include <QDialog>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTextEdit>

#include <memory>

using namespace OrvelMessageType;

class TestChatWindow : public QObject
{
    Q_OBJECT

    ChatFixture fixture;
    // Rebuilt by init() for each test. It may be null by the time cleanup() runs, because one test
    // destroys the panel itself.
    std::unique_ptr<OrvelLiveChatWidget> window;

    QWidget *rowAt(int i) const { return window->listWidget->itemWidget(window->listWidget->item(i)); }
    // Gives null when the row is of another kind, so fetching a row also checks which widget was
    // built for it. Tests that dereference the result at once rely on the kind being right.
    template <typename Row>
    Row *row(int i) const
    {
        return qobject_cast<Row *>(rowAt(i));
    }
    // Keeps the order of sending and skips other message types, such as pictures, so a test can
    // compare plain text lists.
    QStringList sentTexts() const
    {
        QStringList out;
        for (const SentMessage &m : fixture.hub->sent) {
            if (m.type == IM_TEXT_CHAT)
                out << m.data.value(QStringLiteral("content")).toString();
        }
        return out;
    }
    // Hands the message straight to the controller, as if it had just come in, so the row exists
    // when the call returns. The sender is the teacher unless a test names another id.
    void receive(int type, const QVariantMap &data, const QString &from = ChatFixture::kTeacherId)
    {
        fixture.chat->onRcvMessage(type, data, {{QStringLiteral("userId"), from}});
    }
    QString picture(const QString &name, const QSize &size = QSize(60, 40))
    {
        return ChatFixture::writePicture(TestSupport::testTmpDir() + QLatin1Char('/') + name, size);
    }

private slots:
    // Runs once for the whole class. The language is fixed first because later checks compare
    // English texts, and a service that fails to start stops the run with its own error text.
    void initTestCase()
    {
        OrvelHelper::setLanguage(QStringLiteral("EN_US"));
        QVERIFY2(fixture.start(), qPrintable(fixture.standin.errorString()));
    }

    // The class is entered before the panel is built, and cleanup() undoes the two in the opposite
    // order. Waiting for exposure makes sure the window is on screen before clicks and geometry
    // checks.
    void init()
    {
        fixture.enterClass();
        window = std::make_unique<OrvelLiveChatWidget>();
        window->resize(280, 400);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }

    void cleanup()
    {
        // The handlers are set through static calls and outlive the panel. Those set by the tests
        // capture local variables by reference, so they must be dropped before another test can
        // trigger them.
        OrvelMessagePresenter::setFileDialogHandlerForTesting({});
        OrvelMessagePresenter::setDialogHandlerForTesting({});
        window.reset();
        fixture.leaveClass();
    }

    // Keys typed into the input: letters, '\n' for Return, '|' for a click on Send.
    void typedLinesGoOut_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QStringList>("sent");
        QTest::addColumn<QString>("left");
        // After the first Return the box holds a newline, so typing the next word makes "\nworld";
        // the leading newline is dropped and "world" goes out.
        QTest::newRow("enter leaves a newline the next line drops") << "hello\nworld\n" << QStringList{"hello", "world"}
                                                                    << "\n";
        // Only one leading newline is dropped. Two Returns with nothing to send leave two
        // newlines, the box then reads "\n\nx", and "\nx" is sent.
        QTest::newRow("enter twice on an empty box") << "\n\nx\n" << QStringList{"\nx"} << "\n";
        QTest::newRow("blanks go out unchanged") << "   \n" << QStringList{"   "} << "\n";
        QTest::newRow("send button") << "a|" << QStringList{"a"} << "";
        // A lone newline counts as nothing to send, and the button leaves it in the box instead of
        // clearing it.
        QTest::newRow("send button on the newline Enter left") << "a\n|" << QStringList{"a"} << "\n";
        QTest::newRow("send button on an empty box") << "|" << QStringList{} << "";
    }
    void typedLinesGoOut()
    {
        QFETCH(QString, keys);
        QFETCH(QStringList, sent);
        QFETCH(QString, left);
        // Keys go in one at a time, because each Return or click changes what the box holds before
        // the next letter arrives.
        for (const QChar key : keys) {
            if (key == QLatin1Char('\n'))
                QTest::keyClick(window->chatInput, Qt::Key_Return);
            else if (key == QLatin1Char('|'))
                QTest::mouseClick(window->btnSend, Qt::LeftButton);
            else
                QTest::keyClicks(window->chatInput, QString(key));
        }
        QCOMPARE(sentTexts(), sent);
        QCOMPARE(window->chatInput->toPlainText(), left);
        // Each line shows at once as an own row.
        QCOMPARE(window->listWidget->count(), sent.size());
        for (int i = 0; i < sent.size(); ++i)
            QCOMPARE(row<WidgetMessageItemRight>(i)->labelMessage->text(), sent[i]);
    }

    void othersLinesAreShownAsText()
    {
        // Three things a rich text label would act on: formatting, a local file to load, and a
        // link. The labels must show the characters as they came.
        const QString markup = QStringLiteral("<b>x</b><img src=\"file:///etc/hosts\"><a href=\"http://h\">l</a>");
        // The member record names the sender, whatever name the message carries.
        receive(IM_TEXT_CHAT, {{"content", markup}, {"nickname", "<i>Teacher</i>"}});
        auto *left = row<WidgetMessageItemLeft>(0);
        QVERIFY(left);
        QCOMPARE(left->labelMessage->text(), markup);
        QCOMPARE(left->labelMessage->textFormat(), Qt::PlainText);
        // Exact equality matters here: mouse selection is the only interaction, so no link flags
        // are set.
        QCOMPARE(left->labelMessage->textInteractionFlags(), Qt::TextSelectableByMouse);
        QCOMPARE(left->labelName->text(), QStringLiteral("Alma Reyes"));
        QCOMPARE(left->labelName->textFormat(), Qt::PlainText);
        QCOMPARE(left->labelTime->text(), QStringLiteral("09:05"));

        OrvelChatInfo system;
        system.chatContent = markup;
        system.chatType = OrvelChatInfo::System;
        window->addSysMessage(system);
        auto *sys = row<WidgetSysMessage>(1);
        QCOMPARE(sys->labelSysMsg->text(), markup);
        QCOMPARE(sys->labelSysMsg->textFormat(), Qt::PlainText);
        QCOMPARE(window->listWidget->item(1)->sizeHint().height(), 80);
    }

    void bubblesFitTheirText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("minWidth");
        QTest::addColumn<bool>("wraps");
        // The narrow case must be held up to 30 and not wrap; the wide one must stop at 184 and
        // wrap. The single space between the two runs of letters is its only blank.
        QTest::newRow("one character: the form minimum") << "i" << 30 << false;
        QTest::newRow("long text: the form maximum, wrapped") << QString(40, QLatin1Char('w')) + " " + QString(40, 'w')
                                                                << 184 << true;
    }
    void bubblesFitTheirText()
    {
        QFETCH(QString, text);
        QFETCH(int, minWidth);
        QFETCH(bool, wraps);
        // The own line comes first and the received one second, so rows 0 and 1 hold the same text
        // in both layouts.
        fixture.chat->sendTextMessage(text);
        receive(IM_TEXT_CHAT, {{"content", text}});
        auto *own = row<WidgetMessageItemRight>(0);
        auto *other = row<WidgetMessageItemLeft>(1);
        // The two row types share a base class, and the label is found by object name, so one loop
        // can check both.
        for (WidgetMessageItemBase *row : {static_cast<WidgetMessageItemBase *>(own), static_cast<WidgetMessageItemBase *>(other)}) {
            QLabel *label = row->findChild<QLabel *>(QStringLiteral("labelMessage"));
            QCOMPARE(label->minimumWidth(), minWidth);
            const int wrapped = label->heightForWidth(minWidth);
            // More than two line heights counts as wrapped, which leaves room for padding around a
            // single line.
            QCOMPARE(wrapped > 2 * label->fontMetrics().height(), wraps);
            // The row: the bubble at that width, the name line and the margins.
            QCOMPARE(row->height(), wrapped + 15 + 32);
        }
        // The list lays rows out by the item's size hint, so a hint that differs from the widget's
        // height would cut the row off or leave a gap.
        QCOMPARE(window->listWidget->item(1)->sizeHint().height(), other->height());
    }

    void picturesShowInTheirRows()
    {
        // Own picture: the local file at once.
        const QString own = picture(QStringLiteral("own.png"));
        window->addRightMessage([&] {
            OrvelChatInfo info;
            info.chatType = OrvelChatInfo::Image;
            info.filePath = own;
            info.isSelf = true;
            return info;
        }());
        auto *right = row<WidgetMessageItemRight>(0);
        QVERIFY(!right->labelMessage->pixmap(Qt::ReturnByValue).isNull());
        // The label is larger than the 60 x 40 picture, and the row adds another 32 to its height:
        // 88 + 32 = 120.
        QCOMPARE(right->labelMessage->size(), QSize(80, 88));
        QCOMPARE(right->height(), 120);
        QCOMPARE(right->showImageFile, own);

        // Others' picture already in the cache: shown at once, nothing downloaded.
        const QString cachedUrl = fixture.standin.httpBase() + QStringLiteral("/files/cached.png");
        QVERIFY(!picture(QStringLiteral("x.png")).isEmpty());
        // QFile::copy does not overwrite, so this also fails if the cache already holds a file for
        // that address. The copy must be in place before the message arrives, or the row would
        // start a download.
        QVERIFY(QFile::copy(TestSupport::testTmpDir() + "/x.png", OrvelImageUtils::localPathFor(cachedUrl)));
        receive(IM_IMAGE_CHAT, {{"url", cachedUrl}, {"type", "png"}});
        auto *cached = row<WidgetMessageItemLeft>(1);
        QVERIFY(!cached->labelMessage->pixmap(Qt::ReturnByValue).isNull());
        QCOMPARE(cached->showImageFile, OrvelImageUtils::localPathFor(cachedUrl));

        // Two rows waiting: each takes only its own download.
        const QString urlA = QStringLiteral("http://127.0.0.1:9/a.png");
        const QString urlB = QStringLiteral("http://127.0.0.1:9/b.png");
        receive(IM_IMAGE_CHAT, {{"url", urlA}, {"type", "png"}});
        receive(IM_IMAGE_CHAT, {{"url", urlB}, {"type", "png"}});
        auto *a = row<WidgetMessageItemLeft>(2);
        auto *b = row<WidgetMessageItemLeft>(3);
        // Until its picture arrives a row keeps the address here; afterwards it keeps the local
        // path. The checks below use this to tell the two states apart.
        QCOMPARE(a->showImageFile, urlA);
        // The signal comes from the shared object, so both waiting rows can hear it. Only the row
        // whose address matches may take the file; the first must stay without a picture.
        emit OrvelImageUtils::instance().onImageDownload(urlB, own);
        QCOMPARE(a->showImageFile, urlA);
        QVERIFY(a->labelMessage->pixmap(Qt::ReturnByValue).isNull());
        QCOMPARE(b->showImageFile, own);
        QVERIFY(!b->labelMessage->pixmap(Qt::ReturnByValue).isNull());
        QCOMPARE(fixture.standin.requestsTo(QStringLiteral("/files/cached.png")).size(), 0);
    }

    // Others' pictures beyond the download cap or the pixel cap never show and never open the
    // viewer; a download over the cap leaves no file behind.
    void picturesOverTheCapsShowNothing_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("stored");
        // The first file is too large to finish downloading, so nothing is kept. The second is a
        // file that passes the byte cap and is stored, but its declared size rules out showing it.
        QTest::newRow("over the download cap") << "huge.png" << false;
        QTest::newRow("over the pixel cap") << "wide.png" << true;
    }
    void picturesOverTheCapsShowNothing()
    {
        QFETCH(QString, name);
        QFETCH(bool, stored);
        // The pixel case declares 20000 x 20000, which is 400 million pixels. The other case is
        // one byte over the limit, the smallest size that breaks it.
        if (stored)
            QVERIFY(!fixture.standin.publishFile(name, TestPictures::pngDeclaring(20000, 20000)).isEmpty());
        else
            QVERIFY(!fixture.standin.publishGenerated(name, OrvelImageUtils::kMaxImageBytes + 1).isEmpty());
        const QString url = fixture.standin.httpBase() + QStringLiteral("/files/") + name;
        const QString cached = OrvelImageUtils::localPathFor(url);
        // A file left by an earlier run would count as already cached, and no download would
        // start.
        QFile::remove(cached);
        // Both spies are in place before the message arrives, so a quick answer cannot slip past
        // them.
        QSignalSpy done(&OrvelImageUtils::instance(), &OrvelImageUtils::onImageDownload);
        QSignalSpy failed(&OrvelImageUtils::instance(), &OrvelImageUtils::onImageDownloadFail);
        receive(IM_IMAGE_CHAT, {{"url", url}, {"type", "png"}});
        // Either outcome ends the wait, so the sum is polled; the next check then tells which of
        // the two signals came.
        QTRY_COMPARE_WITH_TIMEOUT(done.count() + failed.count(), 1, 15000);
        QCOMPARE(done.count(), stored ? 1 : 0);
        QCOMPARE(QFile::exists(cached), stored);

        auto *left = row<WidgetMessageItemLeft>(0);
        QVERIFY(left->labelMessage->pixmap(Qt::ReturnByValue).isNull());
        // The row still holds the address and not a local path, even in the case where the file
        // was stored.
        QCOMPARE(left->showImageFile, url);
        QSignalSpy viewer(window.get(), &OrvelLiveChatWidget::sigImageViewer);
        // A list takes its mouse events on the viewport, and visualItemRect gives coordinates
        // within it, so the click goes there and not to the list itself.
        QTest::mouseClick(window->listWidget->viewport(), Qt::LeftButton, {},
                          window->listWidget->visualItemRect(window->listWidget->item(0)).center());
        QCOMPARE(viewer.count(), 0);
    }

    void unknownLineKindLeavesTheRowEmpty()
    {
        // The left row handles text and pictures. Given a system line it fills in nothing: not the
        // content, not the time, not a picture path.
        OrvelChatInfo info;
        info.chatContent = QStringLiteral("text");
        info.chatType = OrvelChatInfo::System;
        info.time = QStringLiteral("09:05");
        window->addLeftMessage(info, QString());
        auto *left = row<WidgetMessageItemLeft>(0);
        QVERIFY(left->labelMessage->text().isEmpty());
        QVERIFY(left->labelTime->text().isEmpty());
        QVERIFY(left->showImageFile.isEmpty());
    }

    void clicksOpenOnlyArrivedPictures_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("index"); // -1: no viewer
        // The index counts pictures, not rows. The arrived picture is 0 and the own one, added
        // after it, is 1.
        QTest::newRow("own picture") << "own" << 1;
        QTest::newRow("others' picture arrived") << "arrived" << 0;
        QTest::newRow("others' picture on its way") << "waiting" << -1;
        QTest::newRow("text row") << "text" << -1;
        QTest::newRow("system row") << "sys" << -1;
    }
    void clicksOpenOnlyArrivedPictures()
    {
        QFETCH(QString, kind);
        QFETCH(int, index);
        const QString arrivedUrl = QStringLiteral("http://127.0.0.1:9/arrived.png");
        // The order matters: the cache file goes first, then the message arrives so that the row
        // starts out waiting, then the file is put in place and the signal announces it. Copying
        // earlier would test the cached path instead.
        QFile::remove(OrvelImageUtils::localPathFor(arrivedUrl));
        receive(IM_IMAGE_CHAT, {{"url", arrivedUrl}, {"type", "png"}});
        QVERIFY(QFile::copy(picture(QStringLiteral("arrived.png")), OrvelImageUtils::localPathFor(arrivedUrl)));
        emit OrvelImageUtils::instance().onImageDownload(arrivedUrl, OrvelImageUtils::localPathFor(arrivedUrl));
        window->addRightMessage([&] {
            OrvelChatInfo info;
            info.chatType = OrvelChatInfo::Image;
            info.filePath = picture(QStringLiteral("mine.png"));
            return info;
        }());
        receive(IM_IMAGE_CHAT, {{"url", "http://127.0.0.1:9/waiting.png"}, {"type", "png"}});
        receive(IM_TEXT_CHAT, {{"content", "hello"}});
        OrvelChatInfo system;
        system.chatContent = QStringLiteral("grey");
        system.chatType = OrvelChatInfo::System;
        window->addSysMessage(system);
        // Lists the kinds in the order the rows were added, so the position of a name is also its
        // row number.
        const QStringList kinds{"arrived", "own", "waiting", "text", "sys"};
        QCOMPARE(window->listWidget->count(), kinds.size());

        QSignalSpy viewer(window.get(), &OrvelLiveChatWidget::sigImageViewer);
        QListWidgetItem *item = window->listWidget->item(kinds.indexOf(kind));
        // Five rows, two of them with pictures shown, do not fit in a 400 pixel window. Without
        // scrolling, the click could land outside the visible part and hit nothing.
        window->listWidget->scrollToItem(item);
        QTest::mouseClick(window->listWidget->viewport(), Qt::LeftButton, {},
                          window->listWidget->visualItemRect(item).center());
        QCOMPARE(viewer.count(), index < 0 ? 0 : 1);
        if (index >= 0) {
            QCOMPARE(viewer[0][0].toStringList(), window->imageList());
            QCOMPARE(viewer[0][1].toInt(), index);
        }
    }

    void translateBoxOpensClosesAndFillsTheInput()
    {
        QTest::mouseClick(window->btnTranslate, Qt::LeftButton);
        // The guarded pointer turns null when the box is really deleted, which is checked apart
        // from the panel forgetting it.
        QPointer<OrvelTranslateWidget> box = window->translateBox();
        QVERIFY(box && box->isVisible());
        const QPoint button = window->btnTranslate->mapTo(window.get(), QPoint(0, 0));
        // The box is centred over its button and its lower edge touches the top of the tool row. A
        // button at x = 100, 20 wide, with a box 200 wide would give x = 100 + 10 - 100 = 10.
        QCOMPARE(box->pos(), QPoint(button.x() + window->btnTranslate->width() / 2 - box->width() / 2,
                                    window->chatToolWidget->y() - box->height()));

        QSignalSpy asked(box.data(), &OrvelTranslateWidget::onTranslateText);
        QTest::mouseClick(box->btnTranslate, Qt::LeftButton);
        QCOMPARE(asked.count(), 0); // empty input: nothing to translate

        // Text already in the input must survive, so the answer has to be added after it and not
        // replace it.
        window->chatInput->setPlainText(QStringLiteral("typed"));
        box->translateInput->setPlainText(QStringLiteral("<b>bonjour</b>"));
        QTest::mouseClick(box->btnTranslate, Qt::LeftButton);
        QCOMPARE(asked.count(), 1);
        // The answer lands in the input as text of its own paragraph, markup and all.
        QTRY_COMPARE_WITH_TIMEOUT(window->chatInput->toPlainText(),
                                  QStringLiteral("typed\n[translated] <b>bonjour</b>"), 10000);
        QCOMPARE(box->translateInput->toPlainText(), QStringLiteral("<b>bonjour</b>"));
        QVERIFY(box->isVisible());

        QTest::mouseClick(window->btnTranslate, Qt::LeftButton);
        // The panel lets go of the box at once, while the object itself may be deleted a little
        // later, hence the polling on the next line.
        QVERIFY(!window->translateBox());
        QTRY_VERIFY(!box);
        QTest::mouseClick(window->btnTranslate, Qt::LeftButton);
        box = window->translateBox();
        QVERIFY(box);
        // The box's own close button must lead to the same end as a second click on the translate
        // button.
        QTest::mouseClick(box->btnClose, Qt::LeftButton);
        QVERIFY(!window->translateBox());
        QTRY_VERIFY(!box);
    }

    void rowsFollowThePanelWidth()
    {
        // One row of each side, so both layouts have to follow the change from 280 to 420.
        receive(IM_TEXT_CHAT, {{"content", "hello"}});
        fixture.chat->sendTextMessage(QStringLiteral("hi"));
        window->resize(420, 400);
        // Layout and resize work can be queued as events, so they are delivered before the widths
        // are read.
        QCoreApplication::processEvents();
        for (int i = 0; i < window->listWidget->count(); ++i)
            QCOMPARE(rowAt(i)->width(), window->listWidget->width());
    }

    void pictureFromTheFileDialogIsSent()
    {
        const QString file = picture(QStringLiteral("chosen.png"));
        QString title;
        // Stands in for the dialog and answers with the file only when asked to open one; any
        // other kind gets an empty string, which is no choice.
        OrvelMessagePresenter::setFileDialogHandlerForTesting(
            [&](QWidget *, OrvelMessagePresenter::FileDialog kind, const QString &t, const QString &) {
                title = t;
                return kind == OrvelMessagePresenter::FileDialog::Open ? file : QString();
            });
        QTest::mouseClick(window->btnSendPic, Qt::LeftButton);
        QCOMPARE(title, QStringLiteral("Chose Picture"));
        // The picture is listed as soon as the click returns, while the message is waited for
        // below because it goes out later.
        QCOMPARE(window->imageList(), QStringList{file});
        QTRY_COMPARE_WITH_TIMEOUT(fixture.hub->sent.size(), 1, 10000);
        QCOMPARE(fixture.hub->sent[0].type, IM_IMAGE_CHAT);
    }

    void leavingTheClassDuringTheFileDialogSendsNothing()
    {
        const QString file = picture(QStringLiteral("late.png"));
        OrvelMessagePresenter::setFileDialogHandlerForTesting(
            [&](QWidget *, OrvelMessagePresenter::FileDialog, const QString &, const QString &) {
                window.reset(); // the class window goes while the dialog is open
                return file;
            });
        // The slot is called by name, with no click on a button that would be destroyed before the
        // call returns. The panel is deleted while its own slot is still running, so the code
        // after the dialog must not touch it.
        QMetaObject::invokeMethod(window.get(), "onSendPicture");
        QVERIFY(!window);
        // Gives any upload that was started by mistake time to reach the service before the
        // checks.
        QTest::qWait(100);
        QVERIFY(fixture.hub->sent.isEmpty());
        QCOMPARE(fixture.standin.requestsTo(QStringLiteral("/Public/chatPic")).size(), 0);
    }

    // Offscreen the screen cannot be grabbed: the cut ends without a dialog and sends nothing, and
    // the class window still comes back.
    void cutWithoutAScreenPicture_data()
    {
        QTest::addColumn<bool>("screenCut");
        QTest::addColumn<QStringList>("events");
        // The class window is hidden first and the schedule second; they come back in reverse
        // order. The application cut leaves both alone and announces nothing.
        QTest::newRow("screen cut") << true
                                    << QStringList{OrvelEvents::LIVE_SHOW_MIN, OrvelEvents::SCHEDULE_SHOW_MIN,
                                                   OrvelEvents::SCHEDULE_SHOW_MAX, OrvelEvents::LIVE_SHOW_MAX};
        QTest::newRow("application cut") << false << QStringList{};
    }
    void cutWithoutAScreenPicture()
    {
        QFETCH(bool, screenCut);
        QFETCH(QStringList, events);
        OrvelLiveChatWidget::setMinimiseWaitForTesting(20);
        // Set up before the click, as the events are compared right after it with no waiting: the
        // whole cut must run inside the click.
        EventRecorder recorder({OrvelEvents::LIVE_SHOW_MIN, OrvelEvents::SCHEDULE_SHOW_MIN,
                                OrvelEvents::SCHEDULE_SHOW_MAX, OrvelEvents::LIVE_SHOW_MAX});
        int dialogs = 0;
        // Counts dialogs and rejects them, so one opened by mistake shows up in the count instead
        // of blocking the run.
        OrvelMessagePresenter::setDialogHandlerForTesting([&](QDialog *) {
            ++dialogs;
            return int(QDialog::Rejected);
        });
        QTest::mouseClick(screenCut ? window->btnScreenShot : window->btnAppCut, Qt::LeftButton);
        QCOMPARE(recorder.names(), events);
        QCOMPARE(dialogs, 0);
        QCOMPARE(window->listWidget->count(), 0);
        QVERIFY(fixture.hub->sent.isEmpty());
        // The wait is a static setting and would otherwise carry over into later tests.
        OrvelLiveChatWidget::setMinimiseWaitForTesting(-1);
    }

    void textsInChinese()
    {
        OrvelTranslator::install(QStringLiteral("ZH_CN"));
        // The change of language reaches open windows as an event, so the queue is run before the
        // texts are read.
        QCoreApplication::processEvents();
        QCOMPARE(window->btnSend->text(), QStringLiteral("发送"));
        QCOMPARE(window->btnSendPic->toolTip(), QStringLiteral("发送图片"));
        QCOMPARE(window->btnScreenShot->toolTip(), QStringLiteral("截屏"));
        fixture.chat->sendTextMessage(QStringLiteral("hi"));
        QCOMPARE(row<WidgetMessageItemRight>(0)->labelName->text(), QStringLiteral("我"));
        // The file is no picture, so a system row reports the failure at once as row 1, right
        // after the text line.
        fixture.chat->sendImage(TestSupport::writeFile(TestSupport::testTmpDir() + "/bad.png", "no picture"));
        QCOMPARE(row<WidgetSysMessage>(1)->labelSysMsg->text(), QStringLiteral("图片发送失败"));
        QVERIFY(fixture.standin.setNamedFailure(QStringLiteral("500"), QStringLiteral("/new/NV1/Message/translate")));
        fixture.chat->translate(QStringLiteral("x"));
        QTRY_COMPARE_WITH_TIMEOUT(window->listWidget->count(), 3, 10000);
        QCOMPARE(row<WidgetSysMessage>(2)->labelSysMsg->text(), QStringLiteral("翻译错误"));
        // The translator belongs to the application and not to the panel, so English is put back
        // for later tests; the last check shows that an open panel follows the change back as
        // well.
        OrvelTranslator::install(QStringLiteral("EN_US"));
        QCoreApplication::processEvents();
        QCOMPARE(window->btnSend->text(), QStringLiteral("Send"));
    }
};

QTEST_MAIN(TestChatWindow)
#include "tst_chatwindow.moc"
