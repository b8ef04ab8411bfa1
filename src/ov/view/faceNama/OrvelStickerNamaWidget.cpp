/*
 * Shows the stickers as a scrollable grid of picture buttons for one member, given by m_userId. A
 * click marks the button, turns its object name into a sticker id and hands that to pass(), which
 * applies it locally or sends it, depending on whose panel this is. kStickers, m_buttons,
 * stickerIds() and buttonNames() share one order, and an index from one is used in the others. The
 * panel hides after a choice and keeps its state for the next showing.
 */
#include "view/faceNama/OrvelStickerNamaWidget.h"

#include "controller/OrvelStickerNamaController.h"
#include "model/OrvelUserInfo.h"
#include "utils/OrvelSessionData.h"
#include "utils/OrvelViewIds.h"
#include "view/faceNama/OrvelNamaPanelFrame.h"

#include <QCloseEvent>
#include <QDebug>
#include <QGridLayout>
#include <QPushButton>
#include <QScrollArea>

namespace {
// The id goes to the controller, the button text is the object name by which a click is
// recognised, and the image is the stem of the picture files. These are separate fields, so a
// picture can be renamed without changing the id.
struct StickerButton {
    const char *id;
    const char *button;
    int row;
    int column;
    const char *image;
};
// The entry that removes the sticker must stay first: the constructor and resetSticker() mark
// m_buttons.first() for it.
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

// Built from the table on the first call and then shared, so the returned reference stays valid
// until the program ends.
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

    const OrvelNamaPanelFrame::Parts frame = OrvelNamaPanelFrame::build(this, QStringLiteral("stickerNama"), tr("Sticker"));
    auto *scroll = new QScrollArea(frame.root);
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
    // Tool tips in the order of kStickers; the loop below takes one for each entry, so both lists
    // need the same length.
    const QString names[] = {tr("No sticker"), tr("Bird"),   tr("Cat"),         tr("Tiger"), tr("Rhinoceros"),
                             tr("Flamingo"),   tr("Rabbit"), tr("Fire engine"), tr("Swim"),  tr("Cook")};
    int i = 0;
    for (const StickerButton &s : kStickers) {
        const QString image = QStringLiteral(":/image/class/nama/sticker/%1").arg(QLatin1String(s.image));
        auto *button = OrvelNamaPanelFrame::pictureButton(content, QString::fromLatin1(s.button), names[i++],
                                                          image + QStringLiteral(".png"), image + QStringLiteral("_selected.png"));
        grid->addWidget(button, s.row, s.column);
        m_buttons << button;
    }
    // Row 3 and column 4 are empty and take the spare space, which keeps the buttons together at
    // the top left.
    grid->setRowStretch(3, 1);
    grid->setColumnStretch(4, 1);
    scroll->setWidget(content);
    frame.rootLayout->addWidget(scroll, 1);

    setAttribute(Qt::WA_DeleteOnClose);
    if (m_controller)
        m_controller->setupView(this);
    // Hiding does not trigger WA_DeleteOnClose, so the close button keeps the panel and its marked
    // sticker. Only a real close emits sigClose and deletes the panel.
    connect(frame.close, &QPushButton::clicked, this, &QWidget::hide);
    for (QPushButton *button : qAsConst(m_buttons))
        connect(button, &QPushButton::clicked, this, &OrvelStickerNamaWidget::onStickerSwitch);
    // Only marks the button; nothing is passed to the controller when the panel is made.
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

// An unknown id gives index -1 and so a null pointer, which the caller has to expect.
QPushButton *OrvelStickerNamaWidget::stickerButton(const QString &id) const
{
    const int index = stickerIds().indexOf(id);
    return index < 0 ? nullptr : m_buttons.at(index);
}

// Does nothing without an own user or a controller. The own user is looked up at each call, not
// stored, so the comparison uses the session's current one.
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
    // Marks the clicked button again if the click has just unchecked it, so choosing the same
    // sticker twice passes it twice and leaves it marked.
    check(clicked);
    // For example, "btnCat" is found at index 2, and stickerIds() has "cat" there.
    const int index = buttonNames().indexOf(clicked->objectName());
    if (index < 0)
        return;
    const QString id = stickerIds().at(index);
    // Tested here as well as in pass(), so that without an own user the click is not logged and
    // the panel stays open.
    if (!OrvelSessionData::instance().getSelfUser())
        return;
    qInfo().noquote() << "Face clicked " + id;
    pass(id);
    hide();
}

// Goes through pass() like a click, so for another member the removal is sent as a message. It
// does not hide the panel, and it counts each call even if pass() returns early.
void OrvelStickerNamaWidget::resetSticker()
{
    ++m_resets;
    check(m_buttons.first());
    pass(QStringLiteral("none_filter"));
}

// Sends the member's id along, so a receiver can tell whose panel closed. The panel still exists
// at that moment and is deleted after the close.
void OrvelStickerNamaWidget::closeEvent(QCloseEvent *event)
{
    emit sigClose(m_userId);
    QWidget::closeEvent(event);
}
