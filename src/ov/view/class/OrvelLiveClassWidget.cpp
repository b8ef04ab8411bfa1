/*
 * Builds the classroom window and moves it between three stacked pages: mode 0 is the normal view,
 * 1 the prize view and 2 the full view. A change made on a page tells the controller first and
 * then calls switchModeView, while a mode that comes in through setClassMode only switches the
 * page and sends nothing. The remaining setters mainly hand their values on to the normal or the
 * prize view. buildForm has to run before the pages are made, because they go into the layout it
 * creates.
 */
#include "view/class/OrvelLiveClassWidget.h"

#include "app/OrvelEvents.h"
#include "controller/OrvelLiveClassController.h"
#include "utils/OrvelRole.h"
#include "utils/OrvelSessionData.h"
#include "utils/OrvelViewIds.h"
#include "view/class/full/OrvelLiveFullView.h"
#include "view/class/normal/OrvelNormalLiveView.h"
#include "view/class/prize/OrvelLiveStuPrizeView.h"
#include "view/class/prize/OrvelLiveTeaPrizeView.h"
#include "view/common/OrvelMessagePresenter.h"
#include "view/component/MMessageToast.h"

#include <QApplication>
#include <QDebug>
#include <QScreen>
#include <QEvent>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {
// The style sheet paints the resource as a border image, which stretches it over the fixed 20 x 20
// button. Without a focus policy, a click on a title button leaves the keyboard focus where it
// was.
QPushButton *titleButton(QWidget *parent, const char *name, const char *image, bool fillBackground)
{
    auto *button = new QPushButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setFixedSize(20, 20);
    button->setFocusPolicy(Qt::NoFocus);
    button->setAutoFillBackground(fillBackground);
    button->setStyleSheet(QStringLiteral("QPushButton { border-image: url(%1); outline: none; }").arg(QLatin1String(image)));
    return button;
}
} // namespace

OrvelLiveClassWidget::OrvelLiveClassWidget(QWidget *parent)
    : MFramelessWindow(parent)
    , OrvelView(QString::fromLatin1(OrvelViewIds::LIVE_CLASS))
{
    // The cast gives null when getController() returns nothing or another controller type, so each
    // later use of m_controller is checked first.
    m_controller = dynamic_cast<OrvelLiveClassController *>(getController());
    buildForm();

    m_pages = new QStackedWidget(m_classRootView);
    m_pages->setObjectName(QStringLiteral("classPages"));
    m_classArea->addWidget(m_pages);
    m_normalView = new OrvelNormalLiveView(m_pages);
    m_fullView = new OrvelLiveFullView(m_pages);
    const OrvelUserInfo *self = OrvelSessionData::instance().getSelfUser();
    // With no self user the window falls back to the student's prize view. The choice is made
    // once; a later change of role does not swap the page.
    if (self && self->role == OrvelRole::TEACHER)
        m_prizeView = new OrvelLiveTeaPrizeView(m_pages);
    else
        m_prizeView = new OrvelLiveStuPrizeView(m_pages);
    // The first widget added to a QStackedWidget becomes the current one. The full view is
    // therefore current until switchModeView(0) below, which calls leaveMode() on it although it
    // was never entered. Stack positions do not match mode numbers, so pages are selected by
    // pointer.
    m_pages->addWidget(m_fullView);
    m_pages->addWidget(m_normalView);
    m_pages->addWidget(m_prizeView);

    connect(m_normalView, &OrvelNormalLiveView::onClassModeChange, this, &OrvelLiveClassWidget::changeClassMode);
    connect(m_prizeView, &OrvelLivePrizeView::onClassModeChange, this, &OrvelLiveClassWidget::changeClassMode);
    // backToClassMode carries no mode, so the lambda supplies 0 and then takes the same two steps
    // as changeClassMode.
    connect(m_fullView, &OrvelLiveFullView::backToClassMode, this, [this] {
        if (m_controller)
            m_controller->sendClassModeMessage(0);
        switchModeView(0);
    });
    if (m_controller) {
        OrvelLiveClassController *c = m_controller;
        connect(m_normalView, &OrvelNormalLiveView::onSwitchClass, c, &OrvelLiveClassController::sendSwitchClassMessage);
        connect(m_normalView, &OrvelNormalLiveView::onPlayVolumeChange, c, &OrvelLiveClassController::setPlayVolume);
        connect(m_normalView, &OrvelNormalLiveView::sigTeaVideoCut, c, &OrvelLiveClassController::setVideoZoom);
        connect(m_normalView, &OrvelNormalLiveView::sigSaveTips, c, &OrvelLiveClassController::saveSelfTip);
        connect(m_prizeView, &OrvelLivePrizeView::onClassPrize, c, &OrvelLiveClassController::sendAwardMessage);
    }
    connect(m_normalView, &OrvelNormalLiveView::sigTeaVideoShowTip, m_normalView,
            &OrvelNormalLiveView::showTeacherCameraClosed);
    connect(m_btnClose, &QPushButton::clicked, this, &OrvelLiveClassWidget::confirmClose);
    connect(m_btnMaxsize, &QPushButton::clicked, this, &OrvelLiveClassWidget::onBtnMaxSizeClicked);
    connect(m_btnMinSize, &QPushButton::clicked, this, &QWidget::showMinimized);

    // Every member announces class mode 0 when its window opens.
    if (m_controller)
        m_controller->sendClassModeMessage(0);
    switchModeView(0);

    // Comes after the pages exist and the first mode is entered: the setters offered to the
    // controller use m_normalView and m_prizeView without null checks.
    if (m_controller)
        m_controller->setupView(this);
    setTitleBar(m_titleBar);
    addCaptionWidget(m_logo);
    setResizeable(true);
}

OrvelLiveClassWidget::~OrvelLiveClassWidget()
{
    // Any class video player closes with the class.
    OrvelEvents::dispatch(QString::fromLatin1(OrvelEvents::SHOW_MEDIA), QString());
}

// Creates the fixed parts: the title bar and, below it, the empty m_classArea that the constructor
// fills with the page stack.
void OrvelLiveClassWidget::buildForm()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("OrvelLiveClassWidget"));
    resize(1120, 652);
    setMinimumSize(1120, 0);
    setWindowTitle(tr("Class Room"));

    auto *verticalLayout_4 = new QVBoxLayout(this);
    verticalLayout_4->setObjectName(QStringLiteral("verticalLayout_4"));
    verticalLayout_4->setSpacing(0);
    verticalLayout_4->setContentsMargins(0, 0, 0, 0);

    m_classRootView = new QWidget(this);
    m_classRootView->setObjectName(QStringLiteral("classRootView"));
    m_classRootView->setAttribute(Qt::WA_StyledBackground, true);
    m_classRootView->setStyleSheet(QStringLiteral("#classRootView { border: 1px solid #cccccc; }"));
    auto *verticalLayout_2 = new QVBoxLayout(m_classRootView);
    verticalLayout_2->setObjectName(QStringLiteral("verticalLayout_2"));
    verticalLayout_2->setSpacing(0);
    // The one-pixel margins keep the title bar and the pages from covering the border that the
    // style sheet draws around classRootView.
    verticalLayout_2->setContentsMargins(1, 1, 1, 1);
    verticalLayout_4->addWidget(m_classRootView);

    m_titleBar = new QWidget(m_classRootView);
    m_titleBar->setObjectName(QStringLiteral("liveClassTitleWidget"));
    m_titleBar->setFixedHeight(40);
    m_titleBar->setAttribute(Qt::WA_StyledBackground, true);
    m_titleBar->setStyleSheet(
        QStringLiteral("#liveClassTitleWidget { border-image: url(:/image/background/head-line.png); }"));
    auto *horizontalLayout_3 = new QHBoxLayout(m_titleBar);
    horizontalLayout_3->setObjectName(QStringLiteral("horizontalLayout_3"));
    // The left margin of 90 roughly balances the right side, where three 20-pixel buttons and the
    // margin of 10 take 70 pixels plus spacing. This keeps the logo, held between two stretches,
    // near the middle of the bar.
    horizontalLayout_3->setContentsMargins(90, 0, 10, 0);
    horizontalLayout_3->addStretch();
    m_logo = new QWidget(m_titleBar);
    m_logo->setObjectName(QStringLiteral("verticalWidget"));
    m_logo->setFixedSize(90, 21);
    m_logo->setAttribute(Qt::WA_StyledBackground, true);
    m_logo->setStyleSheet(QStringLiteral("#verticalWidget { border-image: url(:/image/class/logo.png); }"));
    horizontalLayout_3->addWidget(m_logo);
    horizontalLayout_3->addStretch();
    m_btnMinSize = titleButton(m_titleBar, "btnMinSize", ":/image/class/btn_min.png", false);
    m_btnMaxsize = titleButton(m_titleBar, "btnMaxsize", ":/image/class/window_maximize.png", true);
    m_btnClose = titleButton(m_titleBar, "btnClose", ":/image/class/btn_close.png", false);
    horizontalLayout_3->addWidget(m_btnMinSize);
    horizontalLayout_3->addWidget(m_btnMaxsize);
    horizontalLayout_3->addWidget(m_btnClose);
    verticalLayout_2->addWidget(m_titleBar);
    setTabOrder(m_btnMinSize, m_btnMaxsize);
    setTabOrder(m_btnMaxsize, m_btnClose);

    m_classArea = new QVBoxLayout();
    m_classArea->setObjectName(QStringLiteral("classArea"));
    m_classArea->setSpacing(0);
    verticalLayout_2->addLayout(m_classArea);
}

QWidget *OrvelLiveClassWidget::currentPage() const
{
    return m_pages->currentWidget();
}

// Leaves the current page, changes the stack, then enters whatever page is current. If the mode
// names the page already on show, or is unknown, that same page is left and entered again. Mode 5,
// for example, keeps the page, but setMode(5) and setModeIndex(5) still receive the number.
void OrvelLiveClassWidget::switchModeView(int mode)
{
    // QWidget and OrvelLiveModeView are unrelated types, so this is a cross-cast at run time. It
    // gives null for a page that is no mode view, and for no page at all.
    auto modeView = [](QWidget *page) { return dynamic_cast<OrvelLiveModeView *>(page); };
    if (OrvelLiveModeView *current = modeView(m_pages->currentWidget()))
        current->leaveMode();
    switch (mode) {
    case 0:
        m_pages->setCurrentWidget(m_normalView);
        break;
    case 1:
        m_pages->setCurrentWidget(m_prizeView);
        break;
    case 2:
        m_pages->setCurrentWidget(m_fullView);
        break;
    default:
        break; // an unknown mode keeps the page
    }
    if (OrvelLiveModeView *current = modeView(m_pages->currentWidget()))
        current->enterMode();
    // Both views learn the mode whether or not they are on show, and a mask mode does not outlast
    // a switch, whichever side asked for it.
    m_prizeView->setMode(mode);
    m_normalView->setModeIndex(mode);
    m_normalView->cancelMaskMode();
}

void OrvelLiveClassWidget::changeClassMode(int mode)
{
    if (m_controller)
        m_controller->sendClassModeMessage(mode);
    switchModeView(mode);
}

void OrvelLiveClassWidget::setClassMode(int mode) { switchModeView(mode); }
void OrvelLiveClassWidget::showPrize(const QString &prizeId) { m_prizeView->showPrize(prizeId); }
void OrvelLiveClassWidget::showToast(const QString &text) { MMessageToast::showMessage(text, this); }
void OrvelLiveClassWidget::cancelMaskMode() { m_normalView->cancelMaskMode(); }
// Asks the normal view even while another page is on show. The window passes the pointer through
// and keeps no copy.
QImage *OrvelLiveClassWidget::currentPageImage() { return m_normalView->currentPageImage(); }

void OrvelLiveClassWidget::setVideoCut(bool cut, const OrvelUserInfo &teacher, QImage *pageImage)
{
    m_normalView->setVideoCut(cut, teacher, pageImage);
    // Only starting a cut ends the mask mode; undoing one leaves it alone.
    if (cut)
        cancelMaskMode();
}

void OrvelLiveClassWidget::setDrawingEnabled(bool enabled) { m_normalView->setDrawingEnabled(enabled); }
void OrvelLiveClassWidget::setBeautyButtonVisible(bool visible) { m_normalView->setBeautyButtonVisible(visible); }
void OrvelLiveClassWidget::setSwitchClassVisible(bool visible) { m_normalView->setSwitchClassVisible(visible); }
void OrvelLiveClassWidget::setVolumeLevel(int level) { m_normalView->setVolumeLevel(level); }
void OrvelLiveClassWidget::fallbackToPdf(bool showPdf) { m_normalView->fallbackToPdf(showPdf); }

void OrvelLiveClassWidget::setMoreGiftsEnabled(bool enabled)
{
    // The cast doubles as the role test: with the student's prize view it gives null and the call
    // does nothing.
    if (auto *teacherView = qobject_cast<OrvelLiveTeaPrizeView *>(m_prizeView))
        teacherView->setMoreGiftsEnabled(enabled);
}

// Only asks; on yes it emits onClassWidgetClosed and leaves the closing to the receiver. A student
// whose class has hasCmc set is told that the exit test follows, while anyone else, or a session
// without a self user, gets the plain question.
void OrvelLiveClassWidget::confirmClose()
{
    const OrvelBaseClassInfo info = OrvelSessionData::instance().getBaseClassInfo();
    const OrvelUserInfo *self = OrvelSessionData::instance().getSelfUser();
    const bool exitTest = self && self->role == OrvelRole::STUDENT && info.hasCmc;
    const QString text = exitTest ? QStringLiteral("即将离开课堂，进入出门测~") : tr("Are you sure to leave the classroom?");
    // If the window is deleted while the question is open, the guard turns null and no signal is
    // emitted through a dead object.
    QPointer<OrvelLiveClassWidget> guard(this);
    const bool yes = OrvelMessagePresenter::question(this, tr("Tips"), text);
    if (guard && yes)
        emit onClassWidgetClosed();
}

// Unlike confirmClose this offers no choice: once the notice returns, the signal follows, provided
// the window still exists.
void OrvelLiveClassWidget::showLeaveNotice(const QString &message)
{
    QPointer<OrvelLiveClassWidget> guard(this);
    OrvelMessagePresenter::information(this, tr("Tips"), message, tr("Leave the classroom"));
    if (guard)
        emit onClassWidgetClosed();
}

void OrvelLiveClassWidget::onBtnMaxSizeClicked()
{
    // The default screen's available area.
    QScreen *screen = QGuiApplication::primaryScreen();
    const QRect available = screen ? screen->availableGeometry() : QRect(0, 0, 1920, 1080);
    if (isMaximized()) {
        showNormal();
        qInfo() << "m_nHeight: " << m_nHeight << "m_nWidth: " << m_nWidth;
        if (m_nHeight > 0 && m_nWidth > 0) {
            m_classRootView->setFixedHeight(m_nHeight);
            resize(m_nWidth, m_nHeight);
            // Maximising below fixes the window at the screen's size, so resize() alone is held
            // back by those limits. These calls replace them with the saved size.
            setFixedHeight(m_nHeight);
            setFixedWidth(m_nWidth);
            m_classRootView->setFixedHeight(m_nHeight);
            m_classRootView->setFixedWidth(m_nWidth);
            // Centres by the area's size. A 1120 x 652 window in the 1920 x 1080 fallback area
            // goes to x = 960 - 560 = 400 and y = 540 - 326 = 214.
            move(available.width() / 2 - m_nWidth / 2, available.height() / 2 - m_nHeight / 2);
        }
        return;
    }
    // Has to be read before the fixed sizes are set, since those change height() and width() and
    // the size to return to would be lost.
    m_nHeight = height();
    m_nWidth = width();
    setFixedHeight(available.height());
    setFixedWidth(available.width());
    m_classRootView->setFixedHeight(available.height());
    m_classRootView->setFixedWidth(available.width());
    move(0, 0);
    showMaximized();
}

bool OrvelLiveClassWidget::event(QEvent *e)
{
    // A double click on the window frame acts like the maximise button. Returning true consumes
    // it, so the base class does not handle it as well.
    if (e->type() == QEvent::NonClientAreaMouseButtonDblClick) {
        onBtnMaxSizeClicked();
        return true;
    }
    return MFramelessWindow::event(e);
}
