#include "OvBeautyFilter.h"
#include "OvFrameEffects.h"

#include <QPainter>
#include <QRandomGenerator>
#include <QtTest>

#include <cmath>
#include <limits>

// The beauty chain on synthetic 640 x 480 pictures: skin-toned patches with noise and a hard edge.
namespace {
constexpr int kW = 640;
constexpr int kH = 480;

// Left half a noisy skin tone, right half a darker noisy tone, so one picture has a flat patch on
// each side and a hard edge in the middle.
QImage noisyFrame(int noise = 10)
{
    QImage image(kW, kH, QImage::Format_RGB32);
    QRandomGenerator rng(42);
    for (int y = 0; y < kH; ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < kW; ++x) {
            const int n = noise ? int(rng.bounded(2 * noise + 1)) - noise : 0;
            const bool left = x < kW / 2;
            const int r = (left ? 210 : 70) + n;
            const int g = (left ? 160 : 50) + n;
            const int b = (left ? 130 : 40) + n;
            line[x] = qRgb(qBound(0, r, 255), qBound(0, g, 255), qBound(0, b, 255));
        }
    }
    return image;
}

struct Stats {
    double mean[3] = {0, 0, 0}; // r, g, b
    double sd = 0;              // of the red channel
};

Stats statsOf(const QImage &image, const QRect &area)
{
    Stats s;
    double sum2 = 0;
    const double count = double(area.width()) * area.height();
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = area.left(); x <= area.right(); ++x) {
            s.mean[0] += qRed(line[x]);
            s.mean[1] += qGreen(line[x]);
            s.mean[2] += qBlue(line[x]);
            sum2 += double(qRed(line[x])) * qRed(line[x]);
        }
    }
    for (double &m : s.mean)
        m /= count;
    s.sd = std::sqrt(sum2 / count - s.mean[0] * s.mean[0]);
    return s;
}

OvLiveBeautyParams params(bool enabled, int filter, const QMap<QString, float> &levels)
{
    OvLiveBeautyParams p;
    p.enabled = enabled;
    p.filterIndex = filter;
    p.levels = levels;
    return p;
}

QImage filtered(const OvLiveBeautyParams &p, QImage frame = noisyFrame())
{
    OvBeautyFilter filter;
    filter.setParams(p);
    filter.apply(frame);
    return frame;
}

const QRect kLeftPatch(40, 40, 200, 400);
const QRect kWhole(0, 0, kW, kH);
} // namespace

class TestBeautyFilter : public QObject
{
    Q_OBJECT

private slots:
    // First: the effects plugin must not be loaded yet.
    void pluginLoadedWithTheFirstEffectOnly();
    void nothingToDoLeavesBytesAlone_data();
    void nothingToDoLeavesBytesAlone();
    void looksShiftTheMeanColour_data();
    void looksShiftTheMeanColour();
    void smoothingLowersNoiseAndKeepsTheEdge();
    void whiteningAndRednessAreMonotone_data();
    void whiteningAndRednessAreMonotone();
    void levelsAreClamped_data();
    void levelsAreClamped();
    void effectsTakeSettingsFromTheNextPicture();
};

void TestBeautyFilter::nothingToDoLeavesBytesAlone_data()
{
    QTest::addColumn<OvLiveBeautyParams>("p");
    const float nan = std::numeric_limits<float>::quiet_NaN();
    QTest::newRow("default record") << OvLiveBeautyParams();
    QTest::newRow("disabled, levels, no filter")
        << params(false, 0, {{"blur_level", 6.f}, {"color_level", 1.f}, {"red_level", 1.f}});
    QTest::newRow("enabled, all levels 0") << params(true, 0, {{"blur_level", 0.f}, {"color_level", 0.f}, {"red_level", 0.f}});
    QTest::newRow("look at level 0") << params(false, 4, {{"filter_level", 0.f}});
    QTest::newRow("NaN levels") << params(true, 0, {{"blur_level", nan}, {"color_level", nan}, {"red_level", nan}});
    QTest::newRow("unknown index") << params(false, 9, {});
    QTest::newRow("negative index") << params(false, -1, {});
    QTest::newRow("unknown keys only") << params(true, 0, {{"eye_enlarging", 1.f}, {"cheek_thinning", 1.f}});
}

void TestBeautyFilter::nothingToDoLeavesBytesAlone()
{
    QFETCH(OvLiveBeautyParams, p);
    const QImage before = noisyFrame();
    QImage after = before;
    OvBeautyFilter filter;
    filter.setParams(p);
    QVERIFY(!filter.isActive());
    filter.apply(after);
    QCOMPARE(after, before);
    // The engine's chain as well, the frame's buffer not even detached.
    OvFrameEffects effects;
    effects.setBeautyParams(p);
    QImage frame = before;
    effects.apply(frame, 0);
    QCOMPARE(frame.constBits(), before.constBits());
}

void TestBeautyFilter::looksShiftTheMeanColour_data()
{
    QTest::addColumn<int>("look");
    QTest::addColumn<int>("channelUp");   // 0 r, 1 g, 2 b; the channel that gains most
    QTest::addColumn<int>("channelDown"); // the one that gains least (or loses)
    QTest::newRow("Natural warm") << int(OV_BEAUTY_NATURAL) << 0 << 2;
    QTest::newRow("Bright lifted") << int(OV_BEAUTY_BRIGHT) << -1 << -1;
    QTest::newRow("Peach pink") << int(OV_BEAUTY_PEACH) << 0 << 1;
    QTest::newRow("Cool blue") << int(OV_BEAUTY_COOL) << 2 << 0;
}

void TestBeautyFilter::looksShiftTheMeanColour()
{
    QFETCH(int, look);
    QFETCH(int, channelUp);
    QFETCH(int, channelDown);
    const Stats base = statsOf(noisyFrame(), kWhole);
    double previous[3] = {0, 0, 0};
    // Classes send the record disabled: the look shows all the same, more with filter_level.
    for (const float level : {0.25f, 0.6f, 1.0f}) {
        const Stats got = statsOf(filtered(params(false, look, {{"filter_level", level}})), kWhole);
        double shift[3];
        for (int c = 0; c < 3; ++c)
            shift[c] = got.mean[c] - base.mean[c];
        if (channelUp < 0) {
            // Bright lifts every channel.
            for (int c = 0; c < 3; ++c)
                QVERIFY2(shift[c] > 2.0 * level, qPrintable(QString::number(shift[c])));
        } else {
            QVERIFY2(shift[channelUp] > 2.0 * level, qPrintable(QString::number(shift[channelUp])));
            QVERIFY(shift[channelUp] > shift[channelDown] + 4.0 * level);
            for (int c = 0; c < 3; ++c) {
                if (c != channelUp)
                    QVERIFY(shift[channelUp] > shift[c]);
            }
        }
        // More with the level.
        for (int c = 0; c < 3; ++c) {
            if (std::abs(shift[c]) > 1.5)
                QVERIFY(std::abs(shift[c]) > std::abs(previous[c]));
            previous[c] = shift[c];
        }
    }
    // Without filter_level the look is at full strength.
    const Stats full = statsOf(filtered(params(false, look, {})), kWhole);
    const Stats one = statsOf(filtered(params(false, look, {{"filter_level", 1.f}})), kWhole);
    for (int c = 0; c < 3; ++c)
        QCOMPARE(full.mean[c], one.mean[c]);
}

void TestBeautyFilter::smoothingLowersNoiseAndKeepsTheEdge()
{
    const QImage before = noisyFrame(12);
    const double noiseBefore = statsOf(before, kLeftPatch).sd;
    double lastNoise = noiseBefore;
    for (const float blur : {1.f, 3.f, 6.f}) {
        const QImage after = filtered(params(true, 0, {{"blur_level", blur}}), before);
        const double noise = statsOf(after, kLeftPatch).sd;
        QVERIFY2(noise < lastNoise, qPrintable(QStringLiteral("blur %1: %2 after %3").arg(blur).arg(noise).arg(lastNoise)));
        lastNoise = noise;
        // The edge stays hard: two pixels either side of it keep nearly the whole step.
        const Stats leftOfEdge = statsOf(after, QRect(kW / 2 - 3, 40, 2, 400));
        const Stats rightOfEdge = statsOf(after, QRect(kW / 2 + 1, 40, 2, 400));
        QVERIFY2(leftOfEdge.mean[0] - rightOfEdge.mean[0] > 0.85 * 140,
                 qPrintable(QStringLiteral("step %1").arg(leftOfEdge.mean[0] - rightOfEdge.mean[0])));
        // The flat patch keeps its tone.
        QVERIFY(std::abs(statsOf(after, kLeftPatch).mean[0] - statsOf(before, kLeftPatch).mean[0]) < 2.0);
    }
    QVERIFY2(lastNoise < noiseBefore / 2, qPrintable(QStringLiteral("%1 of %2").arg(lastNoise).arg(noiseBefore)));
}

void TestBeautyFilter::whiteningAndRednessAreMonotone_data()
{
    QTest::addColumn<QString>("key");
    QTest::newRow("whitening") << QStringLiteral("color_level");
    QTest::newRow("redness") << QStringLiteral("red_level");
}

void TestBeautyFilter::whiteningAndRednessAreMonotone()
{
    QFETCH(QString, key);
    const bool whitening = key == QLatin1String("color_level");
    const QImage before = noisyFrame();
    // Whitening: brightness (sum of channels) up; redness: red over green up on skin.
    const auto measure = [&](const QImage &image) {
        const Stats s = statsOf(image, kLeftPatch);
        return whitening ? s.mean[0] + s.mean[1] + s.mean[2] : s.mean[0] - s.mean[1];
    };
    double last = measure(before);
    for (const float level : {0.2f, 0.5f, 0.8f, 1.0f}) {
        const double now = measure(filtered(params(true, 0, {{key, level}}), before));
        QVERIFY2(now > last + 1.0, qPrintable(QStringLiteral("%1 at %2: %3 after %4").arg(key).arg(level).arg(now).arg(last)));
        last = now;
    }
    if (!whitening) {
        // Redness leaves the neutral, dark area alone (it is not a skin tone).
        const QImage after = filtered(params(true, 0, {{key, 1.f}}), before);
        const QRect dark(kW / 2 + 40, 40, 200, 400);
        QCOMPARE(after.copy(dark), before.copy(dark));
    }
}

void TestBeautyFilter::levelsAreClamped_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<float>("given");
    QTest::addColumn<float>("read");
    QTest::newRow("blur above 6") << QStringLiteral("blur_level") << 40.f << 6.f;
    QTest::newRow("blur below 0") << QStringLiteral("blur_level") << -3.f << 0.f;
    QTest::newRow("colour above 1") << QStringLiteral("color_level") << 7.f << 1.f;
    QTest::newRow("red below 0") << QStringLiteral("red_level") << -1.f << 0.f;
    QTest::newRow("red infinite") << QStringLiteral("red_level") << std::numeric_limits<float>::infinity() << 1.f;
    QTest::newRow("filter level above 1") << QStringLiteral("filter_level") << 3.f << 1.f;
    QTest::newRow("filter level NaN") << QStringLiteral("filter_level") << std::numeric_limits<float>::quiet_NaN() << 0.f;
}

void TestBeautyFilter::levelsAreClamped()
{
    QFETCH(QString, key);
    QFETCH(float, given);
    QFETCH(float, read);
    OvBeautyFilter filter;
    filter.setParams(params(true, OV_BEAUTY_COOL, {{key, given}}));
    const float got = key == QLatin1String("blur_level")    ? filter.blurLevel()
                      : key == QLatin1String("color_level") ? filter.colorLevel()
                      : key == QLatin1String("red_level")   ? filter.redLevel()
                                                            : filter.lookLevel();
    QCOMPARE(got, read);
    // A clamped level changes the picture exactly as the bound does.
    QImage a = noisyFrame();
    QImage b = a;
    filter.apply(a);
    OvBeautyFilter bound;
    bound.setParams(params(true, OV_BEAUTY_COOL, {{key, read}}));
    bound.apply(b);
    QCOMPARE(a, b);
}

void TestBeautyFilter::effectsTakeSettingsFromTheNextPicture()
{
    // The engine's chain keeps a copy: changing the caller's record later changes nothing, and
    // "NoFilter" after a look gives the picture back untouched.
    OvFrameEffects effects;
    OvLiveBeautyParams p = params(false, OV_BEAUTY_COOL, {});
    effects.setBeautyParams(p);
    p.filterIndex = OV_BEAUTY_NO_FILTER;
    const QImage before = noisyFrame();
    QImage frame = before;
    effects.apply(frame, 0);
    QVERIFY(frame != before);
    effects.setBeautyParams(p);
    frame = before;
    effects.apply(frame, 66);
    QCOMPARE(frame, before);
}

void TestBeautyFilter::pluginLoadedWithTheFirstEffectOnly()
{
    // A sender's effects object alone costs no OpenCV: nothing is loaded until an effect is set.
    const QImage before = noisyFrame();
    {
        OvFrameEffects idle;
        QImage frame = before;
        idle.apply(frame, 0);
        QCOMPARE(frame.constBits(), before.constBits());
    }
    QVERIFY(!OvFrameEffects::isPluginLoaded());

    // Without the plugin the effect is refused with a log line, and pictures pass unchanged.
    const QString built = OvFrameEffects::pluginPath();
    OvFrameEffects::setPluginPath(QStringLiteral("/nowhere/libtarvo_effects.so"));
    {
        OvFrameEffects effects;
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("effects.*plugin not loaded: /nowhere/libtarvo_effects.so"));
        effects.setBeautyParams(params(false, OV_BEAUTY_COOL, {}));
        QVERIFY(!effects.isActive());
        QImage frame = before;
        effects.apply(frame, 0);
        QCOMPARE(frame, before);
    }
    OvFrameEffects::setPluginPath(built);
    QVERIFY(!OvFrameEffects::isPluginLoaded());

    // With it, the same look changes the picture.
    OvFrameEffects effects;
    effects.setBeautyParams(params(false, OV_BEAUTY_COOL, {}));
    QVERIFY(OvFrameEffects::isPluginLoaded());
    QVERIFY(effects.isActive());
    QImage frame = before;
    effects.apply(frame, 0);
    QVERIFY(frame != before);
}

QTEST_GUILESS_MAIN(TestBeautyFilter)
#include "tst_beautyfilter.moc"
