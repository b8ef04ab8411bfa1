/*
 * Times one POST to a server line and broadcasts the resulting delay level. startTest stores the
 * start time in the request's user data, and the success slot gets that request back through
 * sender(), so parallel tests don't mix. Failures and cancellations are only logged; no delay
 * signal follows them.
 */
#include "http/OrvelNetworkTestUtils.h"

#include "http/OrvelHttpApi.h"
#include "http/OrvelHttpManager.h"
#include "http/OrvelRequest.h"

#include <QDateTime>
#include <QtDebug>

namespace {
OrvelNetworkTestUtils::Clock g_clock;
}

OrvelNetworkTestUtils &OrvelNetworkTestUtils::instance()
{
    static OrvelNetworkTestUtils utils;
    return utils;
}

void OrvelNetworkTestUtils::setClockForTesting(Clock clock)
{
    g_clock = std::move(clock);
}

qint64 OrvelNetworkTestUtils::now()
{
    // An empty g_clock means the system clock.
    return g_clock ? g_clock() : QDateTime::currentMSecsSinceEpoch();
}

int OrvelNetworkTestUtils::levelForElapsed(qint64 elapsedMs)
{
    // Whole 300 ms steps, held within 0 to 2: 299 gives 0, 300 gives 1, 900 gives 3 and is cut to
    // 2. If the clock is set back during a test, the negative time becomes 0.
    return int(qBound<qint64>(0, elapsedMs / 300, 2));
}

void OrvelNetworkTestUtils::startTest(const QString &url)
{
    OrvelRequest *request = OrvelHttpApi::postAnyUrl(url);
    request->setUserData(now());
    connect(request, &OrvelRequest::onSuccess, this, &OrvelNetworkTestUtils::onNetWorkTestSuccess);
    connect(request, &OrvelRequest::onFail, this, &OrvelNetworkTestUtils::onNetWorkTestFail);
    connect(request, &OrvelRequest::onQuit, this, &OrvelNetworkTestUtils::onNetWorkTestQuit);
}

void OrvelNetworkTestUtils::onNetWorkTestSuccess(const QString &response)
{
    Q_UNUSED(response)
    auto *request = qobject_cast<OrvelRequest *>(sender());
    if (!request)
        return;
    const qint64 elapsed = now() - request->getUserData().toLongLong();
    emit sigNetworkDelay(levelForElapsed(elapsed), request->getUrl());
}

void OrvelNetworkTestUtils::onNetWorkTestFail(int errType, int errCode, const QString &err)
{
    auto *request = qobject_cast<OrvelRequest *>(sender());
    qInfo() << "OrvelNetworkTestUtils::onNetWorkTestFail" << errType << errCode << err
            << (request ? OrvelHttpManager::logSafeUrl(request->getUrl()) : QString());
}

void OrvelNetworkTestUtils::onNetWorkTestQuit()
{
    qInfo() << "OrvelNetworkTestUtils::onNetWorkTestQuit";
}
