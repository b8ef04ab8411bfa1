/*
 * Checks pingParseToolLine against a table of sample lines: parse_data pairs each line with the
 * kind, sequence number and time expected from it, and parse runs once for every row.
 */
#include <QtTest>

#include <PingToolOutput.h>

// The lines of the system ping tool that the ping layer reads (iputils, LC_ALL=C, -n -O).
class tst_pingtooloutput : public QObject
{
    Q_OBJECT

private slots:
    void parse_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("sequence");
        QTest::addColumn<double>("ms");
        QTest::newRow("reply") << "64 bytes from 127.0.0.1: icmp_seq=1 ttl=64 time=0.045 ms" << int(PingToolLine::Reply) << 1 << 0.045;
        // A time without a decimal point has to be read as well.
        QTest::newRow("slow reply") << "64 bytes from 8.8.8.8: icmp_seq=12 ttl=115 time=1234 ms" << int(PingToolLine::Reply) << 12 << 1234.0;
        // Text after the unit must not disturb the values before it.
        QTest::newRow("duplicate") << "64 bytes from 10.0.0.1: icmp_seq=3 ttl=64 time=2.5 ms (DUP!)" << int(PingToolLine::Reply) << 3 << 2.5;
        QTest::newRow("no answer") << "no answer yet for icmp_seq=2" << int(PingToolLine::NoAnswer) << 2 << 0.0;
        QTest::newRow("unreachable") << "From 10.0.0.254 icmp_seq=4 Destination Host Unreachable" << int(PingToolLine::Error) << 4 << 0.0;
        QTest::newRow("header") << "PING 127.0.0.1 (127.0.0.1) 56(84) bytes of data." << int(PingToolLine::Other) << 0 << 0.0;
        QTest::newRow("summary") << "3 packets transmitted, 3 received, 0% packet loss, time 2003ms" << int(PingToolLine::Other) << 0 << 0.0;
        QTest::newRow("empty") << "" << int(PingToolLine::Other) << 0 << 0.0;
    }

    void parse()
    {
        QFETCH(QString, line);
        QFETCH(int, kind);
        QFETCH(int, sequence);
        QFETCH(double, ms);
        const PingToolLine parsed = pingParseToolLine(line.toStdString());
        QCOMPARE(int(parsed.kind), kind);
        // For Other lines the 0 in the sequence column is a filler and is not compared. The time
        // is compared in every row, so lines that carry none must give 0.
        if (kind != int(PingToolLine::Other))
            QCOMPARE(parsed.sequence, sequence);
        // QCOMPARE allows doubles a small relative difference, which 0.045 may need after parsing.
        QCOMPARE(parsed.timeMs, ms);
    }
};

QTEST_GUILESS_MAIN(tst_pingtooloutput)
#include "tst_pingtooloutput.moc"
