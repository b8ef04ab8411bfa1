/*
 * Runs painted pictures through OvFrameEffects one by one and compares each result with its input
 * pixel by pixel. The tests pass the time of each picture themselves, so holding and smoothing do
 * not depend on how fast they run. An OvFrameEffects remembers the face between pictures, and the
 * tests of movement and loss rely on feeding one object in order of time. Whether the test camera
 * shows a face is a switch shared by all tests, so it is set before pictures are taken from the
 * camera.
 */
#include "OvFaceSticker.h"
#include "OvFaceTracker.h"
#include "OvFrameEffects.h"
#include "OvTestCamera.h"

#include <QPainter>
#include <QRandomGenerator>
#include <QtTest>

// Stickers on pictures of the drawn test face, as the engine sends them (320 x 240).
namespace {
constexpr int kW = 320;
constexpr int kH = 240;
const QColor kWall(176, 190, 200);

// An empty rectangle gives the bare wall. Format_RGB32 keeps one QRgb for each pixel, which
// changed() relies on when it reads the lines.
QImage faceFrame(const QRectF &face)
{
    QImage image(kW, kH, QImage::Format_RGB32);
    image.fill(kWall);
    if (!face.isEmpty()) {
        QPainter painter(&image);
        OvTestCamera::drawFace(painter, face);
    }
    return image;
}

QImage barsFrame()
{
    OvTestCamera::setFaceShown(false);
    return OvTestCamera::makeFrame(7, QStringLiteral("u1"));
}

QImage noiseFrame()
{
    QImage image(kW, kH, QImage::Format_RGB32);
    QRandomGenerator rng(7);
    for (int y = 0; y < kH; ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < kW; ++x)
            line[x] = rng.generate() | 0xff000000u;
    }
    return image;
}

QString text(const QRect &r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// The pixels that differ between two pictures of one size.
QRegion changed(const QImage &a, const QImage &b, int *count = nullptr)
{
    QRegion region;
    int n = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto *la = reinterpret_cast<const QRgb *>(a.constScanLine(y));
        const auto *lb = reinterpret_cast<const QRgb *>(b.constScanLine(y));
        int runStart = -1;
        // Goes one step past the last pixel, where diff is false, to close a run that reaches the
        // right edge: in a picture 320 wide, a run from 300 is added at x = 320 as 20 pixels.
        for (int x = 0; x <= a.width(); ++x) {
            const bool diff = x < a.width() && la[x] != lb[x];
            if (diff) {
                ++n;
                if (runStart < 0)
                    runStart = x;
            } else if (runStart >= 0) {
                region += QRect(runStart, y, x - runStart, 1);
                runStart = -1;
            }
        }
    }
    if (count)
        *count = n;
    return region;
}

QImage applied(OvFrameEffects &effects, const QImage &input, qint64 timeMs)
{
    // apply works on the picture it is given; this copy detaches on the first write, so input
    // keeps its pixels for the comparison.
    QImage frame = input;
    effects.apply(frame, timeMs);
    return frame;
}
} // namespace

class TestFaceStickers : public QObject
{
    Q_OBJECT

private slots:
    void stickerDrawnInsideItsBoxOnly_data();
    void stickerDrawnInsideItsBoxOnly();
    void followsAMovingFace();
    void nothingDrawn_data();
    void nothingDrawn();
    void heldBrieflyAfterTheFaceIsLost();
    void testCameraShowsTheFace();
};

void TestFaceStickers::stickerDrawnInsideItsBoxOnly_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QRectF>("face");
    const QRectF faces[] = {QRectF(110, 70, 96, 120), QRectF(40, 80, 72, 90), QRectF(190, 60, 110, 137)};
    int i = 0;
    for (const OvFaceSticker::Entry &entry : OvFaceSticker::table()) {
        const QRectF face = faces[i++ % 3];
        QTest::newRow(entry.id) << QString::fromLatin1(entry.id) << face;
    }
}

void TestFaceStickers::stickerDrawnInsideItsBoxOnly()
{
    QFETCH(QString, id);
    QFETCH(QRectF, face);
    OvFrameEffects effects;
    effects.setSticker(0, id);
    const QImage plain = faceFrame(face);
    const QImage out = applied(effects, plain, 0);
    const QRect found = effects.face();
    QVERIFY2(!found.isEmpty(), "no face found");
    // The face found is the one drawn.
    QVERIFY(qAbs(QRectF(found).center().x() - face.center().x()) < 0.15 * face.width());
    // For a face 96 wide this allows 33.6 px of difference in width and, above, 14.4 px in the
    // centre.
    QVERIFY(qAbs(found.width() - face.width()) < 0.35 * face.width());
    const QRect box = OvFaceSticker::boxFor(id, found);
    int count = 0;
    const QRegion diff = changed(plain, out, &count);
    // Fails as well when nothing was drawn: the bounding rectangle is then null, and contains is
    // false for it.
    QVERIFY2(box.contains(diff.boundingRect()),
             qPrintable(QStringLiteral("changed %1 outside box %2").arg(text(diff.boundingRect()), text(box))));
    // A real picture, not a few stray pixels: a good part of the visible box is covered.
    const QRect visible = box & plain.rect();
    // The box may reach past the picture, so just the part inside counts; a visible part of 100 x
    // 120 needs more than 1200 changed pixels.
    QVERIFY2(count > visible.width() * visible.height() / 10, qPrintable(QString::number(count)));
}

void TestFaceStickers::followsAMovingFace()
{
    OvFrameEffects effects;
    effects.setSticker(0, QStringLiteral("cat"));
    // The face walks across the picture and back, 6 px a picture (90 px a second at the camera's
    // rate); the sticker's changes stay on it, behind by at most a few pictures' movement.
    int checked = 0;
    for (int step = 0; step < 60; ++step) {
        // Runs from 20 at step 0 to 200 at step 30 and back to 26 at step 59, so the 96 px face
        // stays inside the picture.
        const qreal x = 20 + (step < 30 ? step : 60 - step) * 6.0;
        const QRectF face(x, 80, 96, 120);
        const QImage plain = faceFrame(face);
        const QImage out = applied(effects, plain, step * 66);
        if (step < 4)
            continue; // the first pictures settle the smoothing
        const QRect drawn = changed(plain, out).boundingRect();
        QVERIFY2(!drawn.isEmpty(), qPrintable(QStringLiteral("step %1").arg(step)));
        // The limit is 28.8 px, a little less than five pictures' movement of 6 px.
        QVERIFY2(qAbs(QRectF(drawn).center().x() - face.center().x()) < 0.3 * face.width(),
                 qPrintable(QStringLiteral("step %1: sticker at %2, face at %3").arg(step).arg(QRectF(drawn).center().x()).arg(face.center().x())));
        ++checked;
    }
    QCOMPARE(checked, 56);
    // The finder does not run on every picture.
    QVERIFY(effects.detections() < 40);
}

void TestFaceStickers::nothingDrawn_data()
{
    QTest::addColumn<QImage>("frame");
    QTest::addColumn<QString>("id");
    const QImage face = faceFrame(QRectF(110, 70, 96, 120));
    QTest::newRow("bars, cat") << barsFrame() << QStringLiteral("cat");
    QTest::newRow("noise, cat") << noiseFrame() << QStringLiteral("cat");
    QTest::newRow("plain wall, tiger") << faceFrame(QRectF()) << QStringLiteral("tiger");
    QTest::newRow("face, none_filter") << face << QStringLiteral("none_filter");
    QTest::newRow("face, empty id") << face << QString();
    QTest::newRow("face, unknown id") << face << QStringLiteral("unicorn");
    QTest::newRow("face, id with a path") << face << QStringLiteral("../cat");
}

void TestFaceStickers::nothingDrawn()
{
    QFETCH(QImage, frame);
    QFETCH(QString, id);
    OvFrameEffects effects;
    // With the cat set first, an id that was ignored instead of replacing it would leave the cat
    // on the rows with a face.
    effects.setSticker(0, QStringLiteral("cat"));
    effects.setSticker(0, id); // replaces the earlier one
    for (int i = 0; i < 6; ++i)
        QCOMPARE(applied(effects, frame, i * 66), frame);
}

void TestFaceStickers::heldBrieflyAfterTheFaceIsLost()
{
    OvFrameEffects effects;
    effects.setSticker(0, QStringLiteral("rabbit"));
    const QImage withFace = faceFrame(QRectF(110, 70, 96, 120));
    const QImage without = faceFrame(QRectF());
    QVERIFY(applied(effects, withFace, 0) != withFace);
    // Lost for less than half a second: still drawn where the face was.
    QVERIFY(applied(effects, without, 200) != without);
    QVERIFY(applied(effects, without, 400) != without);
    // Longer: gone.
    qint64 t = 400;
    QImage out;
    do {
        t += 66;
        out = applied(effects, without, t);
    } while (out != without && t < 2000);
    // The face was last seen at 0, so t is the time since then. Past kHoldMs the sticker may stay
    // for up to kDetectEvery more pictures of 66 ms.
    QVERIFY2(t > OvFaceTracker::kHoldMs && t <= OvFaceTracker::kHoldMs + 66 * OvFaceTracker::kDetectEvery, qPrintable(QString::number(t)));
}

void TestFaceStickers::testCameraShowsTheFace()
{
    // The generated camera with the face: each picture has a face the finder sees, where it was drawn.
    OvTestCamera::setFaceShown(true);
    OvFrameEffects effects;
    effects.setSticker(0, QStringLiteral("swim"));
    for (quint64 n : {0, 37, 75, 112}) {
        // A new object for each picture, so no face held from the one before can pass for a find.
        OvFrameEffects fresh;
        fresh.setSticker(0, QStringLiteral("swim"));
        const QImage frame = OvTestCamera::makeFrame(n, QStringLiteral("10002"));
        const QImage out = applied(fresh, frame, 0);
        QVERIFY2(out != frame, qPrintable(QString::number(n)));
        QVERIFY(qAbs(QRectF(fresh.face()).center().x() - OvTestCamera::faceRectOf(n).center().x()) < 16);
    }
    // effects has seen no picture yet, so there is no held face to draw. The comparison also needs
    // makeFrame to give equal pictures for equal arguments.
    OvTestCamera::setFaceShown(false);
    QVERIFY(applied(effects, OvTestCamera::makeFrame(3, QString()), 0) == OvTestCamera::makeFrame(3, QString()));
}

QTEST_MAIN(TestFaceStickers)
#include "tst_facestickers.moc"
