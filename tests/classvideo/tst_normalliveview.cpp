// The normal class page with its stand-in children and the real video column: pen modes, the
// popup group and where popups open, the pens popup, the like picker, sticker panels, the picture
// viewer, the PDF fallback, the tips pane by edition, the teaching plan and the wiring.
#include "app/OrvelEvents.h"
#include "model/OrvelBaseClassInfo.h"
#include "utils/OrvelHelper.h"
#include "utils/OrvelRole.h"
#include "utils/OrvelSessionData.h"
#include "view/class/normal/OrvelNormalLiveView.h"
#include "view/class/normal/bottom/OrvelLikeEffectWidget.h"
#include "view/class/normal/bottom/OrvelLiveBottomTool.h"
#include "view/class/normal/bottom/OrvelLiveVoiceView.h"
#include "view/class/normal/bottom/OrvelLiveVolume.h"
#include "view/class/normal/bottom/OrvelMaterialVideoView.h"
#include "view/class/normal/bottom/OrvelPaintBoardTool.h"
#include "view/class/normal/bottom/OrvelPensView.h"
#include "view/class/normal/chat/OrvelLiveChatImageWidget.h"
#include "view/class/normal/chat/OrvelLiveChatWidget.h"
#include "view/class/normal/courseware/OrvelLiveCoursewareWidget.h"
#include "view/class/normal/courseware/OrvelMaskControlWidget.h"
#include "view/class/normal/video/OrvelNormalLiveVideoWidget.h"
#include "view/common/OrvelMessagePresenter.h"
#include "view/device/OrvelDeviceSettingWidget.h"
#include "view/faceNama/OrvelFaceNamaWidget.h"
#include "view/faceNama/OrvelStickerNamaWidget.h"

#include <QDesktopServices>
#include <QPushButton>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

namespace {
// The own user's id. In the teacher edition this user is the teacher, and kTeacher is not added to
// the session.
const QString kSelf = QStringLiteral("300");
const QString kTeacher = QStringLiteral("100");
} // namespace

// Builds the page in a real window, drives it mostly by emitting its children's signals, and
// records what leaves it: tooltips, likes, opened addresses and questions. init() installs these
// recorders and cleanup() must take them out again, because the dispatcher, the URL handlers and
// the session outlive a single test.
class tst_normalliveview : public QObject
{
    Q_OBJECT
public:
    // Registered by member pointer and object, so cleanup() has to pass the same pair to remove
    // it.
    void onTooltip(const QString &, const NxAny &data) { tooltips << nxAnyValue<QString>(data); }
    void onSendLike(const QString &, const NxAny &data) { likes << nxAnyValue<int>(data); }

public slots:
    // Has to be a slot, because QDesktopServices calls its handler by name. It notes the address
    // instead of opening a browser.
    void openUrl(const QUrl &url) { opened << url.toString(); }

private slots:
    void init();
    void cleanup();
    void penModes_data();
    void penModes();
    void popupGroup_data();
    void popupGroup();
    void popupPositions_data();
    void popupPositions();
    void pensPopupHoverAndLeave();
    void likePickerTwiceAndSend();
    void stickerPanels();
    void secondPictureViewerReplacesTheFirst();
    void fallbackOnlyFromAnimatedCourseware_data();
    void fallbackOnlyFromAnimatedCourseware();
    void tipsPaneByEdition_data();
    void tipsPaneByEdition();
    void teachingPlan_data();
    void teachingPlan();
    void wiring();
    void drawingOffHidesTheColours();

private:
    OrvelNormalLiveView *makeView(int role);
    // Plays a space-separated list of steps on the current view, so makeView() must come first.
    void act(const QString &steps);

    // Owns the view through Qt's parent relation. Resetting it deletes the view too, and the view
    // pointer is then no longer usable.
    std::unique_ptr<QWidget> window;
    OrvelNormalLiveView *view = nullptr;
    QStringList tooltips;
    QList<int> likes;
    QStringList opened;
    QStringList questions;
    // What the replaced question box returns; a test sets it before causing the question.
    bool answer = true;
};

void tst_normalliveview::init()
{
    NxEventDispatcher::instance().registEventHandle(OrvelEvents::SHOW_TOOLTIPS, &tst_normalliveview::onTooltip, this);
    NxEventDispatcher::instance().registEventHandle(OrvelEvents::SEND_LIKE_EFFECT, &tst_normalliveview::onSendLike, this);
    QDesktopServices::setUrlHandler(QStringLiteral("https"), this, "openUrl");
    QDesktopServices::setUrlHandler(QStringLiteral("http"), this, "openUrl");
    // Local files are caught as well, so a file address that gets through shows up in opened
    // instead of reaching the desktop.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "openUrl");
    // A real question box would block the test waiting for a click. This one notes "title|text"
    // and answers at once.
    OrvelMessagePresenter::setQuestionHandlerForTesting([this](QWidget *, const QString &title, const QString &text) {
        questions << title + QLatin1Char('|') + text;
        return answer;
    });
}

void tst_normalliveview::cleanup()
{
    // The page goes first, while the recorders and session data it may use are still in place. A
    // test that has already reset the window loses nothing here.
    window.reset();
    view = nullptr;
    NxEventDispatcher::instance().removeEventHandle(OrvelEvents::SHOW_TOOLTIPS, &tst_normalliveview::onTooltip, this);
    NxEventDispatcher::instance().removeEventHandle(OrvelEvents::SEND_LIKE_EFFECT, &tst_normalliveview::onSendLike, this);
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    // An empty handler removes the lambda, which captured this test object.
    OrvelMessagePresenter::setQuestionHandlerForTesting({});
    // The session is shared by the whole program, so users left in it would appear in the next
    // test's class.
    OrvelSessionData::instance().removeOtherUsers();
    OrvelSessionData::instance().removeSelfUser();
    // Objects closed with deleteLater() wait for an event loop. Deleting them now keeps them from
    // running into the next test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    tooltips.clear();
    likes.clear();
    opened.clear();
    questions.clear();
    answer = true;
}

OrvelNormalLiveView *tst_normalliveview::makeView(int role)
{
    // The edition and the users are set before the view is built, because what the view shows at
    // the start, such as the tips pane, depends on them.
    OrvelHelper::setRoleTypeForTesting(role);
    OrvelUserInfo self;
    self.uid = kSelf;
    self.isSelf = true;
    self.role = role;
    OrvelSessionData::instance().addUser(self);
    OrvelUserInfo teacher;
    teacher.uid = kTeacher;
    teacher.role = OrvelRole::TEACHER;
    // A teacher edition already has its teacher in the own user, so a second one is added only for
    // other roles.
    if (role != OrvelRole::TEACHER)
        OrvelSessionData::instance().addUser(teacher);

    window = std::make_unique<QWidget>();
    auto *layout = new QVBoxLayout(window.get());
    // Without margins the view fills the window, so resizing the window resizes the view by the
    // same amount.
    layout->setContentsMargins(0, 0, 0, 0);
    view = new OrvelNormalLiveView(window.get());
    layout->addWidget(view);
    window->resize(1238, 691);
    window->show();
    // Lets the first layout happen, since several tests read positions as soon as this returns.
    QCoreApplication::processEvents();
    return view;
}

// Steps: pen, text, mask, shape:N (the pens popup's signal alone), penshape:N (a choice in the pens
// popup: its shape and its signal), colour, voice, video, volume, device, beauty, off and on (the
// teacher's drawing permission).
void tst_normalliveview::act(const QString &steps)
{
    OrvelLiveBottomTool *tool = view->bottomTool();
    // Empty parts are skipped, so extra spaces do no harm. An unknown step fails the test and ends
    // act() at that point.
    for (const QString &step : steps.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        // Takes everything after the first colon: "penshape:3" gives "3", and a step without a
        // colon gives an empty string.
        const QString arg = step.section(QLatin1Char(':'), 1);
        // The signals are emitted directly and no button is clicked, so a button found checked
        // afterwards was set by the page's own handling.
        if (step == QLatin1String("pen"))
            emit tool->onPenClicked();
        else if (step == QLatin1String("text"))
            emit tool->onTextClicked();
        else if (step == QLatin1String("mask"))
            emit tool->sigMaskClicked();
        else if (step.startsWith(QLatin1String("shape:")))
            emit view->pensView()->sigSeclectPenMode(arg.toInt());
        else if (step.startsWith(QLatin1String("penshape:")))
            view->pensView()->setPenMode(arg.toInt());
        else if (step == QLatin1String("colour"))
            emit tool->onColorClicked();
        else if (step == QLatin1String("voice"))
            emit tool->onVioceClicked();
        else if (step == QLatin1String("video"))
            emit tool->sigVideoClicked();
        else if (step == QLatin1String("volume"))
            emit tool->onVolumeClicked();
        else if (step == QLatin1String("device"))
            emit tool->onSettingClicked();
        else if (step == QLatin1String("beauty"))
            emit tool->sigBeautyClicked();
        else if (step == QLatin1String("off") || step == QLatin1String("on"))
            view->setDrawingEnabled(step == QLatin1String("on"));
        else
            QFAIL(qPrintable(QStringLiteral("unknown step ") + step));
        // A popup closed with deleteLater() is really gone before the next step, so that step and
        // the checks do not meet a half-closed one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

void tst_normalliveview::penModes_data()
{
    QTest::addColumn<QString>("steps");
    // -1 means no tool, 10 the mask and 100 text. The smaller positive values are pen shapes, and
    // 1 is what the pen gives when no shape was chosen.
    QTest::addColumn<int>("penMode");
    QTest::addColumn<QString>("checked"); // bottom tool buttons checked
    QTest::addColumn<bool>("maskSlider");

    QTest::newRow("pen") << "pen" << 1 << "btnPen" << false;
    QTest::newRow("pen twice") << "pen pen" << -1 << "" << false;
    // Choosing a shape already turns the pen on with it, so the press that follows turns it off.
    QTest::newRow("shape then pen with that shape") << "penshape:3 shape:3 pen" << -1 << "" << false;
    // The signal alone sets 4, the choice then sets 6, and the pen is on throughout, so the last
    // press switches it off.
    QTest::newRow("pens popup choice then pen") << "shape:4 penshape:6 pen" << -1 << "" << false;
    // The first press turns the chosen shape off and the second brings back 6, not 1: the shape is
    // remembered while the pen is off.
    QTest::newRow("pens popup choice, pen off and on") << "penshape:6 pen pen" << 6 << "btnPen" << false;
    QTest::newRow("text") << "text" << 100 << "btnText" << false;
    QTest::newRow("text twice") << "text text" << -1 << "" << false;
    QTest::newRow("pen then text") << "pen text" << 100 << "btnText" << false;
    QTest::newRow("mask") << "mask" << 10 << "btnMask" << true;
    QTest::newRow("mask twice") << "mask mask" << -1 << "" << false;
    QTest::newRow("text while masking") << "mask text" << 100 << "btnText" << false;
    QTest::newRow("pen while masking") << "mask pen" << 1 << "btnPen" << false;
    // A shape chosen while masking takes over as the tool: the pen button becomes checked and the
    // mask slider goes away.
    QTest::newRow("shape while masking") << "mask shape:5" << 5 << "btnPen" << false;
    // Drawing taken away drops the tool; once allowed again one press on the pen picks it.
    QTest::newRow("pen, drawing off") << "pen off" << -1 << "" << false;
    // If the pen still counted as pressed after drawing was taken away, this single press would
    // turn it off and give -1.
    QTest::newRow("pen, drawing off and on, pen") << "pen off on pen" << 1 << "btnPen" << false;
    QTest::newRow("mask, drawing off") << "mask off" << -1 << "" << false;
}

void tst_normalliveview::penModes()
{
    QFETCH(QString, steps);
    QFETCH(int, penMode);
    QFETCH(QString, checked);
    QFETCH(bool, maskSlider);

    makeView(OrvelRole::TEACHER);
    QCOMPARE(view->coursewareWidget()->getPenMode(), -1);
    act(steps);
    QCOMPARE(view->penMode(), penMode);
    // The page and the courseware keep the mode separately, and drawing follows the courseware, so
    // the two must agree.
    QCOMPARE(view->coursewareWidget()->getPenMode(), penMode);
    QStringList on;
    // Collects all the checked buttons, so a second one left checked by mistake makes the joined
    // text differ from the expected single name.
    for (const char *name : {"btnPen", "btnText", "btnMask"}) {
        if (view->bottomTool()->button(name)->isChecked())
            on << QLatin1String(name);
    }
    QCOMPARE(on.join(QLatin1Char(' ')), checked);
    QCOMPARE(view->maskControl()->isVisible(), maskSlider);
    if (maskSlider) {
        // The maximum is a third of the view's width, rounded down: a view 1238 wide gives 412.
        QCOMPARE(view->maskControl()->sliderMaximum(), view->width() / 3);
        QCOMPARE(view->maskControl()->sliderValue(), 100);
    }
}

void tst_normalliveview::popupGroup_data()
{
    QTest::addColumn<QString>("steps");
    // At most one popup of the group is open after any row; an empty text means none. The mask
    // slider has its own column because it is not a member of the group.
    QTest::addColumn<QString>("open");
    QTest::addColumn<bool>("colourChecked");
    QTest::addColumn<bool>("maskSlider");

    QTest::newRow("colour") << "colour" << "colour" << true << false;
    QTest::newRow("colour twice") << "colour colour" << "" << false << false;
    QTest::newRow("volume closes colour") << "colour volume" << "volume" << false << false;
    QTest::newRow("one after another") << "voice video colour" << "colour" << true << false;
    QTest::newRow("device") << "device" << "device" << false << false;
    QTest::newRow("device twice") << "device device" << "" << false << false;
    QTest::newRow("beauty closes device") << "device beauty" << "beauty" << false << false;
    QTest::newRow("voice closes beauty") << "beauty voice" << "voice" << false << false;
    // The rule works one way: starting the mask closes an open popup, but opening a popup, as in
    // the next row, leaves the mask as it is.
    QTest::newRow("mask closes the group") << "volume device mask" << "" << false << true;
    QTest::newRow("the group leaves the mask") << "mask video" << "video" << false << true;
}

void tst_normalliveview::popupGroup()
{
    QFETCH(QString, steps);
    QFETCH(QString, open);
    QFETCH(bool, colourChecked);
    QFETCH(bool, maskSlider);

    makeView(OrvelRole::TEACHER);
    // A QPointer turns null when its widget is destroyed, which lets the end of the test tell a
    // deleted popup from a hidden one.
    QPointer<OrvelDeviceSettingWidget> firstDevice;
    QPointer<OrvelFaceNamaWidget> firstBeauty;
    const QStringList list = steps.split(QLatin1Char(' '));
    for (const QString &step : list) {
        act(step);
        // Keeps the first popup seen and looks again only while there is none. After "device
        // device" it refers to the one that the second step closed.
        if (!firstDevice)
            firstDevice = view->devicePopup();
        if (!firstBeauty)
            firstBeauty = view->beautyPanel();
    }
    QStringList shown;
    if (view->colourPopup()->isVisible())
        shown << QStringLiteral("colour");
    if (view->voicePanel()->isVisible())
        shown << QStringLiteral("voice");
    if (view->materialVideoView()->isVisible())
        shown << QStringLiteral("video");
    if (view->volumePopup()->isVisible())
        shown << QStringLiteral("volume");
    // The device popup and the beauty panel exist only while open, so the pointer itself is the
    // answer. The four above stay in place and are shown or hidden.
    if (view->devicePopup())
        shown << QStringLiteral("device");
    if (view->beautyPanel())
        shown << QStringLiteral("beauty");
    QCOMPARE(shown.join(QLatin1Char(' ')), open);
    QCOMPARE(view->bottomTool()->button("btnColor")->isChecked(), colourChecked);
    QCOMPARE(view->maskControl()->isVisible(), maskSlider);
    // A closed device popup or beauty panel is gone, not just hidden.
    if (!open.contains(QLatin1String("device")) && list.contains(QStringLiteral("device")))
        QVERIFY(!firstDevice);
    if (!open.contains(QLatin1String("beauty")) && list.contains(QStringLiteral("beauty")))
        QVERIFY(!firstBeauty);
}

void tst_normalliveview::popupPositions_data()
{
    QTest::addColumn<QString>("popup");
    // The popup name is also the step that act() plays to open it.
    QTest::newRow("colour") << "colour";
    QTest::newRow("voice") << "voice";
    QTest::newRow("video") << "video";
    QTest::newRow("volume") << "volume";
    QTest::newRow("device") << "device";
    QTest::newRow("beauty") << "beauty";
}

void tst_normalliveview::popupPositions()
{
    QFETCH(QString, popup);

    makeView(OrvelRole::TEACHER);
    OrvelLiveBottomTool *tool = view->bottomTool();
    // Works out the place from where the button is at the time of the call, so calling it again
    // after the resize gives the new target.
    auto expected = [&](bool resized) -> QRect {
        // The tool reports global points, while a popup's geometry is relative to the view, so
        // each point is converted first.
        auto at = [&](QPoint global) { return view->mapFromGlobal(global); };
        QWidget *w = nullptr;
        QPoint p;
        if (popup == QLatin1String("colour")) {
            w = view->colourPopup();
            const QPoint b = at(tool->getColorButtonPos());
            // The popup's right edge meets the button's x and its bottom ends 10 above the button.
            // With the button at (900, 640) and a popup of 200 x 100, that is (700, 530).
            p = QPoint(b.x() - w->width(), b.y() - w->height() - 10);
        } else if (popup == QLatin1String("voice")) {
            w = view->voicePanel();
            const QPoint b = at(tool->getVoiceButtonPos());
            p = QPoint(b.x() - w->width(), b.y() - w->height() - 10);
        } else if (popup == QLatin1String("video")) {
            w = view->materialVideoView();
            const QPoint b = at(tool->getVideoButtonPos());
            // The video panel opens 10 above the button, but the gap is 5 once a resize has placed
            // it again.
            p = QPoint(b.x() - w->width(), b.y() - w->height() - (resized ? 5 : 10));
        } else if (popup == QLatin1String("volume")) {
            w = view->volumePopup();
            const QPoint b = at(tool->getVolumeButtonPos());
            // Unlike the others, the volume popup starts at the button's x and extends to the
            // right, with a gap of 5.
            p = QPoint(b.x(), b.y() - w->height() - 5);
        } else if (popup == QLatin1String("device")) {
            w = view->devicePopup();
            const QPoint b = at(tool->getSettingButtonPos());
            // The right edge reaches 40 past the button's x, and for the beauty panel below it is
            // 45.
            p = QPoint(b.x() - w->width() + 40, b.y() - w->height() - 10);
        } else {
            w = view->beautyPanel();
            const QPoint b = at(tool->getBeautyButtonPos());
            p = QPoint(b.x() - w->width() + 45, b.y() - w->height() - 10);
        }
        // The size is the popup's own, so the comparison really tests only the position.
        return QRect(p, w->size());
    };
    auto actual = [&]() -> QRect {
        // The casts are needed because the branches return different widget types and the
        // conditional operator has to have a common one.
        QWidget *w = popup == QLatin1String("colour")   ? static_cast<QWidget *>(view->colourPopup())
                     : popup == QLatin1String("voice")  ? static_cast<QWidget *>(view->voicePanel())
                     : popup == QLatin1String("video")  ? static_cast<QWidget *>(view->materialVideoView())
                     : popup == QLatin1String("volume") ? static_cast<QWidget *>(view->volumePopup())
                     : popup == QLatin1String("device") ? static_cast<QWidget *>(view->devicePopup())
                                                        : static_cast<QWidget *>(view->beautyPanel());
        return w->geometry();
    };

    act(popup);
    QCOMPARE(actual(), expected(false));
    window->resize(1500, 820);
    QCoreApplication::processEvents();
    // Makes sure the resize reached the view. Otherwise the next comparison would mostly repeat
    // the one before it.
    QVERIFY(view->width() > 1400);
    QCOMPARE(actual(), expected(true));
    // The mask slider is placed on a resize even though this test never turns the mask on. It is
    // centred on the courseware, not the view: with a courseware 1100 wide and a control 300 wide,
    // x is 550 - 150 = 400.
    QCOMPARE(view->maskControl()->pos(),
             QPoint(view->coursewareWidget()->width() / 2 - view->maskControl()->width() / 2, view->height() - 100));
}

void tst_normalliveview::pensPopupHoverAndLeave()
{
    makeView(OrvelRole::STUDENT);
    OrvelPensView *pens = view->pensView();
    // Whether the popup stays open depends on where the cursor is, so the cursor is first parked
    // away from it.
    QCursor::setPos(0, 0);
    emit view->bottomTool()->sigPenHoverChanged(true);
    QVERIFY(pens->isVisible());
    const QPoint b = view->mapFromGlobal(view->bottomTool()->getPenButtonPos());
    // Centred on the button's point and then moved 23 to the right, with no gap below. For a
    // button at (400, 640) and a popup of 146 x 60, that is (350, 580).
    QCOMPARE(pens->pos(), QPoint(b.x() - pens->width() / 2 + 23, b.y() - pens->height()));

    // Leaving the pen button towards the popup keeps it open.
    QCursor::setPos(pens->mapToGlobal(pens->rect().center()));
    // The cursor is moved before the signal because the page looks at it when the button is left.
    // The last case below sends the same signal with the cursor elsewhere, and the popup closes.
    emit view->bottomTool()->sigPenHoverChanged(false);
    QVERIFY(pens->isVisible());
    // Leaving the popup closes it.
    QEvent leave(QEvent::Leave);
    // The leave event is sent by hand and handled before this call returns, so the result can be
    // checked on the next line.
    QCoreApplication::sendEvent(pens, &leave);
    QVERIFY(!pens->isVisible());

    emit view->bottomTool()->sigPenHoverChanged(true);
    QCursor::setPos(0, 0);
    emit view->bottomTool()->sigPenHoverChanged(false);
    QVERIFY(!pens->isVisible());
}

void tst_normalliveview::likePickerTwiceAndSend()
{
    makeView(OrvelRole::TEACHER);
    OrvelLikeEffectWidget *picker = view->likePicker();
    OrvelEvents::dispatch(OrvelEvents::SHOW_LIKE_EFFECT_WIDGET);
    QVERIFY(picker->isVisible());
    QCOMPARE(picker->size(), QSize(285, 222));
    // The effects are loaded once, on the first opening; the count must still be 1 after the
    // picker has been closed.
    QCOMPARE(picker->loadCount(), 1);
    const QPoint chat = view->chatWidget()->mapTo(view, QPoint(0, 0));
    QCOMPARE(picker->pos(), QPoint(chat.x(), chat.y() - 10));

    // After a resize the picker follows the chat a moment later.
    window->resize(1400, 760);
    // The chat settles in more than one layout pass; the picker follows where it ends up.
    const auto aboveChat = [&] { return view->chatWidget()->mapTo(view, QPoint(0, 0)) - QPoint(0, 10); };
    // Both sides are evaluated again on each retry, so the target moves along with the chat while
    // its layout settles.
    QTRY_COMPARE(picker->pos(), aboveChat());
    // A slow machine may lay the chat out once more after that: the picker follows it again.
    QTest::qWait(100);
    QTRY_COMPARE(picker->pos(), aboveChat());

    // The choice comes back through the dispatcher as SEND_LIKE_EFFECT and lands in onSendLike().
    emit picker->sigEffectClicked(4);
    QCOMPARE(likes, QList<int>{4});

    // The event that opened the picker also closes it when it is open.
    OrvelEvents::dispatch(OrvelEvents::SHOW_LIKE_EFFECT_WIDGET);
    QVERIFY(!picker->isVisible());
    QCOMPARE(picker->loadCount(), 1);
}

void tst_normalliveview::stickerPanels()
{
    makeView(OrvelRole::STUDENT); // the own user is a student, its tile is the second
    OrvelNormalLiveVideoWidget *column = view->videoColumn();
    // The user id decides which panel opens. The own id goes to the teacher panel even though this
    // user is a student; other ids go to the student panel.
    emit column->sigTeaStickerWidget(kSelf, true);
    QPointer<OrvelStickerNamaWidget> own = view->teacherStickerPanel();
    QVERIFY(own);
    QVERIFY(own->isVisible());
    QCOMPARE(own->userId(), kSelf);
    const QPoint t = view->mapFromGlobal(column->teacherVideoGlobalPos());
    // The panel sits to the left of the tile with a gap of 15, level with its top: a tile at x
    // 1000 and a panel 300 wide give 685.
    QCOMPARE(own->pos(), QPoint(t.x() - own->width() - 15, t.y()));

    emit column->sigTeaStickerWidget(QStringLiteral("555"), true);
    QPointer<OrvelStickerNamaWidget> other = view->studentStickerPanel();
    QVERIFY(other && other->isVisible());
    // The own panel is hidden, not deleted; its reset count is still read at the end.
    QVERIFY(!own->isVisible());
    const QPoint s = view->mapFromGlobal(column->studentVideoGlobalPos());
    QCOMPARE(other->pos(), QPoint(s.x() - other->width() - 15, s.y()));

    // The panel stays the one made first, for its first member.
    emit column->sigTeaStickerWidget(QStringLiteral("556"), true);
    QCOMPARE(view->studentStickerPanel(), other.data());
    QCOMPARE(other->userId(), QStringLiteral("555"));

    // Resets the student panel alone, so the own user's effects must survive it.
    OrvelEvents::dispatch(OrvelEvents::DISABLE_STUDENT_STICKER);
    QCOMPARE(other->resetCount(), 1);
    QCOMPARE(own->resetCount(), 0);
}

void tst_normalliveview::secondPictureViewerReplacesTheFirst()
{
    makeView(OrvelRole::STUDENT);
    // The number is the index of the picture to show first, so 1 stands for b.png.
    emit view->chatWidget()->sigImageViewer({QStringLiteral("a.png"), QStringLiteral("b.png")}, 1);
    QPointer<OrvelLiveChatImageWidget> first = view->pictureViewer();
    QVERIFY(first && first->isVisible() && first->isWindow());
    QCOMPARE(first->currentIndex(), 1);
    emit view->chatWidget()->sigImageViewer({QStringLiteral("c.png")}, 0);
    QPointer<OrvelLiveChatImageWidget> second = view->pictureViewer();
    QVERIFY(second != first);
    QCOMPARE(second->images(), QStringList{QStringLiteral("c.png")});
    // The replaced viewer may be waiting for deferred deletion, so pending deletes are run before
    // checking that it is gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!first);
    // The view owns the open viewer.
    window.reset();
    // The viewer is a window of its own, yet it must disappear with the page instead of staying
    // open after it.
    QVERIFY(!second);
}

void tst_normalliveview::fallbackOnlyFromAnimatedCourseware_data()
{
    QTest::addColumn<int>("materialType");
    QTest::addColumn<bool>("toast");
    QTest::newRow("animated") << 1 << true;
    QTest::newRow("pdf shown already") << 0 << false;
}

void tst_normalliveview::fallbackOnlyFromAnimatedCourseware()
{
    QFETCH(int, materialType);
    QFETCH(bool, toast);

    makeView(OrvelRole::STUDENT);
    view->coursewareWidget()->setMaterialType(materialType);
    view->fallbackToPdf(true);
    QCOMPARE(view->coursewareWidget()->getMaterialType(), 0);
    // Switching the courseware back is blocked only when the fallback really changed something. If
    // the PDF was already shown, switching stays allowed and no message appears.
    QCOMPARE(view->coursewareWidget()->isSwitchMaterialEnabled(), !toast);
    QCOMPARE(tooltips.size(), toast ? 1 : 0);
    if (toast)
        QCOMPARE(tooltips.first(), QStringLiteral("The other party does not support animated courseware \n and has "
                                                  "automatically switched to pdf courseware for you"));
}

void tst_normalliveview::tipsPaneByEdition_data()
{
    QTest::addColumn<int>("role");
    QTest::addColumn<bool>("tips");
    QTest::newRow("teacher edition") << 0 << true;
    QTest::newRow("student edition") << 1 << false;
}

void tst_normalliveview::tipsPaneByEdition()
{
    QFETCH(int, role);
    QFETCH(bool, tips);
    makeView(role);
    QCOMPARE(view->coursewareWidget()->isTipsShown(), tips);
    // Drawing defaults come from the colour popup.
    QCOMPARE(view->coursewareWidget()->penColor(), view->colourPopup()->getCurColor());
    // Compared with the popup's current value, not a fixed number, so the popup and the courseware
    // cannot start out differently.
    QCOMPARE(view->coursewareWidget()->fontSize(), view->colourPopup()->getFontSize());
    QCOMPARE(view->coursewareWidget()->penWidth(), 3);
}

void tst_normalliveview::teachingPlan_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("yes");
    QTest::addColumn<QString>("opened");

    QTest::newRow("web page") << "https://plan.test/7700" << true << "https://plan.test/7700";
    QTest::newRow("plain http") << "http://plan.test/7700" << true << "http://plan.test/7700";
    QTest::newRow("declined") << "https://plan.test/7700" << false << "";
    // The answer here is yes, so it is the address check, not the user, that keeps the file from
    // being opened.
    QTest::newRow("local file refused") << "file:///etc/passwd" << true << "";
    // The question is asked even when there is no address; agreeing then opens nothing.
    QTest::newRow("no plan") << "" << true << "";
}

void tst_normalliveview::teachingPlan()
{
    QFETCH(QString, url);
    QFETCH(bool, yes);
    QFETCH(QString, opened);

    makeView(OrvelRole::TEACHER);
    OrvelBaseClassInfo info;
    info.teachPlanUrl = url;
    // Set after the view is built, so the page cannot rely on an address it read while being
    // built.
    OrvelSessionData::instance().setBaseClassInfo(info);
    // Set before the signal, because the question is asked while the signal is being handled.
    answer = yes;
    emit view->bottomTool()->onTeachPlanClicked();
    // Each row expects exactly one question, including the rows where nothing opens.
    QCOMPARE(questions, QStringList{QStringLiteral("orvel|Do you want open the teach plan ?")});
    // The fetched column hides the member of the same name, so this-> is needed to reach the
    // recorded addresses. An empty list joins to an empty text.
    QCOMPARE(this->opened.join(QLatin1Char(' ')), opened);
}

void tst_normalliveview::wiring()
{
    makeView(OrvelRole::TEACHER);
    OrvelLiveBottomTool *tool = view->bottomTool();
    OrvelLiveCoursewareWidget *courseware = view->coursewareWidget();
    // The spies are attached once the view is built, so signals sent during construction are not
    // counted.
    QSignalSpy switches(view, &OrvelNormalLiveView::onSwitchClass);
    QSignalSpy modes(view, &OrvelNormalLiveView::onClassModeChange);
    QSignalSpy volumes(view, &OrvelNormalLiveView::onPlayVolumeChange);
    QSignalSpy tips(view, &OrvelNormalLiveView::sigSaveTips);

    emit tool->switchClass();
    emit tool->onClearClicked();
    emit tool->onCancelClicked();
    emit tool->sigTipsClicked();
    view->setModeIndex(2);
    // Setting the same mode again must not report a change, which is why the count below is 1 and
    // not 2.
    view->setModeIndex(2);
    view->setVolumeLevel(3);
    emit view->colourPopup()->sigColorSelected(QColor(Qt::blue));
    emit view->colourPopup()->sigFontSizeSelected(24);
    emit view->maskControl()->sigMaskChange(120);
    // The page passes on all four arguments unchanged and in order.
    emit courseware->sigSaveTips(QStringLiteral("tip"), 2, QStringLiteral("m1"), 0);

    QCOMPARE(switches.count(), 1);
    QCOMPARE(courseware->clearCount(), 1);
    QCOMPARE(courseware->undoCount(), 1);
    QCOMPARE(courseware->isTipsShown(), false); // the teacher edition opened it, the button closed it
    QCOMPARE(modes.count(), 1);
    // The outer first() is the first emission, the inner one its first argument.
    QCOMPARE(modes.first().first().toInt(), 2);
    QCOMPARE(view->modeIndex(), 2);
    QCOMPARE(volumes.count(), 1);
    QCOMPARE(volumes.first().first().toInt(), 3);
    QCOMPARE(view->volumeLevel(), 3);
    QCOMPARE(courseware->penColor(), QColor(Qt::blue));
    QCOMPARE(courseware->fontSize(), 24);
    QCOMPARE(courseware->maskSize(), 120);
    QCOMPARE(tips.count(), 1);
    QCOMPARE(tips.first(), (QList<QVariant>{QStringLiteral("tip"), 2, QStringLiteral("m1"), 0}));

    view->setSwitchClassVisible(true);
    QVERIFY(view->isSwitchClassVisible());
}

void tst_normalliveview::drawingOffHidesTheColours()
{
    makeView(OrvelRole::STUDENT);
    act(QStringLiteral("colour"));
    QVERIFY(view->colourPopup()->isVisible());
    // penModes() covers the tool being dropped. This covers the rest: an open colour popup closes
    // and the pen button is disabled until drawing is allowed again.
    view->setDrawingEnabled(false);
    QVERIFY(!view->colourPopup()->isVisible());
    QVERIFY(!view->bottomTool()->button("btnPen")->isEnabled());
    view->setDrawingEnabled(true);
    QVERIFY(view->bottomTool()->button("btnPen")->isEnabled());
}

QTEST_MAIN(tst_normalliveview)
#include "tst_normalliveview.moc"
