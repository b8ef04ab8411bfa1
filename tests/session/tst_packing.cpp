/*
 * Checks the free functions that pack a colour into a double and a point into an int, together
 * with their inverses. Each data slot feeds rows to the slot of the same name without the _data
 * suffix, which calls the function and compares the result. A colour holds alpha, blue, green and
 * red from the top byte down; a point holds y above x in 16 bits each. The rows also pin the
 * results for zero, negative, oversized and non-finite input.
 */
#include "utils/OrvelPacking.h"

#include <QtTest>

#include <limits>

class TestPacking : public QObject
{
    Q_OBJECT

private slots:
    void colorToValue_data();
    void colorToValue();
    void valueToColor_data();
    void valueToColor();
    void colorRoundTrip();
    void packPoint_data();
    void packPoint();
};

void TestPacking::colorToValue_data()
{
    QTest::addColumn<QColor>("color");
    QTest::addColumn<double>("value");
    QTest::newRow("opaque red") << QColor(255, 0, 0, 255) << 4278190335.0;
    QTest::newRow("opaque black") << QColor(0, 0, 0, 255) << 4278190080.0;
    QTest::newRow("opaque white") << QColor(255, 255, 255, 255) << 4294967295.0;
    // Four different channel values expose any swap: red 1 lands in the lowest byte and alpha 4 in
    // the highest, giving 0x04030201, or 67305985.
    QTest::newRow("channel order") << QColor(1, 2, 3, 4) << double((4u << 24) | (3u << 16) | (2u << 8) | 1u);
    QTest::newRow("transparent black") << QColor(0, 0, 0, 0) << 0.0;
}

void TestPacking::colorToValue()
{
    QFETCH(QColor, color);
    QFETCH(double, value);
    // The leading :: is needed because this slot has the same name as the free function and would
    // hide it. QCOMPARE allows doubles a tiny relative tolerance, still far finer than one step at
    // these sizes.
    QCOMPARE(::colorToValue(color), value);
}

void TestPacking::valueToColor_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QColor>("color");
    const QColor blue(0, 0, 255, 255);
    // Zero does not decode to transparent black: it gives the same colour as 0xFFFF0000, the value
    // in the next row.
    QTest::newRow("zero is opaque blue") << 0.0 << blue;
    QTest::newRow("opaque blue itself") << 4294901760.0 << blue;
    QTest::newRow("opaque red") << 4278190335.0 << QColor(255, 0, 0, 255);
    QTest::newRow("opaque white") << 4294967295.0 << QColor(255, 255, 255, 255);
    QTest::newRow("fraction dropped") << 4278190335.9 << QColor(255, 0, 0, 255);
    QTest::newRow("below one is zero") << 0.5 << blue;
    // Values from other members outside 32 bits wrap instead of invoking undefined behaviour.
    QTest::newRow("above 32 bits wraps") << (4294967296.0 + 4278190335.0) << QColor(255, 0, 0, 255);
    QTest::newRow("minus one wraps to white") << -1.0 << QColor(255, 255, 255, 255);
    QTest::newRow("NaN") << std::numeric_limits<double>::quiet_NaN() << blue;
    QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << blue;
    QTest::newRow("huge") << 1e300 << blue;
}

void TestPacking::valueToColor()
{
    QFETCH(double, value);
    QFETCH(QColor, color);
    const QColor got = ::valueToColor(value);
    QCOMPARE(got.rgba(), color.rgba());
}

void TestPacking::colorRoundTrip()
{
    // Every non-zero value comes back unchanged; only transparent black cannot travel.
    const QList<QColor> colors = {QColor(255, 0, 0), QColor(12, 34, 56, 78), QColor(0, 0, 0, 1),
                                  QColor(255, 255, 255, 0), QColor(0x12, 0x34, 0x56, 0x80)};
    for (const QColor &c : colors)
        QCOMPARE(::valueToColor(::colorToValue(c)).rgba(), c.rgba());
    QCOMPARE(::valueToColor(::colorToValue(QColor(0, 0, 0, 0))).rgba(), QColor(0, 0, 255).rgba());
}

void TestPacking::packPoint_data()
{
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<int>("packed");
    QTest::addColumn<QPoint>("unpacked");
    QTest::newRow("origin") << 0 << 0 << 0 << QPoint(0, 0);
    QTest::newRow("page corner") << 10000 << 10000 << 655370000 << QPoint(10000, 10000);
    QTest::newRow("x only") << 1 << 0 << 1 << QPoint(1, 0);
    QTest::newRow("y only") << 0 << 1 << 65536 << QPoint(0, 1);
    QTest::newRow("x 16-bit max") << 65535 << 0 << 65535 << QPoint(65535, 0);
    // Negative x has to be masked before it is merged, or its sign bits would overwrite y. Here -1
    // becomes 0xFFFF and unpacks as 65535, not -1.
    QTest::newRow("negative x keeps low 16 bits") << -1 << 7 << ((7 << 16) | 0xFFFF) << QPoint(65535, 7);
    QTest::newRow("negative x -100") << -100 << 0 << (65536 - 100) << QPoint(65536 - 100, 0);
    QTest::newRow("x above 16 bits") << 65536 + 5 << 3 << ((3 << 16) | 5) << QPoint(5, 3);
    // From y = 0x8000 up the packed int is negative, so unpacking must not carry its sign into y.
    QTest::newRow("y high bit set") << 2 << 0x8000 << int(0x80000002u) << QPoint(2, 0x8000);
    QTest::newRow("negative y") << 0 << -1 << int(0xFFFF0000u) << QPoint(0, 65535);
}

void TestPacking::packPoint()
{
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(int, packed);
    QFETCH(QPoint, unpacked);
    QCOMPARE(::packPoint(x, y), packed);
    QCOMPARE(::unpackPoint(packed), unpacked);
    // The same bits received as an unsigned 32-bit number unpack the same way.
    QCOMPARE(::unpackPoint(qint64(quint32(packed))), unpacked);
}

QTEST_GUILESS_MAIN(TestPacking)
#include "tst_packing.moc"
