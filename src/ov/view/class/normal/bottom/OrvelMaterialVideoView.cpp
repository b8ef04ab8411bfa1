/*
 * Shows the class videos as rows and passes messages between them and the rest of the program.
 * setVideoList creates the rows, and the other setters then find a row by video id and change its
 * progress or state. In the other direction, a row's download request goes to the controller,
 * while play and pause go out as SHOW_MEDIA events. m_rows holds the rows in list order and serves
 * both the lookup and the position log.
 */
#include "view/class/normal/bottom/OrvelMaterialVideoView.h"

#include "app/OrvelEvents.h"
#include "controller/OrvelMaterialVideoController.h"
#include "view/class/normal/bottom/OrvelMaterialVideoItem.h"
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

OrvelMaterialVideoView::OrvelMaterialVideoView(QWidget *parent)
    : QWidget(parent)
    , OrvelView(QString::fromLatin1(OrvelViewIds::MATERIAL_VIDEO))
{
    // The controller may fill the view as soon as it receives it, so the list and the empty label
    // have to be built by then.
    buildForm();
    if (IOrvelCtroller *controller = getController())
        controller->setupView(this);
}

OrvelMaterialVideoView::~OrvelMaterialVideoView() = default;

void OrvelMaterialVideoView::buildForm()
{
    setObjectName(QStringLiteral("videoRootView"));
    // Lets this QWidget subclass paint the background and rounded border given in its style sheet.
    setAttribute(Qt::WA_StyledBackground, true);
    setFixedSize(320, 260);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 0, 1, 1);
    layout->setSpacing(0);
    auto *title = new QWidget(this);
    title->setObjectName(QStringLiteral("wdtTitle"));
    title->setFixedHeight(40);
    auto *titleLayout = new QHBoxLayout(title);
    titleLayout->setContentsMargins(12, 0, 8, 0);
    m_lblTitle = new QLabel(tr("Video List"), title);
    m_lblTitle->setObjectName(QStringLiteral("lblVideoTitleName"));
    titleLayout->addWidget(m_lblTitle);
    titleLayout->addStretch(1);
    auto *btnClose = new QPushButton(title);
    btnClose->setObjectName(QStringLiteral("btnVideoClose"));
    btnClose->setFixedHeight(25);
    btnClose->setMinimumWidth(20);
    btnClose->setMaximumWidth(25);
    btnClose->setCursor(Qt::PointingHandCursor);
    btnClose->setFocusPolicy(Qt::NoFocus);
    titleLayout->addWidget(btnClose);
    layout->addWidget(title);
    auto *line = new QFrame(this);
    line->setObjectName(QStringLiteral("line"));
    line->setFrameShape(QFrame::HLine);
    line->setFixedHeight(1);
    layout->addWidget(line);
    m_listWidget = new QListWidget(this);
    m_listWidget->setObjectName(QStringLiteral("lwtVideoList"));
    m_listWidget->setFrameShape(QFrame::NoFrame);
    m_listWidget->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_listWidget->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_listWidget->setSelectionMode(QAbstractItemView::NoSelection);
    m_listWidget->setFocusPolicy(Qt::NoFocus);
    // The spacing goes around each entry, so the borders drawn by the ::item rule don't touch.
    m_listWidget->setSpacing(5);
    layout->addWidget(m_listWidget, 1);
    setStyleSheet(QStringLiteral(
        "#videoRootView { background-color: #ffffff; border: 1px solid #cccccc; border-radius: 8px; }"
        "#lblVideoTitleName { font: bold 16px; color: #333333; }"
        "#btnVideoClose { border: none; border-image: url(:/image/class/btn_video_close.png); }"
        "#line { background-color: #cccccc; border: none; }"
        "#lwtVideoList { background: transparent; padding: 5px; }"
        "#lwtVideoList::item { height: 44px; background: #ffffff; border: 1px solid #cccccc; border-radius: 3px; }"
        "#lwtVideoList::item:hover { border: 1px solid #FF9999; }"));

    // Kept out of the layout so that it can lie over the list; setVideoList centres it when
    // needed.
    m_lblEmpty = new QLabel(QStringLiteral("no videos"), this);
    m_lblEmpty->setObjectName(QStringLiteral("lblEmpty"));
    m_lblEmpty->setStyleSheet(QStringLiteral("font : bold 16px;"));
    m_lblEmpty->adjustSize();
    m_lblEmpty->hide();
    // Hides the popup; the normal class view deletes it with the class window.
    connect(btnClose, &QPushButton::clicked, this, &QWidget::close);
}

void OrvelMaterialVideoView::setVideoList(QVector<OrvelMaterialVideoInfo> videos)
{
    if (videos.isEmpty()) {
        // Fits the label to its text first, because the centring on the next line uses its width
        // and height.
        m_lblEmpty->adjustSize();
        m_lblEmpty->move(width() / 2 - m_lblEmpty->width() / 2, height() / 2 - m_lblEmpty->height() / 2);
        m_lblEmpty->show();
        m_lblEmpty->raise();
        return;
    }
    for (const OrvelMaterialVideoInfo &video : qAsConst(videos)) {
        // The view is the row's parent only until setItemWidget, which hands the row to the list.
        auto *row = new OrvelMaterialVideoItem(this);
        row->setVideoInfo(video);
        auto *entry = new QListWidgetItem(m_listWidget);
        // The hint reserves the row's fixed height of 44 px, the same as in the ::item rule; the
        // embedded widget doesn't size its entry by itself.
        entry->setSizeHint(QSize(row->width(), 44));
        m_listWidget->setItemWidget(entry, row);
        m_rows.append(row);
        // The three signals reach the outside only through this view; the row knows neither the
        // controller nor the events.
        connect(row, &OrvelMaterialVideoItem::sigVideoDownload, this, &OrvelMaterialVideoView::onVideoDownLoad);
        connect(row, &OrvelMaterialVideoItem::sigVideoPlay, this, &OrvelMaterialVideoView::onVideoPlay);
        connect(row, &OrvelMaterialVideoItem::sigVideoPause, this, &OrvelMaterialVideoView::onVideoPause);
    }
    // showEvent logs the places when the popup opens, so rows that arrive while it is open need a
    // log of their own. The zero timer lets the list lay them out first.
    if (isVisible())
        QTimer::singleShot(0, this, &OrvelMaterialVideoView::logPlaces);
}

// Returns the first row with the id, or null when there is none. Callers must check, since a
// message may name a video that isn't in the list.
OrvelMaterialVideoItem *OrvelMaterialVideoView::rowOf(const QString &id) const
{
    for (OrvelMaterialVideoItem *row : m_rows) {
        if (row->id() == id)
            return row;
    }
    return nullptr;
}

// Takes a fraction, so 0.5 shows as "50%". The state stays as it is, and the text is visible only
// while the row is downloading.
void OrvelMaterialVideoView::setDownloadProgress(float progress, const QString &id)
{
    if (OrvelMaterialVideoItem *row = rowOf(id))
        row->setProgress(progress);
}

void OrvelMaterialVideoView::setVideoDownloaded(const QString &id)
{
    if (OrvelMaterialVideoItem *row = rowOf(id))
        row->setDownloaded();
}

// Sets the row to Ready without emitting sigVideoPause, so a pause that came from outside doesn't
// send another SHOW_MEDIA event.
void OrvelMaterialVideoView::setVideoPaused(const QString &id)
{
    if (OrvelMaterialVideoItem *row = rowOf(id))
        row->setState(OrvelMaterialVideoItem::Ready);
}

void OrvelMaterialVideoView::setDownloadFailed(const QString &id)
{
    if (OrvelMaterialVideoItem *row = rowOf(id)) {
        // The bar is painted from the progress in any state, so without this reset the row would
        // offer the download again with the old bar still behind it.
        row->setProgress(0);
        row->setState(OrvelMaterialVideoItem::NotDownloaded);
    }
}

// Despite its name, the argument is the url that the row emits, main or backup, and not the
// video's id.
void OrvelMaterialVideoView::onVideoDownLoad(QString strVideoID)
{
    // Without a controller of this type the request is dropped, and the row stays in its
    // downloading state.
    if (auto *controller = dynamic_cast<OrvelMaterialVideoController *>(getController()))
        controller->downloadVideo(strVideoID, true);
}

void OrvelMaterialVideoView::onVideoPlay(QString strVideoID)
{
    // Carries the id of the video to play; onVideoPause sends the same event with an empty string
    // to stop it.
    OrvelEvents::dispatch(OrvelEvents::SHOW_MEDIA, strVideoID);
}

void OrvelMaterialVideoView::onVideoPause()
{
    OrvelEvents::dispatch(OrvelEvents::SHOW_MEDIA, QString());
}

void OrvelMaterialVideoView::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // Only the title changes with the language, as the "no videos" text isn't translated.
    if (event->type() == QEvent::LanguageChange)
        m_lblTitle->setText(tr("Video List"));
}

void OrvelMaterialVideoView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Delayed to the next turn of the event loop, when the rows have their final positions.
    QTimer::singleShot(0, this, &OrvelMaterialVideoView::logPlaces);
}

// Where each row's download and play button lies on the screen, by video id, for support and for
// tests that press them from outside.
void OrvelMaterialVideoView::logPlaces() const
{
    // The popup, or a window around it, may have been closed before the timer fired.
    if (!isVisible())
        return;
    QStringList places;
    // Each part is the id, a space and the place of the button, joined by "; " into one log line.
    for (const OrvelMaterialVideoItem *row : m_rows)
        places << row->id() + QLatin1Char(' ') + screenPlace(row->controlButton());
    qInfo().noquote() << QStringLiteral("video rows on screen:") << places.join(QStringLiteral("; "));
}
