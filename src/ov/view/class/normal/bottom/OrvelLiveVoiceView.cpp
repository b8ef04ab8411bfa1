/*
 * Fills a list with one widget row per voice and makes those rows act as a group. The constructor
 * builds the form, then passes the view to its controller. setVoiceList creates the rows and
 * records them in m_items, the shared list that the download mark, the mixer reset, the play
 * handling and the position log walk. A download request goes from a row through this view to the
 * controller, and the result returns through setVoiceDownloaded, matched by url. A play signal
 * goes to the other rows, so that one voice sounds at a time.
 */
#include "view/class/normal/bottom/OrvelLiveVoiceView.h"

#include "controller/OrvelLiveVoiceController.h"
#include "view/class/normal/bottom/OrvelLiveVoiceItem.h"
#include "view/common/OrvelScreenPlace.h"

#include <QDebug>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

OrvelLiveVoiceView::OrvelLiveVoiceView(QWidget *parent)
    : QWidget(parent)
    , OrvelView(QString::fromLatin1(OrvelViewIds::LIVE_VOICE))
{
    // The form has to exist before the controller receives the view, because setVoiceList uses the
    // label and the list without a null check.
    buildForm();
    if (IOrvelCtroller *controller = getController())
        controller->setupView(this);
}

OrvelLiveVoiceView::~OrvelLiveVoiceView() = default;

void OrvelLiveVoiceView::buildForm()
{
    setObjectName(QStringLiteral("OrvelLiveVoiceView"));
    // A plain QWidget subclass doesn't paint the background and border of its style sheet unless
    // this attribute is set.
    setAttribute(Qt::WA_StyledBackground, true);
    resize(320, 260);
    auto *layout = new QVBoxLayout(this);
    // The 1 px margins keep the children off the side and bottom border that the style sheet
    // draws.
    layout->setContentsMargins(1, 0, 1, 1);
    layout->setSpacing(0);
    auto *header = new QWidget(this);
    header->setObjectName(QStringLiteral("voiceHeader"));
    header->setFixedHeight(40);
    auto *headerLayout = new QHBoxLayout(header);
    headerLayout->setContentsMargins(12, 0, 8, 0);
    m_lblTitle = new QLabel(tr("Voice Audio List"), header);
    m_lblTitle->setObjectName(QStringLiteral("lblTitle"));
    headerLayout->addWidget(m_lblTitle);
    headerLayout->addStretch(1);
    auto *btnClose = new QPushButton(header);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnClose->setFixedSize(25, 25);
    btnClose->setCursor(Qt::PointingHandCursor);
    btnClose->setFocusPolicy(Qt::NoFocus);
    headerLayout->addWidget(btnClose);
    layout->addWidget(header);
    auto *line = new QFrame(this);
    line->setObjectName(QStringLiteral("line"));
    line->setFrameShape(QFrame::HLine);
    line->setFixedHeight(1);
    layout->addWidget(line);
    m_listWidget = new QListWidget(this);
    m_listWidget->setObjectName(QStringLiteral("listWidget"));
    m_listWidget->setFrameShape(QFrame::NoFrame);
    m_listWidget->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_listWidget->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_listWidget->setSelectionMode(QAbstractItemView::NoSelection);
    m_listWidget->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(m_listWidget, 1);
    // The label is in no layout, so it floats over the list and setVoiceList has to place it by
    // hand.
    m_lblEmpty = new QLabel(QStringLiteral("no voices"), this);
    m_lblEmpty->setObjectName(QStringLiteral("lblEmpty"));
    m_lblEmpty->setStyleSheet(QStringLiteral("font : bold 16px;"));
    m_lblEmpty->adjustSize();
    m_lblEmpty->hide();
    setStyleSheet(QStringLiteral(
        "#OrvelLiveVoiceView { background-color: #ffffff; border: 1px solid #cccccc; border-radius: 8px; }"
        "#lblTitle { font: bold 16px; color: #333333; }"
        "#btnClose { border: none; border-image: url(:/image/class/btn_video_close.png); }"
        "#line { background-color: #cccccc; border: none; }"
        "#listWidget { background: transparent; padding: 5px; }"
        "#listWidget::item { height: 54px; background: transparent; }"));
    // Closing only hides the panel; the rows and their download state stay for the next time it is
    // shown.
    connect(btnClose, &QPushButton::clicked, this, &QWidget::hide);
}

// Appends rows after those already there, while an empty list adds none and shows the label
// instead.
void OrvelLiveVoiceView::setVoiceList(const QList<OrvelVoiceInfo> &voices)
{
    if (voices.isEmpty()) {
        // The size must be right before the move, which centres by it: in a 320 x 260 panel a
        // label of 80 x 20 lands at 120, 120.
        m_lblEmpty->adjustSize();
        m_lblEmpty->move(width() / 2 - m_lblEmpty->width() / 2, height() / 2 - m_lblEmpty->height() / 2);
        m_lblEmpty->show();
        m_lblEmpty->raise();
        return;
    }
    for (const OrvelVoiceInfo &voice : voices) {
        // The parent given here is temporary, since setItemWidget moves the row into the list's
        // viewport and the list then owns it.
        auto *row = new OrvelLiveVoiceItem(this);
        row->setVoiceInfo(voice);
        // Constructing the entry with the list as its parent already appends it, which
        // setItemWidget needs.
        auto *entry = new QListWidgetItem(m_listWidget);
        entry->setSizeHint(QSize(row->width(), 54));
        m_listWidget->setItemWidget(entry, row);
        m_items.append(row);
        connect(row, &OrvelLiveVoiceItem::onDownload, this, &OrvelLiveVoiceView::onItemDownload);
        // Direct: the other rows stop before this one starts.
        connect(row, &OrvelLiveVoiceItem::onAudioPlay, this, &OrvelLiveVoiceView::onItemAudioPlay, Qt::DirectConnection);
    }
}

// Marks the first row with this url and stops there; a url that no row has changes nothing.
void OrvelLiveVoiceView::setVoiceDownloaded(const QString &url)
{
    for (OrvelLiveVoiceItem *row : qAsConst(m_items)) {
        if (row->url() == url) {
            row->setDownloaded();
            return;
        }
    }
}

void OrvelLiveVoiceView::resetAudioMixer()
{
    for (OrvelLiveVoiceItem *row : qAsConst(m_items))
        row->onEngineSwitched();
}

void OrvelLiveVoiceView::onItemDownload(const QString &url)
{
    // The cast gives null both without a controller and with one of another type, and the request
    // is then dropped.
    if (auto *controller = dynamic_cast<OrvelLiveVoiceController *>(getController()))
        controller->downloadVoice(url);
}

void OrvelLiveVoiceView::onItemAudioPlay()
{
    // Outside a signal sender() is null, so a direct call spares no row and stops them all.
    QObject *starting = sender();
    for (OrvelLiveVoiceItem *row : qAsConst(m_items)) {
        if (row != starting)
            row->stopPlay();
    }
}

void OrvelLiveVoiceView::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // Only the title is translated again; the "no voices" text doesn't go through tr.
    if (event->type() == QEvent::LanguageChange)
        m_lblTitle->setText(tr("Voice Audio List"));
}

void OrvelLiveVoiceView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The rows take their places when the list lays out, after this event.
    QTimer::singleShot(0, this, &OrvelLiveVoiceView::logPlaces);
}

// Where each row's play button lies on the screen.
void OrvelLiveVoiceView::logPlaces()
{
    // The panel may have been hidden between the show event and this delayed call.
    if (isHidden())
        return;
    // The list may still have a layout pending, and without forcing it the rows could report stale
    // positions.
    m_listWidget->doItemsLayout();
    QStringList places;
    // The index counts from 0 in the order in which setVoiceList added the rows.
    for (int i = 0; i < m_items.size(); ++i)
        places << QStringLiteral("%1 %2").arg(i).arg(screenPlace(m_items[i]->playButton()));
    qInfo().noquote() << QStringLiteral("voice rows on screen:") << places.join(QStringLiteral("; "));
}
