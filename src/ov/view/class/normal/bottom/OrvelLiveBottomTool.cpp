#include "view/class/normal/bottom/OrvelLiveBottomTool.h"

#include "utils/OrvelRole.h"
#include "utils/OrvelSessionData.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QPushButton>

OrvelLiveBottomTool::OrvelLiveBottomTool(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("OrvelLiveBottomTool"));
    m_row = new QHBoxLayout(this);
    m_row->setContentsMargins(10, 0, 10, 0);
    m_row->setSpacing(0);
    m_classModeCombox = new QComboBox(this);
    m_classModeCombox->setObjectName(QStringLiteral("classModeCombox"));
    m_classModeCombox->setFixedSize(130, 28);
    m_classModeCombox->addItems({tr("Class Mode"), tr("Award Mode"), tr("Full Mode")});
    m_row->addWidget(m_classModeCombox);
    QPushButton *tips = addButton("btnTips", false);
    m_row->addStretch(1);
    m_btnMask = addButton("btnMask", true);
    m_btnPen = addButton("btnPen", true);
    m_btnText = addButton("btnText", true);
    QPushButton *clear = addButton("btnClear", false);
    m_btnColor = addButton("btnColor", true);
    QPushButton *plan = addButton("btnTeachPlan", false);
    m_btnVoice = addButton("btnVoice", false);
    m_btnVideo = addButton("btnVideo", false);
    QPushButton *undo = addButton("btnCancel", false);
    m_btnSwitchClass = addButton("btnSwitchClass", false);
    m_row->addStretch(1);
    m_btnAudio = addButton("btnAudio", false);
    m_btnSetting = addButton("btnSetting", false);
    m_btnBeauty = addButton("btnBeauty", false);

    m_btnSwitchClass->hide();
    m_btnPen->installEventFilter(this);
    const OrvelUserInfo *self = OrvelSessionData::instance().getSelfUser();
    if (!self || self->role != OrvelRole::TEACHER) {
        const QList<QWidget *> teacherOnly{m_classModeCombox, tips, m_btnMask, plan, m_btnVoice, m_btnVideo, m_btnBeauty};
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
    connect(tips, &QPushButton::clicked, this, &OrvelLiveBottomTool::sigTipsClicked);
    connect(m_classModeCombox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &OrvelLiveBottomTool::onComboxChange);
}

QPushButton *OrvelLiveBottomTool::addButton(const char *name, bool checkable)
{
    auto *button = new QPushButton(this);
    button->setObjectName(QLatin1String(name));
    button->setFixedSize(46, 42);
    button->setCheckable(checkable);
    button->setFocusPolicy(Qt::NoFocus);
    button->setCursor(Qt::PointingHandCursor);
    m_row->addWidget(button);
    return button;
}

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
    if (watched == m_btnPen && m_btnPen->isEnabled()) {
        if (event->type() == QEvent::Enter)
            emit sigPenHoverChanged(true);
        else if (event->type() == QEvent::Leave)
            emit sigPenHoverChanged(false);
    }
    return QWidget::eventFilter(watched, event);
}

void OrvelLiveBottomTool::setModeIndex(int index)
{
    // A mode the combo has no item for would leave it empty and report -1 as the new mode.
    if (index < 0 || index >= m_classModeCombox->count())
        return;
    m_classModeCombox->setCurrentIndex(index);
}

void OrvelLiveBottomTool::setPaintToolsDisabled(bool disabled)
{
    for (const char *name : {"btnText", "btnPen", "btnClear", "btnCancel", "btnColor", "btnMask"})
        button(name)->setEnabled(!disabled);
    m_btnPen->setChecked(false);
    m_btnText->setChecked(false);
    m_btnColor->setChecked(false);
}

void OrvelLiveBottomTool::setPenChecked(bool checked) { m_btnPen->setChecked(checked); }
void OrvelLiveBottomTool::setTextChecked(bool checked) { m_btnText->setChecked(checked); }
void OrvelLiveBottomTool::setColorChecked(bool checked) { m_btnColor->setChecked(checked); }
void OrvelLiveBottomTool::setMaskChecked(bool checked) { m_btnMask->setChecked(checked); }
void OrvelLiveBottomTool::setBeautyButtonVisible(bool visible) { m_btnBeauty->setVisible(visible); }

void OrvelLiveBottomTool::setSwitchClassVisible(bool visible)
{
    const OrvelUserInfo *self = OrvelSessionData::instance().getSelfUser();
    if (self && self->role == OrvelRole::TEACHER)
        m_btnSwitchClass->setVisible(visible);
}

QPoint OrvelLiveBottomTool::globalPos(const QWidget *w) { return w->mapToGlobal(QPoint(0, 0)); }
QPoint OrvelLiveBottomTool::getPenButtonPos() const { return globalPos(m_btnPen); }
QPoint OrvelLiveBottomTool::getColorButtonPos() const { return globalPos(m_btnColor); }
QPoint OrvelLiveBottomTool::getVoiceButtonPos() const { return globalPos(m_btnVoice); }
QPoint OrvelLiveBottomTool::getVideoButtonPos() const { return globalPos(m_btnVideo); }
QPoint OrvelLiveBottomTool::getVolumeButtonPos() const { return globalPos(m_btnAudio); }
QPoint OrvelLiveBottomTool::getSettingButtonPos() const { return globalPos(m_btnSetting); }
QPoint OrvelLiveBottomTool::getBeautyButtonPos() const { return globalPos(m_btnBeauty); }
