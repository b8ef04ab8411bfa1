// The secret-store plugin: the desktop's Secret Service through QtKeychain, loaded by
// KeychainKeyStore with its first question, so QtKeychain and D-Bus are not mapped at every start.
#include "KeychainPluginEntry.h"

#include <qt5keychain/keychain.h>

#include <QEventLoop>
#include <QMetaObject>
#include <QPointer>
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

// Starts the job and hands its outcome to done on the context's thread once it ends. The outcome is
// copied out of the job at once (the job deletes itself) and delivered queued, so done never runs
// inside the call, even when the job ends at its start.
void startJob(QKeychain::Job *job, QObject *context, std::function<void(const JobOutcome &)> done)
{
    job->setAutoDelete(true);
    job->setInsecureFallback(false);
    QPointer<QObject> target(context);
    QObject::connect(job, &QKeychain::Job::finished, job, [target, done = std::move(done)](QKeychain::Job *finished) {
        if (!target)
            return;
        JobOutcome outcome;
        outcome.done = true;
        outcome.error = finished->error();
        outcome.errorString = finished->errorString();
        if (auto *read = qobject_cast<QKeychain::ReadPasswordJob *>(finished))
            outcome.data = read->binaryData();
        QMetaObject::invokeMethod(
            target, [done, outcome] { done(outcome); }, Qt::QueuedConnection);
    });
    job->start();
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

class QtKeychainStore : public SecretKeyStore
{
public:
    QtKeychainStore(const QString &service, int timeoutMs)
        : m_service(service)
        , m_timeoutMs(timeoutMs)
    {
    }

    Status readKey(const QString &name, QByteArray *key, QString *error) override;
    Status writeKey(const QString &name, const QByteArray &key, QString *error) override;
    void readKeyAsync(const QString &name, QObject *context, Answer done) override;
    void writeKeyAsync(const QString &name, const QByteArray &key, QObject *context, Answer done) override;

private:
    QString m_service;
    int m_timeoutMs;
};

SecretKeyStore::Status QtKeychainStore::readKey(const QString &name, QByteArray *key, QString *error)
{
    auto *job = new QKeychain::ReadPasswordJob(m_service);
    job->setKey(name);
    const auto outcome = runJob(job, m_timeoutMs);
    const Status status = statusOf(*outcome, error);
    if (status == Status::Ok && key)
        *key = outcome->data;
    return status;
}

SecretKeyStore::Status QtKeychainStore::writeKey(const QString &name, const QByteArray &key, QString *error)
{
    auto *job = new QKeychain::WritePasswordJob(m_service);
    job->setKey(name);
    job->setBinaryData(key);
    const auto outcome = runJob(job, m_timeoutMs);
    const Status status = statusOf(*outcome, error);
    return status == Status::NotFound ? Status::Unavailable : status;
}

void QtKeychainStore::readKeyAsync(const QString &name, QObject *context, Answer done)
{
    auto *job = new QKeychain::ReadPasswordJob(m_service);
    job->setKey(name);
    startJob(job, context, [done = std::move(done)](const JobOutcome &outcome) {
        QString error;
        const Status status = statusOf(outcome, &error);
        done(status, status == Status::Ok ? outcome.data : QByteArray(), error);
    });
}

void QtKeychainStore::writeKeyAsync(const QString &name, const QByteArray &key, QObject *context, Answer done)
{
    auto *job = new QKeychain::WritePasswordJob(m_service);
    job->setKey(name);
    job->setBinaryData(key);
    startJob(job, context, [done = std::move(done)](const JobOutcome &outcome) {
        QString error;
        const Status status = statusOf(outcome, &error);
        done(status == Status::NotFound ? Status::Unavailable : status, QByteArray(), error);
    });
}

} // namespace

#define TARVO_KEYCHAIN_EXPORT extern "C" __attribute__((visibility("default")))

TARVO_KEYCHAIN_EXPORT int tarvoKeychainInterfaceVersion()
{
    return TARVO_KEYCHAIN_PLUGIN_INTERFACE_VERSION;
}

TARVO_KEYCHAIN_EXPORT SecretKeyStore *tarvoCreateKeychainStore(const QString &service, int timeoutMs)
{
    return new QtKeychainStore(service, timeoutMs);
}
