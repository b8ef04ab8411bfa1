/*
 * Runs a carousel on one timer. setBannerList stores the banners, drops pictures no longer needed,
 * builds the dots and calls showNext, which the timer, the dots and finished downloads call as
 * well. showNext moves index on, fetches pictures through OrvelImageUtils into the pictures map
 * and passes a cached one to showBanner. There a new label is created and startSlide moves it in
 * while the old one moves out. releaseHiddenSlides then frees the labels that are no longer
 * needed, after a slide starts and again when it ends.
 */
#include "view/schedule/student/OrvelBannerLabel.h"

#include "http/OrvelImageUtils.h"
#include "view/schedule/OrvelWebOpener.h"

#include <QLabel>
#include <QParallelAnimationGroup>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QSet>
#include <QTimerEvent>
#include <QtDebug>

namespace {
QString dotStyle(bool on)
{
    return QStringLiteral("QPushButton{\nborder-image: url(:/image/schedule/point-%1.png);\nborder-radius: 8px;\noutline: "
                          "none;\n}")
        .arg(on ? QStringLiteral("on") : QStringLiteral("off"));
}

// Marks the labels made by showBanner, so that clean-up and counting leave other child labels
// alone.
const char kSlideProperty[] = "orvelSlide";
} // namespace

OrvelBannerLabel::OrvelBannerLabel(QWidget *parent)
    : OrvelBannerLabel(parent, Intervals())
{
}

OrvelBannerLabel::OrvelBannerLabel(QWidget *parent, Intervals intervals)
    : QWidget(parent)
    , slideDurationMs(intervals.slideDurationMs > 0 ? intervals.slideDurationMs : kSlideDurationMs)
{
    setObjectName(QStringLiteral("OrvelBannerLabel"));
    setCursor(Qt::PointingHandCursor);
    OrvelImageUtils &images = OrvelImageUtils::instance();
    connect(&images, &OrvelImageUtils::onImageDownload, this, &OrvelBannerLabel::onImageDownload);
    connect(&images, &OrvelImageUtils::onImageDownloadFail, this, &OrvelBannerLabel::onImageDownloadFail);
    // The timer runs from the start, even without banners; showNext returns at once while the list
    // is empty.
    timerId = startTimer(intervals.slideMs > 0 ? intervals.slideMs : kSlideIntervalMs, Qt::CoarseTimer);
}

OrvelBannerLabel::~OrvelBannerLabel() = default;

void OrvelBannerLabel::setBannerList(const QVector<OrvelBannerInfo> &list, QWidget *dotParent)
{
    banners = list;
    // Pictures of banners that are gone would only take memory.
    QSet<QString> sources;
    for (const OrvelBannerInfo &banner : list)
        sources.insert(banner.src);
    for (auto it = pictures.begin(); it != pictures.end();) {
        if (sources.contains(it.key()))
            ++it;
        else
            it = pictures.erase(it);
    }
    addBannerButton(dotParent);
    showNext();
}

// Dots are 16 px wide and 19 px apart, so n of them take n * 19 - 3 px. With three dots in a width
// of 400 the row is 54 px, the margin 173, and the dots start at 173, 192 and 211. The positions
// use this widget's size but apply inside dotParent. Without a dotParent the old dots go and no
// new ones come.
void OrvelBannerLabel::addBannerButton(QWidget *dotParent)
{
    qDeleteAll(dotButtons);
    dotButtons.clear();
    if (!dotParent)
        return;
    const int n = banners.size();
    const int rowWidth = n * 19 - 3;
    const int leftMargin = (width() - n * 19 + 3) / 2;
    qInfo() << "buttonSizes: " << rowWidth << "leftMar: " << leftMargin;
    for (int i = 0; i < n; ++i) {
        auto *dot = new QPushButton(dotParent);
        // onDotClicked reads the number back from behind the eight letters of "slideDot", so name
        // and parsing must change together.
        dot->setObjectName(QStringLiteral("slideDot%1").arg(i));
        dot->setGeometry(i * 19 + leftMargin, height() - 19, 16, 16);
        dot->setFixedSize(16, 16);
        dot->setStyleSheet(dotStyle(i == 0));
        dot->setCursor(Qt::ArrowCursor);
        connect(dot, &QPushButton::clicked, this, &OrvelBannerLabel::onDotClicked);
        dot->setVisible(n != 1);
        dotButtons.append(dot);
    }
}

// Moves on until it meets a cached picture or one that must be downloaded. With three banners all
// on disk, the first call loads 0, 1 and 2, wraps to 0, finds it cached and shows it.
void OrvelBannerLabel::showNext()
{
    if (banners.isEmpty())
        return;
    if (banners.size() == 1 && curLabel)
        return;
    for (;;) {
        ++index;
        if (index > banners.size() - 1)
            index = 0;
        for (int i = 0; i < dotButtons.size(); ++i)
            dotButtons[i]->setStyleSheet(dotStyle(i == index));

        const OrvelBannerInfo banner = banners.at(index);
        if (pictures.contains(banner.src)) {
            showBanner(banner);
            return;
        }
        const QString path = OrvelImageUtils::instance().getImage(banner.src, banner.localPath);
        if (path.isEmpty())
            return; // downloading; onImageDownload advances once it is there
        // A file that cannot be read is stored as a null picture. It still counts as cached, which
        // keeps the loop from running forever.
        pictures.insert(banner.src, scaled(QPixmap::fromImage(OrvelImageUtils::readImage(path))));
        // Every picture on disk is loaded in one go; the turn ends on the first one cached twice.
        if (banners.size() == 1 && curLabel)
            return;
    }
}

void OrvelBannerLabel::onImageDownload(const QString &url, const QString &filePath)
{
    bool ours = false;
    for (const OrvelBannerInfo &banner : qAsConst(banners))
        ours = ours || banner.src == url;
    // The image cache is shared, so its signal also reports pictures that other views asked for.
    if (!ours)
        return;
    // Stored in full size; showBanner scales whatever it takes from the map.
    pictures.insert(url, QPixmap::fromImage(OrvelImageUtils::readImage(filePath)));
    showNext();
}

void OrvelBannerLabel::onImageDownloadFail(const QString &, const QString &)
{
    // The next turn of that banner asks the image cache again.
}

QPixmap OrvelBannerLabel::scaled(const QPixmap &picture) const
{
    if (picture.isNull())
        return picture;
    return picture.scaled(width(), height(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

void OrvelBannerLabel::showBanner(const OrvelBannerInfo &banner)
{
    const QPixmap picture = pictures.value(banner.src);
    auto *label = new QLabel(this);
    label->setProperty(kSlideProperty, true);
    label->resize(size());
    label->setAlignment(Qt::AlignCenter);
    label->setPixmap(scaled(picture));
    // A child added to a parent that is already visible stays hidden until it is shown.
    label->show();
    if (!curLabel) {
        curLabel = label;
        return;
    }
    preLabel = curLabel;
    curLabel = label;
    preLabel->move(0, 0);
    curLabel->move(width(), 0);
    startSlide(preLabel, curLabel);
    releaseHiddenSlides();
}

// Both labels travel one full width in the same time, so their edges stay together. During a
// running slide a further one is not animated: its label waits at the right edge until the next
// turn takes it as the outgoing slide.
void OrvelBannerLabel::startSlide(QLabel *outgoing, QLabel *incoming)
{
    if (animation)
        return;
    auto *group = new QParallelAnimationGroup(this);
    auto *out = new QPropertyAnimation(outgoing, "pos", group);
    out->setDuration(slideDurationMs);
    out->setStartValue(QPoint(0, 0));
    out->setEndValue(QPoint(-width(), 0));
    auto *in = new QPropertyAnimation(incoming, "pos", group);
    in->setDuration(slideDurationMs);
    in->setStartValue(QPoint(width(), 0));
    in->setEndValue(QPoint(0, 0));
    group->addAnimation(out);
    group->addAnimation(in);
    animation = group;
    connect(group, &QParallelAnimationGroup::finished, this, [this, group] {
        // The group is still emitting its own signal here, so it must not be deleted directly.
        group->deleteLater();
        // Has to be cleared before the release, which keeps the previous slide as long as an
        // animation is set.
        if (animation == group)
            animation = nullptr;
        releaseHiddenSlides();
    });
    group->start();
}

// Only the current slide, the one shown before it and those the running slide moves are kept;
// every other label has left the view and is freed, so the carousel's memory stays flat however
// long it runs.
void OrvelBannerLabel::releaseHiddenSlides()
{
    const QList<QLabel *> labels = findChildren<QLabel *>(QString(), Qt::FindDirectChildrenOnly);
    // Once the current slide sits in view, the previous one has slid out.
    const bool previousGone = !animation && curLabel && curLabel->pos() == QPoint(0, 0);
    for (QLabel *label : labels) {
        if (!label->property(kSlideProperty).toBool() || label == curLabel)
            continue;
        if (label == preLabel && !previousGone)
            continue;
        bool animated = false;
        if (animation) {
            for (int i = 0; i < animation->animationCount(); ++i) {
                auto *a = qobject_cast<QPropertyAnimation *>(animation->animationAt(i));
                animated = animated || (a && a->targetObject() == label);
            }
        }
        if (!animated)
            delete label;
    }
}

int OrvelBannerLabel::slideLabelCount() const
{
    int count = 0;
    for (QLabel *label : findChildren<QLabel *>(QString(), Qt::FindDirectChildrenOnly))
        count += label->property(kSlideProperty).toBool() ? 1 : 0;
    return count;
}

void OrvelBannerLabel::onDotClicked()
{
    auto *dot = qobject_cast<QPushButton *>(sender());
    if (!dot)
        return;
    const int k = dot->objectName().mid(8).toInt();
    // showNext adds one first, so the index is set one short: with four dots, dot 2 sets 1 and
    // lands on 2, while dot 0 sets 4, which wraps to 0.
    index = k == 0 ? dotButtons.size() : k - 1;
    showNext();
}

void OrvelBannerLabel::timerEvent(QTimerEvent *event)
{
    if (event->timerId() == timerId)
        showNext();
    else
        QWidget::timerEvent(event);
}

void OrvelBannerLabel::mousePressEvent(QMouseEvent *)
{
    // The index is -1 before the first turn and can lie past the end after a shorter list has come
    // in.
    if (index >= 0 && index < banners.size())
        OrvelWebOpener::open(banners.at(index).link);
}
