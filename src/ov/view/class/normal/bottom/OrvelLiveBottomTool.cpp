/*
 * Builds a row of tool controls and turns each use of them into a signal. The constructor fills
 * the row through addButton, styles it in applyStyle, hides what the user's role should not see
 * and wires the controls, mostly signal to signal. A button's object name ties it together: style
 * rules, button() and logGeometry all find the button by that string. State comes back in through
 * the setters, which change checks, enabling or visibility, while the position getters give screen
 * points. Showing or resizing the row logs where its controls lie.
 */
#include "view/class/normal/bottom/OrvelLiveBottomTool.h"

#include "utils/OrvelRole.h"
#include "utils/OrvelSessionData.h"
#include "view/common/OrvelScreenPlace.h"

#include <QComboBox>
#include <QDebug>
#include <QEvent>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Tool tips are rich text, so Qt wraps and styles them like the rest of the program's tips.
QString richTip(const QString &text)
{
    // The text goes into the markup as it is, so a "<" or "&" in it would be read as HTML.
    return QStringLiteral("<html><head/><body><p>%1</p></body></html>").arg(text);
}

// A sprite of 46 px slices: normal, hover, pressed and, for checkable buttons, checked. A border
// image cut to one slice shows only that slice, stretched over the button's 46 x 42.
QString spriteRules(const char *name, const QString &sprite, bool checkable, const QString &disabled)
{
    const int slices = checkable ? 4 : 3;
    // The numbers are the right and left cuts in pixels. With 4 slices, slice 1 (hover) gives
    // right (4-1-1)*46 = 92 and left 46, which leaves columns 46 to 91 of a 184 px sprite.
    auto cut = [&](int i) {
        return QStringLiteral("border-image: url(%1) 0 %2 0 %3;").arg(sprite).arg((slices - 1 - i) * 46).arg(i * 46);
    };
    // These rules are equally specific, so the later one wins when several states hold. A checked
    // button under the mouse therefore shows its checked slice, and the disabled rule has to come
    // last to beat them all.
    QString rules = QStringLiteral("QPushButton#%1 { %2 }\n").arg(QLatin1String(name), cut(0));
    rules += QStringLiteral("QPushButton#%1:hover { %2 }\n").arg(QLatin1String(name), cut(1));
    rules += QStringLiteral("QPushButton#%1:pressed { %2 }\n").arg(QLatin1String(name), cut(2));
    if (checkable)
        rules += QStringLiteral("QPushButton#%1:checked { %2 }\n").arg(QLatin1String(name), cut(3));
    // A disabled image of its own takes precedence over the veil. A button that is not checkable
    // and has no such image gets no disabled rule and keeps its normal slice.
    if (!disabled.isEmpty())
        rules += QStringLiteral("QPushButton#%1:disabled { border-image: url(%2); }\n").arg(QLatin1String(name), disabled);
    else if (checkable)
        // The drawing tools stay recognisable when disabled, under a light veil.
        rules += QStringLiteral("QPushButton#%1:disabled { %2 background-color: rgba(255, 255, 255, 51); }\n")
                     .arg(QLatin1String(name), cut(0));
    return rules;
}
} // namespace

OrvelLiveBottomTool::OrvelLiveBottomTool(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("OrvelLiveBottomTool"));
    resize(1169, 42);
    setCursor(Qt::ArrowCursor);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    m_rootView = new QWidget(this);
    m_rootView->setObjectName(QStringLiteral("rootView"));
    m_rootView->setAttribute(Qt::WA_StyledBackground, true);
    outer->addWidget(m_rootView);

    // Controls appear from left to right in the order they are added, so moving an addButton call
    // moves the button. The two stretches push the middle group away from the mode box on the left
    // and the device buttons on the right.
    m_row = new QHBoxLayout(m_rootView);
    m_row->setContentsMargins(10, 0, 10, 0);
    m_row->setSpacing(0);
    m_classModeCombox = new QComboBox(m_rootView);
    m_classModeCombox->setObjectName(QStringLiteral("classModeCombox"));
    m_classModeCombox->setFixedSize(130, 28);
    // The position in this list is the mode number that setModeIndex takes and
    // onClassModeComboboxChange reports: 0, 1 or 2. Reordering the items changes what the owner
    // receives.
    m_classModeCombox->addItems({tr("Class Mode"), tr("Award Mode"), tr("Full Mode")});
    m_row->addWidget(m_classModeCombox);
    m_btnTips = addButton("btnTips", false);
    // Replaces the 46 x 42 that addButton has just set.
    m_btnTips->setFixedSize(24, 24);
    m_row->addStretch(1);
    m_btnMask = addButton("btnMask", true);
    m_btnPen = addButton("btnPen", true, richTip(tr("Pen")));
    m_btnText = addButton("btnText", true, richTip(tr("Text")));
    QPushButton *clear = addButton("btnClear", false, richTip(tr("Clear")));
    clear->setIcon(QIcon(QStringLiteral(":/image/class/clear.png")));
    m_btnColor = addButton("btnColor", true, richTip(tr("Colors")));
    QPushButton *plan = addButton("btnTeachPlan", false, richTip(tr("Teaching Plan")));
    m_btnVoice = addButton("btnVoice", false, richTip(tr("Audio List")));
    m_btnVideo = addButton("btnVideo", false);
    QPushButton *undo = addButton("btnCancel", false, richTip(tr("Undo")));
    undo->setIcon(QIcon(QStringLiteral(":/image/class/icon_undo_t.png")));
    m_btnSwitchClass = addButton("btnSwitchClass", false, richTip(tr("Switch Class")));
    m_row->addStretch(1);
    m_btnAudio = addButton("btnAudio", false);
    m_btnAudio->setIcon(QIcon(QStringLiteral(":/image/class/playback.png")));
    m_btnSetting = addButton("btnSetting", false, tr("Device Setting"));
    m_btnSetting->setIcon(QIcon(QStringLiteral(":/image/class/icon_setting.png")));
    m_btnBeauty = addButton("btnBeauty", false);
    m_btnBeauty->setIcon(QIcon(QStringLiteral(":/image/class/icon_beauty.png")));
    // These five draw a 24 px icon on a plain button instead of a stretched sprite, which leaves
    // their background free for the hover colour.
    for (QPushButton *b : {clear, undo, m_btnAudio, m_btnSetting, m_btnBeauty})
        b->setIconSize(QSize(24, 24));
    applyStyle();

    // Hidden for every role at first; setSwitchClassVisible brings it up.
    m_btnSwitchClass->hide();
    // QPushButton has no hover signal, so the pen's Enter and Leave events are picked up in
    // eventFilter.
    m_btnPen->installEventFilter(this);
    const OrvelUserInfo *self = OrvelSessionData::instance().getSelfUser();
    // With no signed-in user the row falls back to the reduced set. What stays is pen, text,
    // clear, colors, undo, audio and settings. The role is read here once, so a later role change
    // does not rearrange an existing row.
    if (!self || self->role != OrvelRole::TEACHER) {
        const QList<QWidget *> teacherOnly{m_classModeCombox, m_btnTips, m_btnMask, plan, m_btnVoice, m_btnVideo, m_btnBeauty};
        for (QWidget *w : teacherOnly)
            w->hide();
    }
    connect(m_btnColor, &QPushButton::clicked, this, &OrvelLiveBottomTool::onColorClicked);
    connect(clear, &QPushButton::clicked, this, &OrvelLiveBottomTool::onClearClicked);
    connect(undo, &QPushButton::clicked, this, &OrvelLiveBottomTool::onCancelClicked);
    connect(m_btnPen, &QPushButton::clicked, this, &OrvelLiveBottomTool::onPenClicked);
    connect(m_btnText, &QPushButton::clicked, this, &OrvelLiveBottomTool::onTextClicked);
    connect(m_btnVoice, &QPushButton::clicked, this, &OrvelLiveBottomTool::onVioceClicked);
    connect(plan, &QPushButton::clicked, this, &OrvelLiveBottomTool::onTeachPlanClicked);
    connect(m_btnSetting, &QPushButton::clicked, this, &OrvelLiveBottomTool::onSettingClicked);
    connect(m_btnAudio, &QPushButton::clicked, this, &OrvelLiveBottomTool::onVolumeClicked);
    connect(m_btnSwitchClass, &QPushButton::clicked, this, &OrvelLiveBottomTool::switchClass);
    connect(m_btnBeauty, &QPushButton::clicked, this, &OrvelLiveBottomTool::sigBeautyClicked);
    connect(m_btnVideo, &QPushButton::clicked, this, &OrvelLiveBottomTool::sigVideoClicked);
    connect(m_btnMask, &QPushButton::clicked, this, &OrvelLiveBottomTool::sigMaskClicked);
    connect(m_btnTips, &QPushButton::clicked, this, &OrvelLiveBottomTool::sigTipsClicked);
    // Connected after addItems on purpose or not, the order matters: filling the empty box moves
    // its index from -1 to 0, and an earlier connection would report that as a mode change.
    connect(m_classModeCombox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &OrvelLiveBottomTool::onComboxChange);
}

// Creates a button, appends it to the row and returns it; m_rootView owns it. The name must be
// unique in the row, since style rules and button() go by it. Without focus, a click leaves the
// keyboard focus where it was.
QPushButton *OrvelLiveBottomTool::addButton(const char *name, bool checkable, const QString &toolTip)
{
    auto *button = new QPushButton(m_rootView);
    button->setObjectName(QLatin1String(name));
    button->setFixedSize(46, 42);
    button->setCheckable(checkable);
    button->setFocusPolicy(Qt::NoFocus);
    button->setCursor(Qt::PointingHandCursor);
    if (!toolTip.isEmpty())
        button->setToolTip(toolTip);
    m_row->addWidget(button);
    return button;
}

// One sheet on the whole widget reaches the children by object name, so a renamed button loses its
// look without any error. The plain QPushButton rule clears the native frame, and the id rules
// override it because they are more specific.
void OrvelLiveBottomTool::applyStyle()
{
    QString css = QStringLiteral(
        "#rootView { background-color: rgba(49, 49, 49, 230); }\n"
        "QPushButton { border: none; background: transparent; }\n"
        "QComboBox#classModeCombox { background-color: #4a4a4a; color: white; font-size: 14px; border: none;"
        " border-radius: 4px; padding-left: 10px; }\n"
        "QComboBox#classModeCombox::drop-down { border: none; width: 24px; }\n"
        "QComboBox#classModeCombox::down-arrow { image: url(:/image/class/icon_down.png); }\n"
        "QComboBox#classModeCombox QAbstractItemView { background-color: #4a4a4a; color: white; border: none;"
        " selection-background-color: #5c5c5c; outline: none; }\n"
        "QComboBox#classModeCombox QAbstractItemView::item { min-height: 32px; }\n"
        "QPushButton#btnClear:hover { background-color: #F06450; }\n"
        "QPushButton#btnClear:disabled, QPushButton#btnCancel:disabled { background-color: rgba(255, 255, 255, 51); }\n"
        "QPushButton#btnColor { border-image: url(:/image/class/ColorPalette_normal.png); }\n"
        "QPushButton#btnColor:hover, QPushButton#btnColor:checked { border-image: url(:/image/class/ColorPalette_hover.png); }\n"
        "QPushButton#btnColor:disabled { border-image: url(:/image/class/ColorPalette_normal.png);"
        " background-color: rgba(255, 255, 255, 51); }\n"
        "QPushButton#btnTips { border-image: url(:/image/class/tips.png); }\n"
        "QPushButton#btnTips:disabled { border-image: url(:/image/class/tips_disable.png); }\n"
        "QPushButton#btnAudio:hover, QPushButton#btnSetting:hover, QPushButton#btnBeauty:hover,"
        " QPushButton#btnCancel:hover { background-color: rgba(255, 255, 255, 26); }\n");
    css += spriteRules("btnMask", QStringLiteral(":/image/class/icon_teaching_mask.png"), true, QString());
    css += spriteRules("btnPen", QStringLiteral(":/image/class/icon_pen_t.png"), true, QString());
    css += spriteRules("btnText", QStringLiteral(":/image/class/icon_text_t.png"), true, QString());
    css += spriteRules("btnTeachPlan", QStringLiteral(":/image/class/icon_teaching_plan.png"), false,
                       QStringLiteral(":/image/class/icon_plan_disabled.png"));
    css += spriteRules("btnVoice", QStringLiteral(":/image/class/icon_teaching_audio.png"), false,
                       QStringLiteral(":/image/class/icon_audio_disabled.png"));
    css += spriteRules("btnVideo", QStringLiteral(":/image/class/icon_teaching_video.png"), false,
                       QStringLiteral(":/image/class/icon_video_disabled.png"));
    css += spriteRules("btnSwitchClass", QStringLiteral(":/image/class/icon_lycan.png"), false, QString());
    setStyleSheet(css);
}

// Clear, undo and teaching plan have no member pointer and can be reached only this way after
// construction. The result is null for an unknown name and also for a control that is not a
// QPushButton, such as classModeCombox.
QPushButton *OrvelLiveBottomTool::button(const char *objectName) const
{
    return findChild<QPushButton *>(QLatin1String(objectName));
}

void OrvelLiveBottomTool::onComboxChange(int index)
{
    emit onClassModeComboboxChange(index);
}

bool OrvelLiveBottomTool::eventFilter(QObject *watched, QEvent *event)
{
    // A disabled pen reports neither entering nor leaving.
    if (watched == m_btnPen && m_btnPen->isEnabled()) {
        if (event->type() == QEvent::Enter)
            emit sigPenHoverChanged(true);
        else if (event->type() == QEvent::Leave)
            emit sigPenHoverChanged(false);
    }
    // The base returns false here, so the pen still gets the event and its own hover look works.
    return QWidget::eventFilter(watched, event);
}

void OrvelLiveBottomTool::setModeIndex(int index)
{
    // A mode the combo has no item for would leave it empty and report -1 as the new mode.
    if (index < 0 || index >= m_classModeCombox->count())
        return;
    // A real change runs through onComboxChange and is emitted just like a user's choice: going
    // from 0 to 2 emits onClassModeComboboxChange(2). Setting the index it already has emits
    // nothing.
    m_classModeCombox->setCurrentIndex(index);
}

void OrvelLiveBottomTool::setPaintToolsDisabled(bool disabled)
{
    // The loop uses each lookup without a null check, so these names must match those given to
    // addButton.
    for (const char *name : {"btnText", "btnPen", "btnClear", "btnCancel", "btnColor", "btnMask"})
        button(name)->setEnabled(!disabled);
    // Runs for both values of the flag, so enabling the tools again also starts with pen, text and
    // colors unchecked.
    m_btnPen->setChecked(false);
    m_btnText->setChecked(false);
    m_btnColor->setChecked(false);
}

// The setters from here on only change a button's look or state. The row forwards clicked, which
// setChecked does not emit, so the owner can correct a check without getting its own signal back.
void OrvelLiveBottomTool::setPenChecked(bool checked) { m_btnPen->setChecked(checked); }
void OrvelLiveBottomTool::setTextChecked(bool checked) { m_btnText->setChecked(checked); }
void OrvelLiveBottomTool::setColorChecked(bool checked) { m_btnColor->setChecked(checked); }
void OrvelLiveBottomTool::setMaskChecked(bool checked) { m_btnMask->setChecked(checked); }
void OrvelLiveBottomTool::setMaskButtonHidden(bool hidden) { m_btnMask->setHidden(hidden); }
void OrvelLiveBottomTool::setTipsEnabled(bool enabled) { m_btnTips->setEnabled(enabled); }
void OrvelLiveBottomTool::setBeautyButtonVisible(bool visible) { m_btnBeauty->setVisible(visible); }

void OrvelLiveBottomTool::setSwitchClassVisible(bool visible)
{
    const OrvelUserInfo *self = OrvelSessionData::instance().getSelfUser();
    // The role is looked up on each call. For anyone but a teacher the request is dropped and the
    // button stays as the constructor left it.
    if (self && self->role == OrvelRole::TEACHER)
        m_btnSwitchClass->setVisible(visible);
}

void OrvelLiveBottomTool::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Logged once the row is shown, because the screen positions mean little before that.
    logGeometry();
}

void OrvelLiveBottomTool::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Resizes before the first show, like the one in the constructor, stay out of the log.
    if (isVisible())
        logGeometry();
}

// Where the drawing buttons lie on the screen, for support and for tests that press them from outside.
void OrvelLiveBottomTool::logGeometry() const
{
    QStringList places;
    // These five are listed for every role and whether or not they are hidden. One entry reads
    // like "btnPen 500,800 46x42": name, top left corner on the screen, then size.
    for (const char *name : {"btnPen", "btnText", "btnClear", "btnColor", "btnCancel"}) {
        const QPushButton *b = button(name);
        const QPoint at = b->mapToGlobal(QPoint(0, 0));
        places << QStringLiteral("%1 %2,%3 %4x%5").arg(QLatin1String(name)).arg(at.x()).arg(at.y()).arg(b->width()).arg(b->height());
    }
    // The teacher's own controls, where the role shows them.
    for (const char *name : {"classModeCombox", "btnVoice", "btnVideo", "btnBeauty"}) {
        // Looked up as QWidget because the list includes the combo box, which button() would not
        // find.
        const QWidget *w = findChild<QWidget *>(QLatin1String(name));
        // Asks whether the control would show along with this row, so a control hidden for the
        // role is left out even though it exists.
        if (w && w->isVisibleTo(this))
            places << QLatin1String(name) + QLatin1Char(' ') + screenPlace(w);
    }
    qInfo().noquote() << QStringLiteral("bottom tool buttons on screen:") << places.join(QStringLiteral("; "));
}

// Gives the top left corner in screen coordinates. The value is a snapshot that goes stale when
// the window moves, so ask again for each popup.
QPoint OrvelLiveBottomTool::globalPos(const QWidget *w) { return w->mapToGlobal(QPoint(0, 0)); }
QPoint OrvelLiveBottomTool::getPenButtonPos() const { return globalPos(m_btnPen); }
QPoint OrvelLiveBottomTool::getColorButtonPos() const { return globalPos(m_btnColor); }
QPoint OrvelLiveBottomTool::getVoiceButtonPos() const { return globalPos(m_btnVoice); }
QPoint OrvelLiveBottomTool::getVideoButtonPos() const { return globalPos(m_btnVideo); }
QPoint OrvelLiveBottomTool::getVolumeButtonPos() const { return globalPos(m_btnAudio); }
QPoint OrvelLiveBottomTool::getSettingButtonPos() const { return globalPos(m_btnSetting); }
QPoint OrvelLiveBottomTool::getBeautyButtonPos() const { return globalPos(m_btnBeauty); }
