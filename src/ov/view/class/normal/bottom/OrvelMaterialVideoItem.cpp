/*
 * Runs one video row as a small state machine in which m_state decides what the button does and
 * whether the button or the percentage is visible. setVideoInfo has to come first, as it supplies
 * the urls and the id that the signals carry. A click changes the state and then emits a signal;
 * progress, completion and failure come back through setProgress, setDownloaded and setState. The
 * painted bar depends on m_progress alone, so it is independent of the state.
 */
#include "view/class/normal/bottom/OrvelMaterialVideoItem.h"

#include "utils/OrvelSessionData.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSpacerItem>
#include <QStyle>
#include <QVariant>
#include <cmath>

OrvelMaterialVideoItem::OrvelMaterialVideoItem(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("OrvelMaterialVideoItem"));
    setFixedSize(281, 44);
    setAttribute(Qt::WA_TranslucentBackground, true);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 0, 8, 0);
    m_lblName = new QLabel(this);
    m_lblName->setObjectName(QStringLiteral("lblVideoName"));
    m_lblName->setTextFormat(Qt::PlainText); // the name comes from the service
    layout->addWidget(m_lblName);
    layout->addSpacerItem(new QSpacerItem(134, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_lblProgress = new QLabel(this);
    m_lblProgress->setObjectName(QStringLiteral("lblVideoDownloadProgress"));
    layout->addWidget(m_lblProgress);
    m_btnControl = new QPushButton(this);
    m_btnControl->setObjectName(QStringLiteral("btnVideoControl"));
    m_btnControl->setFixedSize(24, 24);
    m_btnControl->setCursor(Qt::PointingHandCursor);
    m_btnControl->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(m_btnControl);
    setStyleSheet(QStringLiteral(
        "#OrvelMaterialVideoItem { background: transparent; }"
        "#lblVideoName { font: bold 13px; color: #000000; }"
        "#lblVideoDownloadProgress { font: bold 13px; color: rgb(255, 153, 153); }"
        "#btnVideoControl { border: none; }"
        "#btnVideoControl[videoControlType=\"noDownload\"] { border-image: url(:/image/class/video_down.png); }"
        "#btnVideoControl[videoControlType=\"videoplay\"] { border-image: url(:/image/class/video_play.png); }"
        "#btnVideoControl[videoControlType=\"videopause\"] { border-image: url(:/image/class/video_suspended.png); }"));

    m_lblProgress->setText(QStringLiteral("0%"));
    m_progress = 0;
    // Needs the button and the label to exist, and gives the button its first icon through the
    // style sheet set above.
    setState(NotDownloaded);
    connect(m_btnControl, &QPushButton::clicked, this, &OrvelMaterialVideoItem::onVideoControl);
}

OrvelMaterialVideoItem::~OrvelMaterialVideoItem() = default;

void OrvelMaterialVideoItem::setVideoInfo(const OrvelMaterialVideoInfo &video)
{
    m_name = video.name;
    m_url = video.url;
    m_backupUrl = video.backupUrl;
    m_id = video.id;
    m_localPath = video.localPath;
    m_downloaded = video.downloaded;
    m_retried = video.retried;
    // The progress isn't touched, so a video that was downloaded earlier starts as playable
    // without a bar.
    setState(m_downloaded ? Ready : NotDownloaded);
    m_lblName->setText(m_name);
}

void OrvelMaterialVideoItem::setControlType(const QString &type)
{
    m_btnControl->setProperty("videoControlType", type);
    // Qt doesn't reevaluate the [videoControlType] selectors when a property changes, so the
    // button would keep its old icon without this unpolish and polish.
    m_btnControl->style()->unpolish(m_btnControl);
    m_btnControl->style()->polish(m_btnControl);
}

// Switches the visible parts only: m_downloaded and m_progress keep their values, and no signal is
// emitted.
void OrvelMaterialVideoItem::setState(int state)
{
    m_state = state;
    if (state == Downloading) {
        // With the button hidden, the user can't start the same download a second time.
        m_btnControl->hide();
        m_lblProgress->show();
        return;
    }
    m_btnControl->show();
    m_lblProgress->hide();
    if (state == NotDownloaded)
        setControlType(QStringLiteral("noDownload"));
    else if (state == Ready)
        setControlType(QStringLiteral("videoplay"));
    else if (state == Playing)
        setControlType(QStringLiteral("videopause"));
}

void OrvelMaterialVideoItem::setProgress(float progress)
{
    if (std::isnan(progress))
        progress = 0;
    // Values outside 0 to 1 are clamped, so the text stays between 0% and 100%. The percentage is
    // cut, not rounded: 0.999 shows "99%", and "100%" appears only at 1.
    m_progress = qBound(0.0f, progress, 1.0f);
    m_lblProgress->setText(QStringLiteral("%1%").arg(int(m_progress * 100)));
    // Setting the label's text repaints the label, but the bar is drawn by the row itself and
    // needs its own repaint.
    update();
}

void OrvelMaterialVideoItem::setDownloaded()
{
    m_downloaded = true;
    setState(Ready);
}

// In each case the state changes before the signal goes out, so a receiver that calls setState at
// once has the last word.
void OrvelMaterialVideoItem::onVideoControl()
{
    switch (m_state) {
    case NotDownloaded:
        // Clears the bar and text left by an earlier attempt before the percentage becomes
        // visible.
        setProgress(0);
        setState(Downloading);
        // The download line is read at the click, so a later retry follows a line that was
        // switched in between.
        emit sigVideoDownload(OrvelSessionData::instance().isMainDownloadLine() ? m_url : m_backupUrl);
        break;
    case Ready:
        setState(Playing);
        emit sigVideoPlay(m_id);
        break;
    case Playing:
        setState(Ready);
        emit sigVideoPause();
        break;
    default:
        break;
    }
}

void OrvelMaterialVideoItem::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    // Without progress nothing is drawn, and the list entry behind the transparent row shows
    // through.
    if (m_progress <= 0)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    QPen pen(QColor(204, 204, 204));
    pen.setCosmetic(true);
    painter.setPen(pen);
    if (m_progress < 1) {
        // The bar's width is cut to whole pixels: half of the 281 px row gives 140 px, with a
        // corner radius of 2.1 px across.
        painter.setBrush(QColor(255, 184, 184));
        // drawRoundRect's roundness 3 of 100 is a radius of 1.5 % of each side.
        const QRectF bar(0, 0, int(width() * m_progress), height());
        painter.drawRoundedRect(bar, bar.width() * 0.015, bar.height() * 0.015);
    } else {
        // At full progress the pink bar gives way to a white plate over the whole row.
        painter.setBrush(Qt::white);
        painter.drawRoundedRect(QRectF(rect()), width() * 0.015, height() * 0.015);
    }
}
