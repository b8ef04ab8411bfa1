/*
 * Builds the working page of a class and turns tool bar presses into pen modes, popups and
 * outgoing signals. The constructor lays out the form, fills it with child widgets, connects them
 * and registers two handlers on the event dispatcher, which the destructor removes again. The
 * current tool is kept in m_penMode; a press handler changes it, hands it to the courseware and
 * sets the buttons' checked state from it. The tool bar's popups are placed by hand from the
 * buttons' global positions, so both opening and resizing run the place functions. Opening a popup
 * of the group ends in closePopupGroup(), which shuts the others.
 */
#include "view/class/normal/OrvelNormalLiveView.h"

#include "app/OrvelEvents.h"
#include "model/OrvelUserInfo.h"
#include "utils/OrvelHelper.h"
#include "utils/OrvelRole.h"
#include "utils/OrvelSessionData.h"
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
#include "view/class/normal/video/OrvelLiveTeaFullView.h"
#include "view/class/normal/video/OrvelNormalLiveVideoWidget.h"
#include "view/common/OrvelMessagePresenter.h"
#include "view/device/OrvelDeviceSettingWidget.h"
#include "view/faceNama/OrvelFaceNamaWidget.h"
#include "view/faceNama/OrvelStickerNamaWidget.h"
#include "view/schedule/OrvelWebOpener.h"

#include <QCursor>
#include <QEvent>
#include <QHBoxLayout>
#include <QImage>
#include <QComboBox>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

namespace {
// Pen modes share one number space with the shapes of the pens view, because m_penMode holds
// either. A shape numbered -1, 10 or 100 would be taken for no tool, the mask or the text tool.
constexpr int kNoPen = -1;
constexpr int kMaskPen = 10;
constexpr int kTextPen = 100;
// Wait before the like picker is placed again after a resize, in milliseconds.
constexpr int kLikePickerReplaceMs = 50;
} // namespace

// buildForm() has to run first, since the children go into the areas and layouts it creates.
// connectChildren() has to run after the children exist, since it connects their signals.
OrvelNormalLiveView::OrvelNormalLiveView(QWidget *parent)
    : QWidget(parent)
{
    buildForm();

    m_courseware = new OrvelLiveCoursewareWidget(this);
    m_courseware->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_workArea->addWidget(m_courseware);
    // Made without a parent; adding it to the work area hands it to the left widget, which then
    // owns it. It shares that area with the courseware and stays hidden until setVideoCut() swaps
    // the two.
    m_teacherFullView = new OrvelLiveTeaFullView();
    m_workArea->addWidget(m_teacherFullView);
    m_teacherFullView->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_teacherFullView->hide();
    m_maskControl = new OrvelMaskControlWidget(this);
    // The floating children sit in no layout and are hidden right away, as a child that is not
    // hidden would appear together with the page.
    m_maskControl->hide();
    m_bottomTool = new OrvelLiveBottomTool(m_toolArea);
    m_colourPopup = new OrvelPaintBoardTool(this);
    m_colourPopup->hide();
    m_voicePanel = new OrvelLiveVoiceView(this);
    m_voicePanel->hide();
    m_materialVideoView = new OrvelMaterialVideoView(this);
    m_materialVideoView->hide();
    m_toolAreaLayout->addWidget(m_bottomTool);
    m_videoColumn = new OrvelNormalLiveVideoWidget(m_videoArea);
    m_videoAreaLayout->addWidget(m_videoColumn);
    m_chat = new OrvelLiveChatWidget(this);
    // Lets eventFilter() see the chat being moved, so that an open like picker can follow it.
    m_chat->installEventFilter(this);
    m_chatArea->addWidget(m_chat);

    // The courseware starts with the popup's own colour and font size, so the two agree before the
    // user has chosen anything. Later choices arrive through the popup's signals.
    m_courseware->setPenColor(m_colourPopup->getCurColor());
    m_courseware->setFontSize(m_colourPopup->getFontSize());
    m_courseware->setPenWidth(3);
    m_courseware->setPenMode(kNoPen);

    m_volumePopup = new OrvelLiveVolume(this);
    m_volumePopup->hide();
    // Built and closed once, so the beauty controller has bound and released its view before the
    // class starts.
    auto *beauty = new OrvelFaceNamaWidget(this);
    beauty->setAttribute(Qt::WA_DeleteOnClose);
    beauty->close();
    m_likePicker = new OrvelLikeEffectWidget(this);
    m_likePicker->setFixedSize(285, 222);
    m_likePicker->hide();
    m_pensView = new OrvelPensView(this);
    m_pensView->installEventFilter(this);
    // onPenClicked() reads the shape back from this view, so one is set before the first press.
    m_pensView->setPenMode(1);
    m_pensView->hide();

    // Runs the same slot as the tips button, so a teacher starts as if that button had been
    // pressed once.
    if (OrvelHelper::getRoleType() == OrvelRole::TEACHER)
        m_courseware->onTipsClicked();

    connectChildren();
    NxEventDispatcher &bus = NxEventDispatcher::instance();
    // Both registrations pass this object, so each needs its matching removal in the destructor;
    // otherwise the dispatcher would keep a handler for a page that is gone.
    bus.registEventHandle(OrvelEvents::SHOW_LIKE_EFFECT_WIDGET, &OrvelNormalLiveView::onShowLikeEffectWidget, this);
    bus.registEventHandle(OrvelEvents::DISABLE_STUDENT_STICKER, &OrvelNormalLiveView::onDisableStudentSticker, this);
}

OrvelNormalLiveView::~OrvelNormalLiveView()
{
    NxEventDispatcher &bus = NxEventDispatcher::instance();
    bus.removeEventHandle(OrvelEvents::SHOW_LIKE_EFFECT_WIDGET, &OrvelNormalLiveView::onShowLikeEffectWidget, this);
    bus.removeEventHandle(OrvelEvents::DISABLE_STUDENT_STICKER, &OrvelNormalLiveView::onDisableStudentSticker, this);
    // The picture viewer has no parent, so nothing else frees the last one. The pointers are null
    // for panels that were never opened, and deleting null does nothing.
    delete m_pictureViewer.data();
    delete m_teacherSticker.data();
    delete m_studentSticker.data();
}

void OrvelNormalLiveView::buildForm()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("OrvelNormalLiveView"));
    // The page is still hidden here, so Qt holds the resize event back until just before it is
    // shown. That matters because resizeEvent() uses children that the constructor creates only
    // after buildForm().
    resize(1238, 691);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setWindowTitle(QStringLiteral("Form"));

    m_horizontalLayout = new QHBoxLayout(this);
    m_horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    m_horizontalLayout->setContentsMargins(0, 0, 0, 0);
    m_horizontalLayout->setSpacing(0);

    m_leftWidget = new QWidget(this);
    m_leftWidget->setObjectName(QStringLiteral("leftWidget"));
    QSizePolicy left(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // Left and right share the width 3 to 1: at 1238 that is about 928 and 310. Below a page width
    // of 1120 a quarter is less than the right side's minimum of 280, so the right keeps its 280
    // and the left gives way.
    left.setHorizontalStretch(3);
    m_leftWidget->setSizePolicy(left);
    m_leftWidget->setAttribute(Qt::WA_StyledBackground, true);
    // The id selector keeps the colour on this widget; a rule without a selector would also reach
    // its children.
    m_leftWidget->setStyleSheet(QStringLiteral("#leftWidget { background-color: rgb(70, 68, 68); }"));
    m_verticalLayout = new QVBoxLayout(m_leftWidget);
    m_verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    m_verticalLayout->setContentsMargins(0, 0, 0, 0);
    m_verticalLayout->setSpacing(0);
    m_workArea = new QHBoxLayout();
    m_workArea->setObjectName(QStringLiteral("workArea"));
    const int styleMargin = style()->pixelMetric(QStyle::PM_LayoutTopMargin);
    m_workArea->setContentsMargins(2, styleMargin, 2, style()->pixelMetric(QStyle::PM_LayoutBottomMargin));
    m_verticalLayout->addLayout(m_workArea);
    m_toolArea = new QWidget(m_leftWidget);
    m_toolArea->setObjectName(QStringLiteral("toolArea"));
    m_toolArea->setFixedHeight(45);
    m_toolArea->setAttribute(Qt::WA_StyledBackground, true);
    m_toolArea->setStyleSheet(QStringLiteral("#toolArea { background-color: rgb(50, 50, 50); }"));
    m_toolAreaLayout = new QVBoxLayout(m_toolArea);
    m_toolAreaLayout->setObjectName(QStringLiteral("toolAreaLayout"));
    m_toolAreaLayout->setContentsMargins(0, 0, 0, 0);
    m_verticalLayout->addWidget(m_toolArea);
    m_horizontalLayout->addWidget(m_leftWidget);

    m_rightWidget = new QWidget(this);
    m_rightWidget->setObjectName(QStringLiteral("rightWidget"));
    QSizePolicy right(QSizePolicy::Minimum, QSizePolicy::Preferred);
    right.setHorizontalStretch(1);
    m_rightWidget->setSizePolicy(right);
    m_rightWidget->setMinimumWidth(280);
    m_rightWidget->setStyleSheet(QStringLiteral("#videoArea { background-color: white; }"));
    m_verticalLayout3 = new QVBoxLayout(m_rightWidget);
    m_verticalLayout3->setObjectName(QStringLiteral("verticalLayout_3"));
    m_verticalLayout3->setContentsMargins(0, 0, 0, 0);
    m_verticalLayout3->setSpacing(0);
    m_videoArea = new QWidget(m_rightWidget);
    m_videoArea->setObjectName(QStringLiteral("videoArea"));
    m_videoArea->setAttribute(Qt::WA_StyledBackground, true);
    m_videoArea->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
    m_videoArea->setMinimumHeight(375);
    m_videoAreaLayout = new QVBoxLayout(m_videoArea);
    m_videoAreaLayout->setObjectName(QStringLiteral("videoAreaLayout"));
    m_videoAreaLayout->setContentsMargins(0, 0, 0, 0);
    m_verticalLayout3->addWidget(m_videoArea);
    m_chatArea = new QVBoxLayout();
    m_chatArea->setObjectName(QStringLiteral("chatArea"));
    m_chatArea->setSizeConstraint(QLayout::SetFixedSize);
    m_verticalLayout3->addLayout(m_chatArea);
    m_horizontalLayout->addWidget(m_rightWidget);
}

// Signals take one of three routes. Actions that touch only the courseware, such as clearing or
// undoing, go straight to it; those that change the tool or a popup go to a handler of this page;
// the rest are passed on as signals of this page for its user to handle.
void OrvelNormalLiveView::connectChildren()
{
    OrvelLiveBottomTool *tool = m_bottomTool;
    OrvelLiveCoursewareWidget *courseware = m_courseware;
    connect(tool, &OrvelLiveBottomTool::onColorClicked, this, &OrvelNormalLiveView::toggleColourPopup);
    connect(tool, &OrvelLiveBottomTool::onClearClicked, courseware, &OrvelLiveCoursewareWidget::clearPagePaint);
    connect(tool, &OrvelLiveBottomTool::onCancelClicked, courseware, &OrvelLiveCoursewareWidget::cancelPagePaint);
    connect(tool, &OrvelLiveBottomTool::onPenClicked, this, &OrvelNormalLiveView::onPenClicked);
    connect(tool, &OrvelLiveBottomTool::onTextClicked, this, &OrvelNormalLiveView::onTextClicked);
    connect(tool, &OrvelLiveBottomTool::onVioceClicked, this, &OrvelNormalLiveView::toggleVoicePanel);
    connect(tool, &OrvelLiveBottomTool::onTeachPlanClicked, this, &OrvelNormalLiveView::onTeachPlanClicked);
    connect(tool, &OrvelLiveBottomTool::onSettingClicked, this, &OrvelNormalLiveView::toggleDevicePopup);
    connect(tool, &OrvelLiveBottomTool::switchClass, this, &OrvelNormalLiveView::onSwitchClass);
    connect(tool, &OrvelLiveBottomTool::onVolumeClicked, this, &OrvelNormalLiveView::toggleVolumePopup);
    connect(tool, &OrvelLiveBottomTool::onClassModeComboboxChange, this, &OrvelNormalLiveView::onClassModeChange);
    connect(tool, &OrvelLiveBottomTool::sigBeautyClicked, this, &OrvelNormalLiveView::toggleBeautyPanel);
    connect(tool, &OrvelLiveBottomTool::sigVideoClicked, this, &OrvelNormalLiveView::toggleMaterialVideoView);
    connect(tool, &OrvelLiveBottomTool::sigMaskClicked, this, &OrvelNormalLiveView::onMaskClicked);
    connect(tool, &OrvelLiveBottomTool::sigTipsClicked, courseware, &OrvelLiveCoursewareWidget::onTipsClicked);
    connect(tool, &OrvelLiveBottomTool::sigPenHoverChanged, this, &OrvelNormalLiveView::onPenHoverChanged);
    connect(m_maskControl, &OrvelMaskControlWidget::sigMaskChange, courseware, &OrvelLiveCoursewareWidget::setMaskSize);
    connect(m_chat, &OrvelLiveChatWidget::sigImageViewer, this, &OrvelNormalLiveView::onImageViewer);
    // The picker only reports the chosen type; sending it is left to whoever handles the event.
    // With this page as context, the connection ends when the page is destroyed.
    connect(m_likePicker, &OrvelLikeEffectWidget::sigEffectClicked, this,
            [](int type) { OrvelEvents::dispatch(OrvelEvents::SEND_LIKE_EFFECT, type); });
    connect(courseware, &OrvelLiveCoursewareWidget::sigSaveTips, this, &OrvelNormalLiveView::sigSaveTips);
    connect(m_colourPopup, &OrvelPaintBoardTool::sigColorSelected, courseware, &OrvelLiveCoursewareWidget::setPenColor);
    connect(m_colourPopup, &OrvelPaintBoardTool::sigFontSizeSelected, courseware, &OrvelLiveCoursewareWidget::setFontSize);
    connect(m_videoColumn, &OrvelNormalLiveVideoWidget::sigTeaVideoCut, this, &OrvelNormalLiveView::sigTeaVideoCut);
    connect(m_videoColumn, &OrvelNormalLiveVideoWidget::sigTeaVideoShowTip, this, &OrvelNormalLiveView::sigTeaVideoShowTip);
    connect(m_volumePopup, &OrvelLiveVolume::onVolumeChange, this, &OrvelNormalLiveView::onPlayVolumeChange);
    connect(m_pensView, &OrvelPensView::sigSeclectPenMode, this, &OrvelNormalLiveView::onPenSelected);
    connect(m_videoColumn, &OrvelNormalLiveVideoWidget::sigTeaStickerWidget, this, &OrvelNormalLiveView::onStickerWidget);
}

// Entering attaches the video column and leaving detaches it, so the two calls belong in pairs.
// m_active changes only in these two methods.
void OrvelNormalLiveView::enterMode()
{
    m_active = true;
    m_videoColumn->attach();
}

void OrvelNormalLiveView::leaveMode()
{
    m_active = false;
    m_videoColumn->detach();
}

int OrvelNormalLiveView::modeIndex() const
{
    // The combo box is found by its object name, so the name given to it in the tool bar must stay
    // the same as the one here.
    return m_bottomTool->findChild<QComboBox *>(QStringLiteral("classModeCombox"))->currentIndex();
}

int OrvelNormalLiveView::volumeLevel() const
{
    return m_volumePopup->volumeLevel();
}

// These five return what a QPointer holds, so the result is null while the panel does not exist.
// The device popup and the beauty panel become null again on closing, while a sticker panel is
// only hidden and keeps its pointer. They are defined here because the conversion needs the
// complete classes, which the header only declares.
OrvelDeviceSettingWidget *OrvelNormalLiveView::devicePopup() const { return m_devicePopup; }
OrvelFaceNamaWidget *OrvelNormalLiveView::beautyPanel() const { return m_beautyPanel; }
OrvelLiveChatImageWidget *OrvelNormalLiveView::pictureViewer() const { return m_pictureViewer; }
OrvelStickerNamaWidget *OrvelNormalLiveView::teacherStickerPanel() const { return m_teacherSticker; }
OrvelStickerNamaWidget *OrvelNormalLiveView::studentStickerPanel() const { return m_studentSticker; }

bool OrvelNormalLiveView::isSwitchClassVisible() const
{
    // Asks whether the button would show if the tool bar did, so the answer stays right while
    // setVideoCut() has the tool area hidden.
    return m_bottomTool->button("btnSwitchClass")->isVisibleTo(m_bottomTool);
}

// ---- operations of the class window

void OrvelNormalLiveView::cancelMaskMode()
{
    // The courseware's own mode decides, not m_penMode. Any tool other than the mask is left as it
    // is.
    if (!m_courseware || m_courseware->getPenMode() != kMaskPen)
        return;
    m_penMode = kNoPen;
    m_courseware->setPenMode(m_penMode);
}

QImage *OrvelNormalLiveView::currentPageImage()
{
    const QSize size = m_videoColumn->teacherVideoSize();
    return m_courseware->renderCurrentPage(size.width(), size.height());
}

// The video column gets the teacher and the page picture in both directions; only then are the
// large views swapped. The full view is bound before it is shown and unbound before it is hidden.
void OrvelNormalLiveView::setVideoCut(bool cut, const OrvelUserInfo &teacher, QImage *pageImage)
{
    m_videoColumn->setTeacherVideo(teacher, pageImage);
    if (cut) {
        m_courseware->hide();
        m_toolArea->hide();
        m_teacherFullView->bindTeacherVideo(teacher);
        m_teacherFullView->show();
        // The tool bar has just been hidden, so the popups that belong to its buttons go too. They
        // are not reopened when the courseware returns.
        closePopupGroup(nullptr);
    } else {
        m_courseware->show();
        m_toolArea->show();
        m_teacherFullView->unbindTeacherVideo();
        m_teacherFullView->hide();
    }
}

// Taking the permission away also drops the current tool; giving it back does not restore it, so
// the user starts again from no tool.
void OrvelNormalLiveView::setDrawingEnabled(bool enabled)
{
    m_bottomTool->setPaintToolsDisabled(!enabled);
    if (!enabled && !m_colourPopup->isHidden())
        m_colourPopup->hide();
    if (!enabled && m_penMode != kNoPen) {
        // The tool goes with the permission (the boards drop it for the same message). The view's
        // copy follows, or the first press on the pen once drawing is allowed again would only
        // switch the dropped tool off.
        m_penMode = kNoPen;
        m_maskControl->hide();
        m_bottomTool->setMaskChecked(false);
        handPenMode();
    }
}

void OrvelNormalLiveView::setBeautyButtonVisible(bool visible) { m_bottomTool->setBeautyButtonVisible(visible); }
void OrvelNormalLiveView::setSwitchClassVisible(bool visible) { m_bottomTool->setSwitchClassVisible(visible); }
void OrvelNormalLiveView::setVolumeLevel(int level) { m_volumePopup->setVolumeLevel(level); }
void OrvelNormalLiveView::setModeIndex(int mode) { m_bottomTool->setModeIndex(mode); }
void OrvelNormalLiveView::showTeacherCameraClosed(bool closed) { m_teacherFullView->showCameraClosed(closed); }

void OrvelNormalLiveView::fallbackToPdf(bool showPdf)
{
    // Leaving here also skips the tooltip, so the user is told about a switch only when one takes
    // place.
    if (m_courseware->getMaterialType() == 0)
        return; // the PDF is shown already
    m_courseware->showMaterialView(showPdf);
    m_courseware->setSwitchMaterialEnabled(false);
    OrvelEvents::dispatch(OrvelEvents::SHOW_TOOLTIPS,
                          tr("The other party does not support animated courseware \n and has automatically switched to pdf courseware for you"));
}

// ---- pen modes

void OrvelNormalLiveView::handPenMode()
{
    m_courseware->setPenMode(m_penMode);
}

// Pressing the pen toggles the shape last set in the pens view. With shape 1, no tool (-1) becomes
// 1 and a second press returns to -1; coming from text (100) a single press gives 1, since 100
// differs from the shape.
void OrvelNormalLiveView::onPenClicked()
{
    m_maskControl->hide();
    const int shape = m_pensView->getPenMode();
    m_penMode = m_penMode == shape ? kNoPen : shape;
    handPenMode();
    m_bottomTool->setPenChecked(m_penMode == shape);
    m_bottomTool->setTextChecked(m_penMode == kTextPen);
    m_bottomTool->setMaskChecked(m_penMode == kMaskPen);
    // The casts give the braced list a single element type, as the pointers are of different
    // classes.
    for (QWidget *w : {static_cast<QWidget *>(m_colourPopup), static_cast<QWidget *>(m_voicePanel),
                       static_cast<QWidget *>(m_pensView), static_cast<QWidget *>(m_materialVideoView)}) {
        if (w->isVisible())
            w->update();
    }
}

// Toggles the text tool: from any other mode it goes to 100, and from 100 back to -1. The pen
// button is cleared either way, because neither result is a shape.
void OrvelNormalLiveView::onTextClicked()
{
    m_maskControl->hide();
    m_penMode = m_penMode == kTextPen ? kNoPen : kTextPen;
    handPenMode();
    m_bottomTool->setPenChecked(false);
    m_bottomTool->setTextChecked(m_penMode == kTextPen);
    m_bottomTool->setMaskChecked(m_penMode == kMaskPen);
    for (QWidget *w : {static_cast<QWidget *>(m_colourPopup), static_cast<QWidget *>(m_voicePanel),
                       static_cast<QWidget *>(m_materialVideoView)}) {
        if (w->isVisible())
            w->update();
    }
}

// Choosing a shape sets it outright instead of toggling, so choosing the one already in use keeps
// the pen on.
void OrvelNormalLiveView::onPenSelected(int type)
{
    if (!m_maskControl->isHidden())
        m_maskControl->hide();
    m_bottomTool->setPenChecked(true);
    m_bottomTool->setTextChecked(false);
    m_bottomTool->setMaskChecked(false);
    m_penMode = type;
    handPenMode();
}

// Toggles the mask tool together with its slider control. Turning it on also closes the whole
// popup group.
void OrvelNormalLiveView::onMaskClicked()
{
    if (m_penMode == kMaskPen) {
        m_penMode = kNoPen;
        m_maskControl->hide();
    } else {
        m_penMode = kMaskPen;
        m_maskControl->show();
        m_maskControl->raise();
        // The slider reaches a third of the page width, in whole pixels: 1238 gives 412. It is
        // computed each time the mask is turned on, as the page may have another width by then.
        m_maskControl->setSliderMaximum(width() / 3);
        m_maskControl->resetSlider();
        closePopupGroup(nullptr);
    }
    handPenMode();
    m_bottomTool->setPenChecked(false);
    m_bottomTool->setTextChecked(m_penMode == kTextPen);
    m_bottomTool->setMaskChecked(m_penMode == kMaskPen);
}

// ---- popups

QPoint OrvelNormalLiveView::buttonPos(QPoint global) const
{
    return mapFromGlobal(global);
}

// Closes the group's popups except the one passed in; null closes all of them. The toggle
// functions call it after showing their own popup, which is why that one has to be named. The pens
// view, the like picker, the mask control and the sticker panels are not part of the group.
void OrvelNormalLiveView::closePopupGroup(QWidget *opening)
{
    if (opening != m_colourPopup) {
        m_colourPopup->hide();
        // The colour button shows as checked while its popup is open, so it is cleared along with
        // the popup. No other popup here has a button state to reset.
        m_bottomTool->setColorChecked(false);
    }
    for (QWidget *w : {static_cast<QWidget *>(m_voicePanel), static_cast<QWidget *>(m_volumePopup),
                       static_cast<QWidget *>(m_materialVideoView)}) {
        if (w != opening)
            w->hide();
    }
    if (m_devicePopup && m_devicePopup != opening) {
        QPointer<OrvelDeviceSettingWidget> popup = m_devicePopup;
        // The member is cleared before close(), so code that runs in response to the closing
        // already finds no popup open. The local pointer keeps hold of the object for the call.
        m_devicePopup = nullptr;
        popup->close();
    }
    if (m_beautyPanel && m_beautyPanel != opening) {
        QPointer<OrvelFaceNamaWidget> panel = m_beautyPanel;
        m_beautyPanel = nullptr;
        panel->close();
    }
}

// The popup's right edge meets the button's point and its bottom edge stays 10 pixels above it.
// For a point at (600, 640) and a popup of 200 by 150, it moves to (400, 480) and ends at 630.
void OrvelNormalLiveView::placeColourPopup()
{
    const QPoint b = buttonPos(m_bottomTool->getColorButtonPos());
    m_colourPopup->move(b.x() - m_colourPopup->width(), b.y() - m_colourPopup->height() - 10);
}

void OrvelNormalLiveView::placeVoicePanel()
{
    const QPoint b = buttonPos(m_bottomTool->getVoiceButtonPos());
    m_voicePanel->move(b.x() - m_voicePanel->width(), b.y() - m_voicePanel->height() - 10);
}

// The caller picks the distance above the button: 10 when the view is toggled, 5 on a resize.
void OrvelNormalLiveView::placeMaterialVideoView(int gap)
{
    const QPoint b = buttonPos(m_bottomTool->getVideoButtonPos());
    m_materialVideoView->move(b.x() - m_materialVideoView->width(), b.y() - m_materialVideoView->height() - gap);
}

// Unlike the other popups, this one starts at the button's point and extends to the right of it.
void OrvelNormalLiveView::placeVolumePopup()
{
    const QPoint b = buttonPos(m_bottomTool->getVolumeButtonPos());
    m_volumePopup->move(b.x(), b.y() - m_volumePopup->height() - 5);
}

void OrvelNormalLiveView::placeDevicePopup()
{
    // This popup exists only while it is open, and resizeEvent() calls here regardless.
    if (!m_devicePopup)
        return;
    const QPoint b = buttonPos(m_bottomTool->getSettingButtonPos());
    m_devicePopup->move(b.x() - m_devicePopup->width() + 40, b.y() - m_devicePopup->height() - 10);
}

void OrvelNormalLiveView::placeBeautyPanel()
{
    if (!m_beautyPanel)
        return;
    const QPoint b = buttonPos(m_bottomTool->getBeautyButtonPos());
    m_beautyPanel->move(b.x() - m_beautyPanel->width() + 45, b.y() - m_beautyPanel->height() - 10);
}

// Puts the panel to the left of the video tile with a gap of 15 pixels and their tops level: for a
// tile at x 930 and a panel 300 wide, x is 615.
void OrvelNormalLiveView::placeStickerPanel(OrvelStickerNamaWidget *panel, bool teacherTile)
{
    if (!panel)
        return;
    const QPoint t = mapFromGlobal(teacherTile ? m_videoColumn->teacherVideoGlobalPos() : m_videoColumn->studentVideoGlobalPos());
    panel->move(t.x() - panel->width() - 15, t.y());
}

void OrvelNormalLiveView::placeLikePicker()
{
    // The chat lies inside the right widget, so its own position is not in page coordinates and
    // has to be mapped.
    const QPoint c = m_chat->mapTo(this, QPoint(0, 0));
    m_likePicker->move(c.x(), c.y() - 10);
}

void OrvelNormalLiveView::toggleColourPopup()
{
    placeColourPopup();
    if (m_colourPopup->isHidden()) {
        m_colourPopup->show();
        m_colourPopup->raise();
        m_bottomTool->setColorChecked(true);
        // The opened popup is passed in so that the group call spares it and leaves its button
        // checked.
        closePopupGroup(m_colourPopup);
    } else {
        m_colourPopup->hide();
        m_bottomTool->setColorChecked(false);
    }
}

void OrvelNormalLiveView::toggleVoicePanel()
{
    placeVoicePanel();
    if (m_voicePanel->isHidden()) {
        m_voicePanel->show();
        m_voicePanel->raise();
        closePopupGroup(m_voicePanel);
    } else {
        m_voicePanel->hide();
    }
}

void OrvelNormalLiveView::toggleMaterialVideoView()
{
    placeMaterialVideoView(10);
    if (m_materialVideoView->isHidden()) {
        m_materialVideoView->show();
        m_materialVideoView->raise();
        closePopupGroup(m_materialVideoView);
    } else {
        m_materialVideoView->hide();
    }
}

void OrvelNormalLiveView::toggleVolumePopup()
{
    if (m_volumePopup->isHidden()) {
        m_volumePopup->show();
        m_volumePopup->raise();
        closePopupGroup(m_volumePopup);
    } else {
        m_volumePopup->hide();
    }
    placeVolumePopup();
}

// A press closes an open popup, or else builds a new one. The popup deletes itself on closing, so
// no state is carried over in the widget from one opening to the next.
void OrvelNormalLiveView::toggleDevicePopup()
{
    if (m_devicePopup) {
        QPointer<OrvelDeviceSettingWidget> popup = m_devicePopup;
        m_devicePopup = nullptr;
        popup->close();
        return;
    }
    m_devicePopup = new OrvelDeviceSettingWidget(this);
    m_devicePopup->show();
    m_devicePopup->raise();
    m_devicePopup->setAttribute(Qt::WA_DeleteOnClose);
    placeDevicePopup();
    QPointer<OrvelDeviceSettingWidget> created = m_devicePopup;
    // The popup can also be closed from its own side, and then the member must be cleared as well.
    // The comparison keeps a signal from an earlier popup from clearing the pointer to a newer
    // one.
    connect(created, &OrvelDeviceSettingWidget::onDeviceSettingClosed, this, [this, created] {
        if (m_devicePopup == created)
            m_devicePopup = nullptr;
    });
    closePopupGroup(m_devicePopup);
}

// Works like toggleDevicePopup(): the panel is built for each opening, deletes itself on closing,
// and its close signal clears the member only while it is still the current one.
void OrvelNormalLiveView::toggleBeautyPanel()
{
    if (m_beautyPanel) {
        QPointer<OrvelFaceNamaWidget> panel = m_beautyPanel;
        m_beautyPanel = nullptr;
        panel->close();
        return;
    }
    m_beautyPanel = new OrvelFaceNamaWidget(this);
    m_beautyPanel->show();
    m_beautyPanel->raise();
    m_beautyPanel->setAttribute(Qt::WA_DeleteOnClose);
    placeBeautyPanel();
    QPointer<OrvelFaceNamaWidget> created = m_beautyPanel;
    connect(created, &OrvelFaceNamaWidget::sigClose, this, [this, created] {
        if (m_beautyPanel == created)
            m_beautyPanel = nullptr;
    });
    closePopupGroup(m_beautyPanel);
}

// The list of pens follows the mouse. It is centred 23 pixels right of the button's point: at x
// 500 with a width of 120 it starts at 463. No vertical gap is left, so the cursor can move from
// the button onto it.
void OrvelNormalLiveView::onPenHoverChanged(bool hovered)
{
    const QPoint b = buttonPos(m_bottomTool->getPenButtonPos());
    m_pensView->move(b.x() - m_pensView->width() / 2 + 23, b.y() - m_pensView->height());
    if (hovered) {
        m_pensView->show();
        m_pensView->raise();
        return;
    }
    // When the cursor has left the button for the list, the list stays open, and eventFilter()
    // hides it once the cursor leaves that too. The rectangle is in screen coordinates because the
    // cursor position is.
    const QRect popup(m_pensView->mapToGlobal(QPoint(0, 0)), m_pensView->size());
    if (!popup.contains(QCursor::pos()))
        m_pensView->hide();
}

bool OrvelNormalLiveView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_pensView && event->type() == QEvent::Leave)
        m_pensView->hide();
    // The chat may settle in a later layout pass than the one after a resize: the picker stays on it.
    if (watched == m_chat && event->type() == QEvent::Move && !m_likePicker->isHidden())
        placeLikePicker();
    // The base version returns false, so the watched widgets still receive their events.
    return QObject::eventFilter(watched, event);
}

void OrvelNormalLiveView::onStickerWidget(const QString &userId, bool)
{
    const OrvelUserInfo *self = OrvelSessionData::instance().getSelfUser();
    // The signed-in user's own id stands for the teacher's tile; any other id, or having no
    // signed-in user, selects the student's.
    const bool teacherTile = self && userId == self->uid;
    // References to the members, so the panel created below is stored in the field of the chosen
    // side.
    QPointer<OrvelStickerNamaWidget> &panel = teacherTile ? m_teacherSticker : m_studentSticker;
    QPointer<OrvelStickerNamaWidget> &other = teacherTile ? m_studentSticker : m_teacherSticker;
    if (!panel) {
        panel = new OrvelStickerNamaWidget(userId, this);
        // Placing it once is enough here: resizeEvent() moves an existing panel even while it is
        // hidden.
        placeStickerPanel(panel, teacherTile);
    }
    if (other)
        other->hide();
    panel->show();
    panel->raise();
}

void OrvelNormalLiveView::onImageViewer(const QStringList &images, int index)
{
    // One viewer at a time: the earlier one is closed and deleted from the event loop, and the
    // pointer then moves on to the new one.
    if (m_pictureViewer) {
        m_pictureViewer->close();
        m_pictureViewer->deleteLater();
    }
    // Without a parent the viewer is a window of its own and is not confined to the page.
    m_pictureViewer = new OrvelLiveChatImageWidget(nullptr);
    m_pictureViewer->showImages(images, index);
    m_pictureViewer->show();
}

void OrvelNormalLiveView::onTeachPlanClicked()
{
    // The page may be destroyed while the question is open; the guard is then null and the method
    // ends without using the page.
    QPointer<OrvelNormalLiveView> guard(this);
    const bool yes = OrvelMessagePresenter::question(this, QStringLiteral("orvel"),
                                                     QStringLiteral("Do you want open the teach plan ?"));
    if (!guard || !yes)
        return;
    // The address comes from the service: only a web page is opened.
    OrvelWebOpener::open(OrvelSessionData::instance().getBaseClassInfo().teachPlanUrl);
}

// The same event opens and closes the picker. The effects are read anew on each opening, so a
// changed list for the class shows up the next time.
void OrvelNormalLiveView::onShowLikeEffectWidget(const QString &, const NxAny &)
{
    if (!m_likePicker->isHidden()) {
        m_likePicker->hide();
        return;
    }
    m_likePicker->loadEffects();
    placeLikePicker();
    m_likePicker->show();
    m_likePicker->raise();
}

void OrvelNormalLiveView::onDisableStudentSticker(const QString &, const NxAny &)
{
    // Without a panel there is nothing to reset; a hidden one is reset as well.
    if (m_studentSticker)
        m_studentSticker->resetSticker();
}

// Moves the popups along with their buttons, hidden ones included. Those created on demand are
// skipped by their place functions while they do not exist.
void OrvelNormalLiveView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeColourPopup();
    placeDevicePopup();
    placeVoicePanel();
    placeVolumePopup();
    placeMaterialVideoView(5);
    placeBeautyPanel();
    placeStickerPanel(m_teacherSticker, true);
    placeStickerPanel(m_studentSticker, false);
    // Centred on the courseware, with its top 100 pixels above the page's lower edge: a courseware
    // 920 wide and a control 300 wide give x 310, and a page height of 691 gives y 591.
    m_maskControl->move(m_courseware->width() / 2 - m_maskControl->width() / 2, height() - 100);
    if (!m_likePicker->isHidden()) {
        // The chat does not have its new position yet at this point, so the picker is placed a
        // little later. With this page as context, the timer does nothing once the page is gone.
        QTimer::singleShot(kLikePickerReplaceMs, this, [this] { placeLikePicker(); });
    }
}
