#include "OvFaceTracker.h"

#include <QFile>

#include <cmath>

#include <opencv2/imgproc.hpp>

#include <vector>

namespace {
// Each new finding moves the held rectangle this part of the way, which steadies the sticker
// without letting it lag behind a moving face.
constexpr double kFollow = 0.7;
// A finding this far from the held face (in face widths) is a jump: taken as it is.
constexpr double kJump = 0.75;
} // namespace

QString OvFaceTracker::defaultCascadeFile()
{
    return QStringLiteral("/usr/share/opencv4/haarcascades/haarcascade_frontalface_alt2.xml");
}

bool OvFaceTracker::load(const QString &cascadeFile)
{
    if (cascadeFile == m_loadedFile && !m_cascade.empty())
        return true;
    m_loadedFile.clear();
    m_cascade = cv::CascadeClassifier();
    reset();
    if (!QFile::exists(cascadeFile))
        return false;
    try {
        if (!m_cascade.load(cascadeFile.toStdString()))
            return false;
    } catch (const cv::Exception &) {
        return false;
    }
    m_loadedFile = cascadeFile;
    return true;
}

bool OvFaceTracker::isLoaded() const
{
    return !m_cascade.empty();
}

void OvFaceTracker::reset()
{
    m_face = QRect();
    m_count = 0;
    m_lastSeenMs = 0;
}

QRect OvFaceTracker::track(const cv::Mat &bgra, qint64 timeMs)
{
    if (!isLoaded() || bgra.empty())
        return QRect();
    const QSize size(bgra.cols, bgra.rows);
    if (size != m_size) {
        // Another picture size (another camera): what was held no longer fits.
        m_size = size;
        reset();
    }
    const bool due = m_face.isNull() || m_count % kDetectEvery == 0;
    ++m_count;
    if (!due)
        return m_face;
    QRect found;
    if (detect(bgra, found)) {
        if (m_face.isNull()) {
            m_face = found;
        } else {
            const QPointF held = QRectF(m_face).center();
            const QPointF seen = QRectF(found).center();
            const double distance = std::hypot(seen.x() - held.x(), seen.y() - held.y());
            if (distance > kJump * m_face.width()) {
                m_face = found;
            } else {
                const auto blend = [](int from, int to) { return int(std::lround(from + kFollow * (to - from))); };
                m_face = QRect(blend(m_face.x(), found.x()), blend(m_face.y(), found.y()), blend(m_face.width(), found.width()),
                               blend(m_face.height(), found.height()));
            }
        }
        m_lastSeenMs = timeMs;
    } else if (!m_face.isNull() && timeMs - m_lastSeenMs > kHoldMs) {
        m_face = QRect();
    }
    return m_face;
}

bool OvFaceTracker::detect(const cv::Mat &bgra, QRect &found)
{
    ++m_detections;
    cv::cvtColor(bgra, m_grey, cv::COLOR_BGRA2GRAY);
    cv::resize(m_grey, m_small, cv::Size(), 0.5, 0.5, cv::INTER_AREA);
    cv::equalizeHist(m_small, m_small);
    std::vector<cv::Rect> faces;
    // The smallest face looked for is about a sixth of the picture's height.
    const int minSide = std::max(20, m_small.rows / 6);
    m_cascade.detectMultiScale(m_small, faces, 1.1, 3, cv::CASCADE_SCALE_IMAGE, cv::Size(minSide, minSide));
    if (faces.empty())
        return false;
    // The largest face is the one in front.
    const cv::Rect *best = &faces.front();
    for (const cv::Rect &f : faces) {
        if (f.area() > best->area())
            best = &f;
    }
    found = QRect(best->x * 2, best->y * 2, best->width * 2, best->height * 2);
    return true;
}
