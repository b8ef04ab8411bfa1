#include "KeychainKeyStore.h"

#include <qt5keychain/keychain.h>

#include <QEventLoop>
#include <QTimer>

#include <memory>

namespace {

struct JobOutcome
{
    bool done = false;
    QKeychain::Error error = QKeychain::NoError;
    QString errorString;
    QByteArray data;
};

// Starts the job and waits for its end or the time limit. The job deletes itself when it ends,
// also after the time limit, so nothing is left to the caller.
std::shared_ptr<JobOutcome> runJob(QKeychain::Job *job, int timeoutMs)
{
    auto outcome = std::make_shared<JobOutcome>();
    QEventLoop loop;
    job->setAutoDelete(true);
    job->setInsecureFallback(false);
    QObject::connect(job, &QKeychain::Job::finished, &loop, [outcome, &loop](QKeychain::Job *finished) {
        outcome->done = true;
        outcome->error = finished->error();
        outcome->errorString = finished->errorString();
        if (auto *read = qobject_cast<QKeychain::ReadPasswordJob *>(finished))
            outcome->data = read->binaryData();
        loop.quit();
    });
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    job->start();
    if (!outcome->done)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    return outcome;
}

SecretKeyStore::Status statusOf(const JobOutcome &outcome, QString *error)
{
    if (!outcome.done) {
        if (error)
            *error = QStringLiteral("secret store did not answer in time");
        return SecretKeyStore::Status::Unavailable;
    }
    switch (outcome.error) {
    case QKeychain::NoError:
        return SecretKeyStore::Status::Ok;
    case QKeychain::EntryNotFound:
        return SecretKeyStore::Status::NotFound;
    default:
        if (error)
            *error = outcome.errorString.isEmpty() ? QStringLiteral("secret store error %1").arg(int(outcome.error))
                                                   : outcome.errorString;
        return SecretKeyStore::Status::Unavailable;
    }
}

} // namespace

KeychainKeyStore::KeychainKeyStore(const QString &service, int timeoutMs)
    : m_service(service)
    , m_timeoutMs(timeoutMs)
{
}

SecretKeyStore::Status KeychainKeyStore::readKey(const QString &name, QByteArray *key, QString *error)
{
    auto *job = new QKeychain::ReadPasswordJob(m_service);
    job->setKey(name);
    const auto outcome = runJob(job, m_timeoutMs);
    const Status status = statusOf(*outcome, error);
    if (status == Status::Ok && key)
        *key = outcome->data;
    return status;
}

SecretKeyStore::Status KeychainKeyStore::writeKey(const QString &name, const QByteArray &key, QString *error)
{
    auto *job = new QKeychain::WritePasswordJob(m_service);
    job->setKey(name);
    job->setBinaryData(key);
    const auto outcome = runJob(job, m_timeoutMs);
    const Status status = statusOf(*outcome, error);
    return status == Status::NotFound ? Status::Unavailable : status;
}
