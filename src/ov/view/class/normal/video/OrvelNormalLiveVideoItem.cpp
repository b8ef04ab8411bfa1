/*
 * Draws one member's video tile and turns clicks on it into requests. Everything shown comes from
 * m_info, the copy stored by updateUserInfo or setCutState; a click leaves that copy alone and
 * only emits the wanted state, so a change shows once a new record arrives. refreshTools chooses
 * the controls by the viewer's role, whose tile it is and m_hovered, while refreshStateText
 * chooses between live picture and text. enterEvent and leaveEvent show and hide the hover
 * controls between refreshes. The live picture and the page picture lie outside the layouts,
 * beneath the tool area.
 */
#include "view/class/normal/video/OrvelNormalLiveVideoItem.h"

#include "app/OrvelEvents.h"
#include "utils/OrvelHelper.h"
#include "utils/OrvelRole.h"
#include "utils/OrvelSessionData.h"
#include "view/class/normal/video/OrvelVideoItemAudioSignalWidget.h"
#include "view/component/OrvelElidedLabel.h"

#include "OvCpuVideoRender.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int kCell = 34; // sprite cell of the tile buttons

// Style of a checkable button drawn from a vertical sprite: normal, hover, pressed, on, on and
// hovered, on and pressed.
QString checkableSprite(const char *name, const char *image)
{
    // Six cells of 34 make a strip 204 pixels high.
    const int strip = kCell * 6;
    // The border-image slices cut away all but one cell: index 2 drops 68 pixels at the top and
    // 204 - 68 - 34 = 102 at the bottom, leaving the 34 rows of the pressed picture.
    auto cell = [&](int index) {
        const int top = index * kCell;
        return QStringLiteral("border-image: url(:/image/class/%1) %2 0 %3 0;")
            .arg(QLatin1String(image))
            .arg(top)
            .arg(strip - top - kCell);
    };
    const QString n = QLatin1String(name);
    // The order of the rules matters: hover, pressed and checked weigh the same, so the later one
    // wins. A checked button under the mouse still gets its own picture, because the two-state
    // rules are more specific.
    return QStringLiteral("#%1 { border: none; %2 }"
                          "#%1:hover { %3 }"
                          "#%1:pressed { %4 }"
                          "#%1:checked { %5 }"
                          "#%1:checked:hover { %6 }"
                          "#%1:checked:pressed { %7 }")
        .arg(n, cell(0), cell(1), cell(2), cell(3), cell(4), cell(5));
}

QPushButton *toolButton(QWidget *parent, const char *name, bool checkable)
{
    auto *button = new QPushButton(parent);
    // The style sheets find the buttons by this name, so it must match the # selector in buildForm
    // or setCutButtonImages.
    button->setObjectName(QLatin1String(name));
    button->setFixedSize(kCell, kCell);
    button->setCursor(Qt::PointingHandCursor);
    // Without focus a click on a tile does not take the keyboard from the widget that has it.
    button->setFocusPolicy(Qt::NoFocus);
    button->setCheckable(checkable);
    return button;
}
} // namespace

OrvelNormalLiveVideoItem::OrvelNormalLiveVideoItem(QWidget *parent)
    : QWidget(parent)
{
    // Must come first: everything below uses the widgets it creates.
    buildForm();
    // Nothing in the tile shows the hand control button again, so for a student this hide lasts.
    if (OrvelHelper::getRoleType() == OrvelRole::STUDENT) {
        m_btnAudio->setEnabled(false);
        m_btnHandControl->hide();
    }

    m_audioSignal = new OrvelVideoItemAudioSignalWidget(m_audioBackground);
    m_audioSignal->setObjectName(QStringLiteral("audioSignal"));
    m_audioSignal->setFixedSize(20, 26);
    // Puts the level display behind the microphone button. stackUnder works only between siblings,
    // so both have audioBackground as parent.
    m_audioSignal->stackUnder(m_btnAudio);

    m_render = new OvCpuVideoRender(m_videoContentView);
    m_render->setObjectName(QStringLiteral("videoRender"));
    // The render view is in no layout; its geometry is set here and again in resizeEvent.
    m_render->setGeometry(0, 0, width(), height());
    // The picture stays below the tool area, otherwise it would cover the name, the state text and
    // the buttons.
    m_render->stackUnder(m_toolArea);

    // Also in no layout: setCutState sizes and places it for each page picture.
    m_cutImage = new QLabel(m_videoContentView);
    m_cutImage->setObjectName(QStringLiteral("cutImage"));
    m_cutImage->hide();

    // toolButton made it plain; without this the setChecked call in refreshTools would do nothing
    // and the disabled picture would not appear.
    m_btnHandControl->setCheckable(true);
    // Camera, cut and the teacher's tool box appear only by the viewer's role or under the mouse;
    // hidden from the start, a tile that is under the mouse when its first record arrives does
    // not show them all.
    m_btnCamera->hide();
    m_btnCutVideo->hide();
    m_videoToolBox->hide();
    refreshStateText();
    if (!OrvelHelper::getFaceStickerStatus())
        m_btnSticker->hide();

    // The request is the opposite of the record, not the button's checked state, which Qt has
    // already flipped by the time clicked arrives. With micMuted false the signal carries true.
    connect(m_btnAudio, &QPushButton::clicked, this,
            [this] { emit m_signals.onMicphoneMuteChanged(m_info.uid, !m_info.micMuted); });
    connect(m_btnCamera, &QPushButton::clicked, this,
            [this] { emit m_signals.onCameraMuteChanged(m_info.uid, !m_info.cameraMuted); });
    // The state is read once before emitting, since a directly connected slot may bring a new
    // record through updateUserInfo and the second test must still see the state at the click.
    // Muting sends two signals, unmuting only one.
    connect(m_btnPaint, &QPushButton::clicked, this, [this] {
        const bool wasMuted = m_info.paintMuted;
        emit m_signals.onPaintMuteChanged(m_info.uid, !wasMuted);
        // No hand control without drawing.
        if (!wasMuted)
            emit m_signals.sigHandControlMuteChanged(m_info.uid, true);
    });
    // The reverse pairing of the drawing button: muting hand control mutes drawing too, while
    // unmuting it sends nothing about drawing.
    connect(m_btnHandControl, &QPushButton::clicked, this, [this] {
        const bool wasMuted = m_info.handControlMuted;
        emit m_signals.sigHandControlMuteChanged(m_info.uid, !wasMuted);
        if (!wasMuted)
            emit m_signals.onPaintMuteChanged(m_info.uid, true);
    });
    // Goes out through the tile's own signal, not m_signals, so whoever holds the tile has to
    // connect it.
    connect(m_btnCutVideo, &QPushButton::clicked, this, [this] { emit sigTeaVideoCut(m_info.uid, !m_info.videoCut); });
    connect(m_btnSticker, &QPushButton::clicked, this, [this] { emit sigTeaStickerWidget(m_info.uid, true); });
    connect(m_btnLikeNum, &QPushButton::clicked, this,
            [] { OrvelEvents::dispatch(OrvelEvents::SHOW_LIKE_EFFECT_WIDGET); });
}

OrvelNormalLiveVideoItem::~OrvelNormalLiveVideoItem() = default;

// Stacks three rows in the tool area: name and likes on top, the state text in the middle, the
// buttons at the bottom. The style sheet at the end reaches all of them by object name.
void OrvelNormalLiveVideoItem::buildForm()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("OrvelNormalLiveVideoItem"));
    resize(280, 180);
    setMinimumHeight(180);

    auto *rootLayout = new QVBoxLayout(this);
    rootLayout->setContentsMargins(0, 0, 0, 0);
    rootLayout->setSpacing(0);
    m_videoContentView = new QWidget(this);
    m_videoContentView->setObjectName(QStringLiteral("videoContentView"));
    m_videoContentView->setAttribute(Qt::WA_StyledBackground, true);
    rootLayout->addWidget(m_videoContentView);

    auto *contentLayout = new QVBoxLayout(m_videoContentView);
    contentLayout->setContentsMargins(0, 0, 0, 0);
    contentLayout->setSpacing(0);
    m_toolArea = new QWidget(m_videoContentView);
    m_toolArea->setObjectName(QStringLiteral("toolArea"));
    // Only the tool area is in this layout. The render view and page picture share its parent but
    // stay out of it, so they can lie behind it instead of taking space of their own.
    contentLayout->addWidget(m_toolArea);
    auto *toolLayout = new QVBoxLayout(m_toolArea);
    toolLayout->setContentsMargins(5, 10, 5, 10);
    toolLayout->setSpacing(0);

    m_nameWidget = new QWidget(m_toolArea);
    m_nameWidget->setObjectName(QStringLiteral("nameWidget"));
    m_nameWidget->setFixedHeight(34);
    // The column decides the tile's width; the rows fit into it.
    m_nameWidget->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    auto *nameLayout = new QHBoxLayout(m_nameWidget);
    nameLayout->setContentsMargins(0, 0, 0, 0);
    nameLayout->setSpacing(4);
    m_praiseWidget = new QWidget(m_nameWidget);
    m_praiseWidget->setObjectName(QStringLiteral("praiseWidget"));
    m_praiseWidget->setAttribute(Qt::WA_StyledBackground, true);
    m_praiseWidget->setMinimumSize(48, 30);
    m_praiseWidget->setFixedHeight(30);
    auto *praiseLayout = new QHBoxLayout(m_praiseWidget);
    praiseLayout->setContentsMargins(6, 0, 8, 0);
    praiseLayout->setSpacing(2);
    m_praiseIcon = new QLabel(m_praiseWidget);
    m_praiseIcon->setObjectName(QStringLiteral("praiseIcon"));
    m_praiseIcon->setFixedSize(20, 20);
    m_praiseIcon->setPixmap(QPixmap(QStringLiteral(":/image/class/praise.png")));
    m_praiseIcon->setScaledContents(true);
    m_labelLikeNum = new QLabel(QStringLiteral("x0"), m_praiseWidget);
    m_labelLikeNum->setObjectName(QStringLiteral("labelLikeNum"));
    praiseLayout->addWidget(m_praiseIcon);
    praiseLayout->addWidget(m_labelLikeNum);
    nameLayout->addWidget(m_praiseWidget);
    nameLayout->addStretch(1);
    // m_labelName is declared as a plain QLabel and refreshTools casts it back without a check, so
    // the object made here must remain an OrvelElidedLabel.
    auto *name = new OrvelElidedLabel(m_nameWidget);
    name->setFullText(QStringLiteral("Me"));
    m_labelName = name;
    m_labelName->setObjectName(QStringLiteral("labelName"));
    m_labelName->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Stretch 2 against the gap's 1 gives the name the larger part of the spare width.
    nameLayout->addWidget(m_labelName, 2);
    m_lblSignal = new QLabel(m_nameWidget);
    m_lblSignal->setObjectName(QStringLiteral("lblSignal"));
    m_lblSignal->setFixedSize(36, 36);
    nameLayout->addWidget(m_lblSignal);
    toolLayout->addWidget(m_nameWidget);

    // Equal stretches above and below the state text keep it in the middle between the name row
    // and the buttons.
    toolLayout->addStretch(1);
    m_labelVideoInfo = new QLabel(QStringLiteral("用户已离开"), m_toolArea);
    m_labelVideoInfo->setObjectName(QStringLiteral("labelVideoInfo"));
    // Notices and names come from other members: never markup, and never wider than the tile.
    m_labelVideoInfo->setTextFormat(Qt::PlainText);
    m_labelVideoInfo->setMinimumHeight(30);
    m_labelVideoInfo->setMaximumHeight(70);
    m_labelVideoInfo->setAlignment(Qt::AlignCenter);
    m_labelVideoInfo->setWordWrap(true);
    m_labelVideoInfo->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    toolLayout->addWidget(m_labelVideoInfo);
    toolLayout->addStretch(1);

    m_videoToolWidget = new QWidget(m_toolArea);
    m_videoToolWidget->setObjectName(QStringLiteral("videoToolWidget"));
    m_videoToolWidget->setFixedHeight(45);
    m_videoToolWidget->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    auto *videoToolLayout = new QHBoxLayout(m_videoToolWidget);
    videoToolLayout->setContentsMargins(0, 0, 0, 0);
    videoToolLayout->setSpacing(6);
    m_audioBackground = new QWidget(m_videoToolWidget);
    m_audioBackground->setObjectName(QStringLiteral("audioBackground"));
    m_audioBackground->setFixedHeight(34);
    // Room for two buttons and the gap between them: 34 + 4 + 34 = 72. refreshTools narrows it to
    // one cell for a student, who has no sticker button.
    m_audioBackground->setMaximumWidth(72);
    auto *audioLayout = new QHBoxLayout(m_audioBackground);
    audioLayout->setContentsMargins(0, 0, 0, 0);
    audioLayout->setSpacing(4);
    m_btnAudio = toolButton(m_audioBackground, "btnAudio", true);
    m_btnSticker = toolButton(m_audioBackground, "btnSticker", true);
    audioLayout->addWidget(m_btnAudio);
    audioLayout->addWidget(m_btnSticker);
    videoToolLayout->addWidget(m_audioBackground);
    m_btnCamera = toolButton(m_videoToolWidget, "btnCamera", true);
    videoToolLayout->addWidget(m_btnCamera);
    // Groups drawing, hand control and likes so that hovering can show or hide them with one call.
    m_videoToolBox = new QWidget(m_videoToolWidget);
    m_videoToolBox->setObjectName(QStringLiteral("videoToolBox"));
    auto *boxLayout = new QHBoxLayout(m_videoToolBox);
    boxLayout->setContentsMargins(0, 0, 0, 0);
    boxLayout->setSpacing(6);
    m_btnPaint = toolButton(m_videoToolBox, "btnPaint", true);
    m_btnHandControl = toolButton(m_videoToolBox, "btnHandControl", false);
    m_btnLikeNum = toolButton(m_videoToolBox, "btnLikeNum", false);
    boxLayout->addWidget(m_btnPaint);
    boxLayout->addWidget(m_btnHandControl);
    boxLayout->addWidget(m_btnLikeNum);
    videoToolLayout->addWidget(m_videoToolBox);
    m_btnCutVideo = toolButton(m_videoToolWidget, "btnCutVideo", false);
    // Replaces the cell size set by toolButton; this button uses whole images, not a sprite strip.
    m_btnCutVideo->setFixedSize(30, 30);
    videoToolLayout->addWidget(m_btnCutVideo);
    videoToolLayout->addStretch(1);
    toolLayout->addWidget(m_videoToolWidget);

    // The lblSignal rules pick the icon from the dynamic property "quality" set in refreshTools;
    // until it is set, the plain rule shows icon_signal4. The two-state images are sliced like the
    // sprites: the normal rule cuts off the bottom 34 pixels, the hover rule the top 34.
    setStyleSheet(
        QStringLiteral("#videoContentView { background-color: rgb(70, 68, 68); }"
                       "#toolArea { background: transparent; }"
                       "#praiseWidget { background-color: rgba(255, 255, 255, 0.96); border-radius: 15px; }"
                       "#labelLikeNum { color: rgba(240, 100, 80, 0.9); font-size: 14px; font-weight: 500; }"
                       "#labelName { color: red; font: bold 13px \"微软雅黑\"; }"
                       "#lblSignal { border-image: url(:/image/class/icon_signal4.png); }"
                       "#lblSignal[quality=\"good\"] { border-image: url(:/image/class/icon_signal1.png); }"
                       "#lblSignal[quality=\"poor\"] { border-image: url(:/image/class/icon_signal2.png); }"
                       "#lblSignal[quality=\"bad\"] { border-image: url(:/image/class/icon_signal3.png); }"
                       "#lblSignal[quality=\"vbad\"] { border-image: url(:/image/class/icon_signal4.png); }"
                       "#labelVideoInfo { color: white; font-size: 16px; background: transparent; }"
                       "#btnSticker { border: none; border-image: url(:/image/class/icon_effect.png) 0 0 34 0; }"
                       "#btnSticker:hover { border-image: url(:/image/class/icon_effect.png) 34 0 0 0; }"
                       "#btnLikeNum { border: none; border-image: url(:/image/class/icon_like.png) 0 0 34 0; }"
                       "#btnLikeNum:hover, #btnLikeNum:pressed { border-image: url(:/image/class/icon_like.png) 34 0 0 0; }"
                       "#btnLikeNum::menu-indicator { image: none; }"
                       "#btnHandControl { border: none; border-image: url(:/image/class/touch_normal.png); }"
                       "#btnHandControl:checked { border-image: url(:/image/class/touch_disable.png); }")
        + checkableSprite("btnAudio", "icon_audio.png") + checkableSprite("btnCamera", "icon_video.png")
        + checkableSprite("btnPaint", "icon_DrawEnable.png"));
    // The cut button carries its own style sheet, so a swap can change its images without setting
    // the tile's whole sheet again.
    setCutButtonImages(false);
}

void OrvelNormalLiveVideoItem::setCutButtonImages(bool cut)
{
    // The images match what a click will ask for: with cut true the click emits false, so the
    // button shows zoomOutVideo.
    const QString normal = cut ? QStringLiteral("zoomOutVideo") : QStringLiteral("zoomInVideo");
    m_btnCutVideo->setStyleSheet(QStringLiteral("#btnCutVideo { border: none; border-image: url(:/image/class/%1.png); }"
                                                "#btnCutVideo:hover { border-image: url(:/image/class/%1_Hover.png); }")
                                     .arg(normal));
}

bool OrvelNormalLiveVideoItem::isOwnTile() const
{
    if (m_info.isSelf)
        return true;
    const OrvelUserInfo *self = OrvelSessionData::instance().getSelfUser();
    // An empty uid matches nobody; otherwise a tile without a member could pass for the viewer's
    // own when the session's uid is empty as well.
    return self && !m_info.uid.isEmpty() && self->uid == m_info.uid;
}

int OrvelNormalLiveVideoItem::ownRole() const
{
    const OrvelUserInfo *self = OrvelSessionData::instance().getSelfUser();
    // The session's record decides once there is one; before that the role comes from the helper.
    return self ? self->role : OrvelHelper::getRoleType();
}

bool OrvelNormalLiveVideoItem::teacherInChannel() const
{
    const OrvelUserInfo *teacher = OrvelSessionData::instance().getTeacherUser();
    // A teacher without a record counts as away, just like one who has left the channel.
    return teacher && teacher->inChannel;
}

void OrvelNormalLiveVideoItem::setAudioLevel(int level)
{
    m_audioSignal->setLevel(level);
}

void OrvelNormalLiveVideoItem::updateUserInfo(const OrvelUserInfo &info)
{
    // The copy must be stored first, because both refreshes read only m_info. The page picture and
    // the cut button's images are not touched here; those change in setCutState.
    m_info = info;
    refreshTools();
    refreshStateText();
}

OrvelUserInfo OrvelNormalLiveVideoItem::userInfo() const
{
    return m_info;
}

IOvLiveVideoView *OrvelNormalLiveVideoItem::renderView()
{
    return m_render;
}

OrvelLiveVideoSignals *OrvelNormalLiveVideoItem::videoSignals()
{
    return &m_signals;
}

// Runs for each new record and each language change. While the mouse is over the tile most
// visibility is left as enterEvent set it, so a record arriving then does not pull a button away
// from under the pointer. Checked states, texts and the signal icon are brought up to date in
// either case.
void OrvelNormalLiveVideoItem::refreshTools()
{
    const bool own = isOwnTile();
    const int role = ownRole();
    // An ADMIN viewer is handled with the students here; the places where the two differ test the
    // role itself.
    const bool student = role == OrvelRole::STUDENT || role == OrvelRole::ADMIN;
    auto *name = static_cast<OrvelElidedLabel *>(m_labelName);
    if (own) {
        name->setFullText(tr("Me"));
        m_lblSignal->show();
    } else {
        name->setFullText(m_info.nickname);
        m_lblSignal->hide();
    }
    // Returns the buttons to the recorded state, undoing Qt's own flip if a request was not
    // carried out. setChecked does not emit clicked, so no new request goes out.
    m_btnAudio->setChecked(m_info.micMuted);
    m_btnPaint->setChecked(m_info.paintMuted);
    m_btnHandControl->setChecked(m_info.handControlMuted);

    if (OrvelHelper::getRoleType() == OrvelRole::STUDENT) {
        m_audioBackground->setFixedSize(kCell, kCell);
        m_btnSticker->hide();
    } else {
        m_btnAudio->setEnabled(true);
    }

    // The teacher's own tile has no use for drawing, likes or praise. enterEvent brings back only
    // camera and cut.
    if (role == OrvelRole::TEACHER && own) {
        m_btnHandControl->hide();
        if (!m_hovered) {
            // Camera and cut show only under the mouse, as hovering in and out leaves them.
            m_btnCamera->hide();
            m_btnCutVideo->hide();
            m_audioBackground->show();
            m_btnPaint->hide();
            m_btnLikeNum->hide();
            m_praiseWidget->hide();
        }
    } else if (role == OrvelRole::TEACHER) {
        if (!m_hovered) {
            m_btnCamera->hide();
            m_videoToolBox->hide();
            m_btnCutVideo->hide();
        }
        // Tested even under the mouse: when the member leaves the channel, the microphone and the
        // tool box disappear at once.
        if (m_info.inChannel) {
            m_audioBackground->show();
        } else {
            m_audioBackground->hide();
            m_videoToolBox->hide();
        }
    } else if (student && own) {
        // On the viewer's own tile the name gives way and the likes stay visible.
        if (!m_hovered) {
            m_audioBackground->show();
            m_btnCamera->hide();
            m_videoToolBox->hide();
            m_btnCutVideo->hide();
            m_labelName->hide();
        }
    } else if (student) {
        // For another member's tile the microphone button only displays the state, so it is
        // disabled, and it is hidden when that member is not in the channel.
        if (!m_hovered) {
            m_btnCamera->hide();
            m_btnCutVideo->hide();
            m_videoToolBox->hide();
            m_praiseWidget->hide();
            m_audioBackground->setVisible(m_info.inChannel);
            m_btnAudio->setEnabled(false);
        }
    }
    // Comes after the branches above and overrides them without asking m_hovered: on an ADMIN
    // member's tile each refresh shows camera and cut exactly when the teacher is away.
    if (student && m_info.role == OrvelRole::ADMIN) {
        m_btnLikeNum->hide();
        m_praiseWidget->hide();
        const bool teacherAway = !teacherInChannel();
        m_btnCamera->setVisible(teacherAway);
        m_btnCutVideo->setVisible(teacherAway);
    }

    m_btnCamera->setChecked(m_info.cameraMuted);
    m_btnAudio->setChecked(m_info.micMuted);
    m_labelLikeNum->setText(QStringLiteral("x%1").arg(m_info.likeCount));

    if (own) {
        // Index is the network level: 0 gives "good", 3 gives "vbad". A level outside 0 to 3, such
        // as 5, leaves the last icon in place, and outside the channel the icon is "vbad" whatever
        // the level.
        static const char *const kQuality[] = {"good", "poor", "bad", "vbad"};
        if (!m_info.inChannel)
            m_lblSignal->setProperty("quality", QStringLiteral("vbad"));
        else if (m_info.networkLevel >= 0 && m_info.networkLevel <= 3)
            m_lblSignal->setProperty("quality", QLatin1String(kQuality[m_info.networkLevel]));
        // Qt does not re-evaluate property selectors when a property changes, so without this the
        // old icon would stay.
        OrvelHelper::repolish(m_lblSignal);
    }
}

void OrvelNormalLiveVideoItem::showStateText(const QString &text)
{
    // The live picture gives way first, also when no text follows.
    m_render->hide();
    // Over a cut page picture with the camera off no text is shown.
    if (m_info.videoCut && m_info.cameraMuted) {
        m_labelVideoInfo->hide();
        return;
    }
    m_labelVideoInfo->setText(text);
    m_labelVideoInfo->show();
}

// The first matching state wins, so the order is the priority. A member who has joined, left the
// channel and has the camera muted gets "already left", not "Camera is not open". The picture is
// shown only when none of the states applies.
void OrvelNormalLiveVideoItem::refreshStateText()
{
    // Sent on every refresh during a cut, even with an unchanged value, so receivers must cope
    // with repeats.
    if (m_info.videoCut)
        emit sigTeaVideoShowTip(m_info.cameraMuted);
    if (m_info.hasMessage) {
        // A notice in the record outranks all the states below.
        showStateText(m_info.message);
        return;
    }
    if (!m_info.joined)
        showStateText(isOwnTile() ? tr("Connecting...") : tr("not coming yet..."));
    else if (m_info.deviceUnplugged)
        showStateText(tr("Your device is plugged out"));
    else if (!m_info.inChannel)
        showStateText(m_info.nickname + tr(" already left classroom."));
    else if (m_info.cameraMuted)
        showStateText(tr("Camera is not open"));
    else {
        // During a cut the live picture stays hidden, since it lies above the page picture and
        // would cover it.
        m_render->setVisible(!m_info.videoCut);
        m_labelVideoInfo->hide();
    }
}

// Stores the record and switches the tile into or out of the swap, without refreshing the other
// buttons. The image is copied into a pixmap, so the caller may free it afterwards. If it is null
// or empty during a cut, the label keeps what it had.
void OrvelNormalLiveVideoItem::setCutState(const OrvelUserInfo &info, const QImage *image)
{
    m_info = info;
    if (m_info.videoCut) {
        setCutButtonImages(true);
        m_render->hide();
        if (image && !image->isNull()) {
            m_cutImage->resize(image->size());
            // Centres the picture in the tile. In a tile 280 wide, an image 200 wide starts at x =
            // 40; one 320 wide starts at -20 and loses the same amount on both sides.
            m_cutImage->move((width() - image->width()) / 2, (height() - image->height()) / 2);
            m_cutImage->setPixmap(QPixmap::fromImage(*image));
            // Below the render view means below the tool area too, so the buttons stay usable over
            // the page picture.
            m_cutImage->stackUnder(m_render);
            m_cutImage->show();
        }
        if (m_info.cameraMuted) {
            emit sigTeaVideoShowTip(true);
            m_labelVideoInfo->hide();
        } else {
            emit sigTeaVideoShowTip(false);
        }
    } else {
        setCutButtonImages(false);
        // Shown first, then hidden again below if the camera is off.
        m_render->show();
        // The page picture belongs to the cut only.
        m_cutImage->hide();
        m_cutImage->clear();
        if (m_info.cameraMuted) {
            m_render->hide();
            m_labelVideoInfo->setText(tr("Camera is not open"));
            m_labelVideoInfo->show();
        } else {
            m_labelVideoInfo->hide();
        }
    }
    // Only a teacher's client reports the swap; the others merely display it. It is sent on each
    // call, including those the column makes while resizing.
    if (ownRole() == OrvelRole::TEACHER)
        emit m_signals.sigVideoWidgetCut(m_info.uid, m_info.videoCut);
}

void OrvelNormalLiveVideoItem::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Follows the tile by hand, as no layout does. The page picture is not moved here; the column
    // scales it and calls setCutState again.
    m_render->setGeometry(0, 0, width(), height());
}

// Shows the controls this viewer may use on this tile. A teacher gets camera and cut on their own
// tile and the tool box on others, and only for a member in the channel. A student gets just their
// own camera.
void OrvelNormalLiveVideoItem::enterEvent(QEvent *event)
{
    QWidget::enterEvent(event);
    const bool own = isOwnTile();
    const int role = ownRole();
    if (role == OrvelRole::TEACHER && m_info.inChannel) {
        if (own) {
            m_btnCamera->show();
            m_btnCutVideo->show();
        } else {
            m_videoToolBox->show();
        }
    } else if (role == OrvelRole::STUDENT && own && m_info.inChannel) {
        m_btnCamera->show();
    } else if (role == OrvelRole::ADMIN && own) {
        // An ADMIN viewer has these controls only while the teacher is away.
        m_btnCamera->setVisible(!teacherInChannel());
        m_btnCutVideo->setVisible(!teacherInChannel());
    } else if (role == OrvelRole::ADMIN && m_info.role == OrvelRole::STUDENT) {
        m_videoToolBox->setVisible(!teacherInChannel());
    }
    // From now on refreshTools leaves the hover controls as they are.
    m_hovered = true;
}

void OrvelNormalLiveVideoItem::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    const bool own = isOwnTile();
    const int role = ownRole();
    if (role == OrvelRole::TEACHER && m_info.inChannel) {
        if (own) {
            m_btnCamera->hide();
            m_btnCutVideo->hide();
        } else {
            m_videoToolBox->hide();
        }
    } else if (role == OrvelRole::STUDENT && own && m_info.inChannel) {
        m_btnCamera->hide();
        m_btnCutVideo->hide();
    } else if (role == OrvelRole::ADMIN && own) {
        m_btnCamera->hide();
        m_btnCutVideo->hide();
    }
    // With the flag cleared, the next refreshTools applies the layout without the mouse again.
    m_hovered = false;
}

void OrvelNormalLiveVideoItem::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // Qt sends this event when a translator is installed or removed. Texts set through tr keep the
    // old language until they are set again.
    if (event->type() == QEvent::LanguageChange)
        retranslate();
}

void OrvelNormalLiveVideoItem::retranslate()
{
    refreshTools();
    // During a cut the state text is left alone, which also avoids sending the tip signal again.
    if (!m_info.videoCut)
        refreshStateText();
}
