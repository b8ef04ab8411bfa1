#pragma once

#include "controller/IOrvelMessageHandle.h"

#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QSocketNotifier>

#include <memory>

class OrvelLiveMessageController;
class PeerLive;
class OrvelRequest;

// One member of a class without a window. Its life:
//   signIn (service) -> class information -> the hub's engines sign in -> {"event":"ready"}
//   -> stdin lines {"type":..,"data":{..},"receiver":".."} are sent, accepted messages printed
//   -> end of stdin: leaves the class and exits 0.
// Entering the class also joins the live engine's channel with the generated camera (PeerLive:
// engine commands in, engine events out).
// Every line it writes is one JSON object with "event": signed-in, class, im-login, ready, sent,
// confirmed, message (type, data, sender), box, force-quit, error. Exit codes: 0 done, 2 usage,
// 3 forced out of the class, 4 sign-in or class information failed.
class PeerMember : public QObject, public IOrvelMessageHandle
{
    Q_OBJECT
public:
    struct Options
    {
        QString user;
        QString password;
        int role = 1; // 0 teacher, 1 student, 2 administrator
        QString classId;
        int liveEngineType = 2;
        // Engine command lines given on the command line, run before the channel is joined.
        QList<QJsonObject> engineCommands;
    };

    explicit PeerMember(const Options &options, QObject *parent = nullptr);
    ~PeerMember() override;

    void start();

    // The hub hands accepted messages here (every type).
    void onImLoginSuccess() override;
    void onRcvMessage(int type, const QVariantMap &data, const QVariantMap &sender) override;
    QString sendMessage(int type, const QVariantMap &data, const QString &to) override;
    bool isHandleMessage(int type) override;

    static void print(const QJsonObject &line);

private:
    void signIn();
    void onSignedIn(const QString &response);
    void fetchClass();
    void onClassInfo(const QString &response);
    void enterClass();
    void onStdin();
    void handleLine(const QByteArray &line);
    void sendShape(const QJsonObject &shape);
    void finish(int code);
    void fail(const QString &step, int errType, int errCode, const QString &error);

    Options m_options;
    std::unique_ptr<OrvelLiveMessageController> m_hub;
    std::unique_ptr<PeerLive> m_live;
    QPointer<OrvelRequest> m_request;
    QString m_uid;
    std::unique_ptr<QSocketNotifier> m_stdin;
    QByteArray m_pending;
    bool m_ready = false;
    bool m_finishing = false;
};
