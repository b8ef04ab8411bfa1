#include "view/faceNama/OrvelStickerNamaWidget.h"

#include "controller/OrvelStickerNamaController.h"
#include "model/OrvelUserInfo.h"
#include "utils/OrvelSessionData.h"
#include "utils/OrvelViewIds.h"

#include <QCloseEvent>
#include <QDebug>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {
struct StickerButton {
    const char *id;
    const char *button;
    int row;
    int column;
    const char *image;
};
const StickerButton kStickers[] = {
    {"none_filter", "btnNoneFilter", 0, 0, "no_filter"},
    {"bird", "btnBird", 0, 1, "bird"},
    {"cat", "btnCat", 0, 2, "cat"},
    {"tiger", "btnTiger", 0, 3, "tiger"},
    {"rhinoceros", "btnRhinoceros", 1, 0, "rhinoceros"},
    {"flamingo", "btnFlamingo", 1, 1, "flamingo"},
    {"rabbit", "btnRabbit", 1, 2, "rabbit"},
    {"fire_engine", "btnFireEngine", 1, 3, "fire_engine"},
    {"swim", "btnSwim", 2, 0, "swim"},
    {"cook", "btnCook", 2, 1, "cook"},
};
} // namespace

const QStringList &OrvelStickerNamaWidget::stickerIds()
{
    static const QStringList ids = [] {
        QStringList list;
        for (const StickerButton &s : kStickers)
            list << QString::fromLatin1(s.id);
        return list;
    }();
    return ids;
}

const QStringList &OrvelStickerNamaWidget::buttonNames()
{
    static const QStringList names = [] {
        QStringList list;
        for (const StickerButton &s : kStickers)
            list << QString::fromLatin1(s.button);
        return list;
    }();
    return names;
}

OrvelStickerNamaWidget::OrvelStickerNamaWidget(const QString &userId, QWidget *parent)
    : QWidget(parent)
    , OrvelView(QString::fromLatin1(OrvelViewIds::STICKER))
    , m_userId(userId)
{
    m_controller = dynamic_cast<OrvelStickerNamaController *>(getController());
    setObjectName(QStringLiteral("OrvelStickerNamaWidget"));
    setMinimumSize(335, 305);
    setMaximumSize(370, 305);
    resize(370, 305);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *root = new QWidget(this);
    root->setObjectName(QStringLiteral("stickerNamaRootView"));
    root->setAttribute(Qt::WA_StyledBackground, true);
    root->setStyleSheet(QStringLiteral("#stickerNamaRootView { background-color: rgb(241, 248, 254); border: 1px solid #cccccc; "
                                       "border-radius: 8px; }"));
    outer->addWidget(root);
    auto *rootLayout = new QVBoxLayout(root);
    rootLayout->setContentsMargins(1, 1, 1, 1);
    rootLayout->setSpacing(0);

    auto *title = new QWidget(root);
    title->setObjectName(QStringLiteral("stickerNamaTitle"));
    title->setAttribute(Qt::WA_StyledBackground, true);
    title->setFixedHeight(40);
    title->setStyleSheet(QStringLiteral("#stickerNamaTitle { border-image: url(:/image/background/head-line.png); }"));
    auto *titleLayout = new QHBoxLayout(title);
    titleLayout->setContentsMargins(16, 0, 12, 0);
    auto *label = new QLabel(tr("Sticker"), title);
    label->setObjectName(QStringLiteral("lblTitle"));
    label->setStyleSheet(QStringLiteral("color: #333333; font-size: 16px;"));
    auto *close = new QPushButton(title);
    close->setObjectName(QStringLiteral("btnClose"));
    close->setFixedSize(20, 20);
    close->setCursor(Qt::PointingHandCursor);
    close->setStyleSheet(QStringLiteral("#btnClose { border-image: url(:/image/class/btn_close.png); }"));
    titleLayout->addWidget(label);
    titleLayout->addStretch();
    titleLayout->addWidget(close);
    rootLayout->addWidget(title);

    auto *scroll = new QScrollArea(root);
    scroll->setObjectName(QStringLiteral("scrollArea"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *content = new QWidget(scroll);
    content->setObjectName(QStringLiteral("stickerNamaContent"));
    content->setAttribute(Qt::WA_StyledBackground, true);
    content->setStyleSheet(QStringLiteral("#stickerNamaContent { background-color: rgb(241, 248, 254); }"));
    auto *grid = new QGridLayout(content);
    grid->setContentsMargins(10, 10, 10, 10);
    grid->setSpacing(10);
    const QString names[] = {tr("No sticker"), tr("Bird"),   tr("Cat"),         tr("Tiger"), tr("Rhinoceros"),
                             tr("Flamingo"),   tr("Rabbit"), tr("Fire engine"), tr("Swim"),  tr("Cook")};
    int i = 0;
    for (const StickerButton &s : kStickers) {
        auto *button = new QPushButton(content);
        button->setObjectName(QString::fromLatin1(s.button));
        button->setFixedSize(71, 71);
        button->setCheckable(true);
        button->setCursor(Qt::PointingHandCursor);
        button->setToolTip(names[i]);
        button->setAccessibleName(names[i]);
        ++i;
        button->setStyleSheet(QStringLiteral("QPushButton { border-image: url(:/image/class/nama/sticker/%1.png); }"
                                             "QPushButton:checked { border-image: url(:/image/class/nama/sticker/%1_selected.png); }")
                                  .arg(QLatin1String(s.image)));
        grid->addWidget(button, s.row, s.column);
        m_buttons << button;
    }
    grid->setRowStretch(3, 1);
    grid->setColumnStretch(4, 1);
    scroll->setWidget(content);
    rootLayout->addWidget(scroll, 1);

    setAttribute(Qt::WA_DeleteOnClose);
    if (m_controller)
        m_controller->setupView(this);
    connect(close, &QPushButton::clicked, this, &QWidget::hide);
    for (QPushButton *button : qAsConst(m_buttons))
        connect(button, &QPushButton::clicked, this, &OrvelStickerNamaWidget::onStickerSwitch);
    check(m_buttons.first());
}

OrvelStickerNamaWidget::~OrvelStickerNamaWidget() = default;

void OrvelStickerNamaWidget::check(QPushButton *clicked)
{
    for (QPushButton *button : qAsConst(m_buttons))
        button->setChecked(button == clicked);
}

QString OrvelStickerNamaWidget::selectedSticker() const
{
    for (int i = 0; i < m_buttons.size(); ++i) {
        if (m_buttons.at(i)->isChecked())
            return stickerIds().at(i);
    }
    return QString();
}

QPushButton *OrvelStickerNamaWidget::stickerButton(const QString &id) const
{
    const int index = stickerIds().indexOf(id);
    return index < 0 ? nullptr : m_buttons.at(index);
}

void OrvelStickerNamaWidget::pass(const QString &stickerId)
{
    const OrvelUserInfo *self = OrvelSessionData::instance().getSelfUser();
    if (!self || !m_controller)
        return;
    // The own camera is changed here; another member's camera by that member, on the message.
    if (self->uid == m_userId)
        m_controller->applySticker(0, stickerId);
    else
        m_controller->sendSticker(0, stickerId);
}

void OrvelStickerNamaWidget::onStickerSwitch()
{
    auto *clicked = qobject_cast<QPushButton *>(sender());
    if (!clicked)
        return;
    check(clicked);
    const int index = buttonNames().indexOf(clicked->objectName());
    if (index < 0)
        return;
    const QString id = stickerIds().at(index);
    if (!OrvelSessionData::instance().getSelfUser())
        return;
    qInfo().noquote() << "Face clicked " + id;
    pass(id);
    hide();
}

void OrvelStickerNamaWidget::resetSticker()
{
    ++m_resets;
    check(m_buttons.first());
    pass(QStringLiteral("none_filter"));
}

void OrvelStickerNamaWidget::closeEvent(QCloseEvent *event)
{
    emit sigClose(m_userId);
    QWidget::closeEvent(event);
}
