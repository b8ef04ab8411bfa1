#pragma once

#include <QRect>
#include <QString>

#include <opencv2/core.hpp>
#include <opencv2/objdetect.hpp>

// Finds the face in a run of pictures for the stickers: a cascade classifier on a grey half-size
// copy every kDetectEvery pictures (and on each one while no face is held), the rectangle smoothed
// from one finding to the next and held kHoldMs after the face was last seen.
// Not thread-safe: one tracker per worker; its buffers are kept from one picture to the next.
class OvFaceTracker
{
public:
    static constexpr int kDetectEvery = 3;
    static constexpr qint64 kHoldMs = 500;

    // The cascade from opencv-data that ships with Debian.
    static QString defaultCascadeFile();

    // Loads the cascade file; false (and no face ever found) when it cannot be read.
    bool load(const QString &cascadeFile);
    bool isLoaded() const;

    // Takes one picture (BGRA, 8 bits a channel) taken at timeMs; returns the face held now, in the
    // picture's pixels, or an empty rectangle.
    QRect track(const cv::Mat &bgra, qint64 timeMs);
    QRect face() const { return m_face; }
    // How many times the classifier ran (for tests and the benchmark).
    quint64 detections() const { return m_detections; }
    void reset();

private:
    bool detect(const cv::Mat &bgra, QRect &found);

    cv::CascadeClassifier m_cascade;
    QString m_loadedFile;
    cv::Mat m_grey, m_small;
    QRect m_face;
    qint64 m_lastSeenMs = 0;
    quint64 m_count = 0;
    quint64 m_detections = 0;
    QSize m_size;
};
