/*
 * Declares the carousel widget and the state its turns share: the banner list, the picture cache,
 * the current index and up to two slides of interest. Callers supply banners through setBannerList
 * and may shorten the timing through Intervals; the read-only accessors expose the state without
 * changing it.
 */
#pragma once

#include "model/OrvelBannerInfo.h"

#include <QMap>
#include <QPixmap>
#include <QPointer>
#include <QVector>
#include <QWidget>

#include <QLabel>
#include <QParallelAnimationGroup>
class QPushButton;

// The banner carousel: the next banner slides in every few seconds, a row of dots marks the
// current one and jumps to another, a click opens the banner's link.
class OrvelBannerLabel : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kSlideIntervalMs = 8000;
    static constexpr int kSlideDurationMs = 1000;
    // A value of zero or less falls back to the matching constant.
    struct Intervals
    {
        int slideMs = kSlideIntervalMs;         // from one banner to the next
        int slideDurationMs = kSlideDurationMs; // one slide's animation
    };

    explicit OrvelBannerLabel(QWidget *parent = nullptr);
    OrvelBannerLabel(QWidget *parent, Intervals intervals);
    ~OrvelBannerLabel() override;

    // The dots become children of dotParent but are kept here as plain pointers, so dotParent must
    // outlive their use.
    void setBannerList(const QVector<OrvelBannerInfo> &list, QWidget *dotParent);
    void addBannerButton(QWidget *dotParent);

    int currentIndex() const { return index; }
    const QVector<QPushButton *> &dots() const { return dotButtons; }
    QLabel *currentSlide() const { return curLabel; }
    int slideLabelCount() const;
    int cachedPictureCount() const { return pictures.size(); }
    bool isSliding() const { return animation != nullptr; }

public slots:
    void showNext();
    void onImageDownload(const QString &url, const QString &filePath);
    void onImageDownloadFail(const QString &url, const QString &filePath);
    void onDotClicked();

protected:
    void timerEvent(QTimerEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void showBanner(const OrvelBannerInfo &banner);
    void startSlide(QLabel *outgoing, QLabel *incoming);
    void releaseHiddenSlides();
    QPixmap scaled(const QPixmap &picture) const;

    QVector<OrvelBannerInfo> banners;
    // Keyed by the banner's src, so banners with the same source share one picture.
    QMap<QString, QPixmap> pictures;
    // Guarded pointers, because slides are deleted while these may still name them.
    QPointer<QLabel> curLabel;
    QPointer<QLabel> preLabel;
    // Starts before the first banner, since showNext adds one before it looks.
    int index = -1;
    // Set only while a slide runs; isSliding and the clean-up rely on that.
    QPointer<QParallelAnimationGroup> animation;
    QVector<QPushButton *> dotButtons;
    int timerId = 0;
    int slideDurationMs = kSlideDurationMs;
};
