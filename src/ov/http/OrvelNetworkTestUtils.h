#pragma once

#include <QObject>
#include <QString>

#include <functional>

// Measures how fast a server line answers its test endpoint and turns the time into a level from
// 0 (fast) to 2 (slow). Keeps no record of the tests in flight: the start time travels with the
// request. GUI thread only.
class OrvelNetworkTestUtils : public QObject
{
    Q_OBJECT

public:
    static OrvelNetworkTestUtils &instance();

    void startTest(const QString &url);

    // elapsed / 300 ms, capped at 2.
    static int levelForElapsed(qint64 elapsedMs);

    // The clock (ms since the epoch) the elapsed time is taken from; tests inject their own.
    using Clock = std::function<qint64()>;
    static void setClockForTesting(Clock clock);

signals:
    void sigNetworkDelay(int signalNum, QString url);

public slots:
    void onNetWorkTestSuccess(const QString &response);
    void onNetWorkTestFail(int errType, int errCode, const QString &err);
    void onNetWorkTestQuit();

private:
    OrvelNetworkTestUtils() = default;
    static qint64 now();
};
