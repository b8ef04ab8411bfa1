// The own-picture effects, timed per picture in one run beside a plain copy of the same picture
// into a frame buffer (what every picture costs anyway):
//   copy     memcpy of a 640 x 480 RGB32 picture into a buffer kept across pictures;
//   beauty   the beauty chain with every level at its top (smoothing 6, whitening 1, redness 1)
//            and the Cool look at full strength;
//   sticker  the "cat" sticker on a drawn face, the face finder on its schedule (every
//            OvFaceTracker::kDetectEvery pictures), so the median is a picture without a finding
//            and the mean spreads the findings;
//   beauty-320, sticker-320  the same at the size the engine works at (it scales each picture
//            to 320 x 240 before the effects).
// Each step but the copy includes its own copy of the picture into the buffer.
// Prints medians, means, the ratio of each median to the copy's and the pictures per second
// each step alone allows, beside the engine's 15.
//   bench_effects [--frames N]
#include "OvFrameEffects.h"
#include "OvTestCamera.h"
#include "OvVideoSender.h"

#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPainter>
#include <QRandomGenerator>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <numeric>
#include <vector>

namespace {
struct Result {
    const char *name;
    double medianMs;
    double meanMs;
};

QImage facePicture(int width, int height, qreal shift)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(176, 190, 200));
    // Some camera noise, so smoothing has work that looks like a real picture's.
    QRandomGenerator rng(5);
    for (int y = 0; y < height; ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const int n = int(rng.bounded(9)) - 4;
            line[x] = qRgb(176 + n, 190 + n, 200 + n);
        }
    }
    QPainter painter(&image);
    const qreal w = width * 0.3;
    OvTestCamera::drawFace(painter, QRectF(width * 0.35 + shift, height * 0.3, w, w * 1.25));
    return image;
}

Result measure(const char *name, int frames, const std::function<void(int)> &step)
{
    for (int i = 0; i < 10; ++i)
        step(i); // warm-up: buffers, cascade, sticker pictures
    std::vector<double> ms;
    ms.reserve(size_t(frames));
    QElapsedTimer timer;
    for (int i = 0; i < frames; ++i) {
        timer.start();
        step(i);
        ms.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    const double mean = std::accumulate(ms.begin(), ms.end(), 0.0) / double(ms.size());
    std::nth_element(ms.begin(), ms.begin() + long(ms.size() / 2), ms.end());
    return {name, ms[ms.size() / 2], mean};
}
} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    QCommandLineParser parser;
    const QCommandLineOption framesOption(QStringLiteral("frames"), QStringLiteral("Pictures per step."), QStringLiteral("n"),
                                          QStringLiteral("300"));
    parser.addOption(framesOption);
    parser.addHelpOption();
    parser.process(app);
    const int frames = qMax(20, parser.value(framesOption).toInt());

    std::vector<QImage> faces;
    for (int i = 0; i < 8; ++i)
        faces.push_back(facePicture(640, 480, (i - 4) * 6.0));
    std::vector<QImage> small;
    for (const QImage &f : faces)
        small.push_back(f.scaled(320, 240, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));

    QImage buffer(640, 480, QImage::Format_RGB32);
    std::vector<Result> results;
    results.push_back(measure("copy", frames, [&](int i) {
        const QImage &src = faces[size_t(i % 8)];
        std::memcpy(buffer.bits(), src.constBits(), size_t(src.sizeInBytes()));
    }));

    OvLiveBeautyParams all;
    all.enabled = true;
    all.filterIndex = OV_BEAUTY_COOL;
    all.levels = {{QStringLiteral("blur_level"), 6.f}, {QStringLiteral("color_level"), 1.f}, {QStringLiteral("red_level"), 1.f},
                  {QStringLiteral("filter_level"), 1.f}};
    OvFrameEffects beauty;
    beauty.setBeautyParams(all);
    results.push_back(measure("beauty", frames, [&](int i) {
        const QImage &src = faces[size_t(i % 8)];
        std::memcpy(buffer.bits(), src.constBits(), size_t(src.sizeInBytes()));
        beauty.apply(buffer, i * 66);
    }));

    QImage smallBuffer(320, 240, QImage::Format_RGB32);
    OvFrameEffects beauty320;
    beauty320.setBeautyParams(all);
    results.push_back(measure("beauty-320", frames, [&](int i) {
        const QImage &src = small[size_t(i % 8)];
        std::memcpy(smallBuffer.bits(), src.constBits(), size_t(src.sizeInBytes()));
        beauty320.apply(smallBuffer, i * 66);
    }));

    OvFrameEffects sticker;
    sticker.setSticker(0, QStringLiteral("cat"));
    results.push_back(measure("sticker", frames, [&](int i) {
        const QImage &src = faces[size_t(i % 8)];
        std::memcpy(buffer.bits(), src.constBits(), size_t(src.sizeInBytes()));
        sticker.apply(buffer, i * 66);
    }));

    OvFrameEffects sticker320;
    sticker320.setSticker(0, QStringLiteral("cat"));
    results.push_back(measure("sticker-320", frames, [&](int i) {
        const QImage &src = small[size_t(i % 8)];
        std::memcpy(smallBuffer.bits(), src.constBits(), size_t(src.sizeInBytes()));
        sticker320.apply(smallBuffer, i * 66);
    }));

    const double copy = results.front().medianMs;
    std::printf("%-12s %10s %10s %10s %12s %8s\n", "step", "median ms", "mean ms", "x copy", "pictures/s", "engine");
    for (const Result &r : results) {
        std::printf("%-12s %10.3f %10.3f %10.1f %12.0f %8d\n", r.name, r.medianMs, r.meanMs, r.medianMs / copy,
                    1000.0 / r.meanMs, OvVideoSender::kFramesPerSecond);
    }
    if (sticker.face().isEmpty() || sticker320.face().isEmpty())
        std::printf("warning: no face found; the sticker step did not draw\n");
    return 0;
}
