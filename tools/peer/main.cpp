// tarvo-peer: a class member without a window (see PeerMember.h for what it reads and writes).
//   tarvo-peer --user teacher01 --password teach1234 --role teacher --class <class id>
//              [--deploy <deployment file>] [--engine-type 1|2]
//              [--mic-tone <Hz> | --mic-file <sound file>] [--record <WAV file>]
#include "PeerMember.h"

#include "app/OrvelStartup.h"
#include "utils/OrvelDeployConfig.h"

#include "OvTestCamera.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QJsonObject>

#include <cstdio>

// Turns the command line into PeerMember::Options, checks it, and leaves the rest to the peer
// inside the event loop. The sound options become JSON commands of the same form that
// PeerSound::command takes, so their values go through the checks there. Wrong usage and an
// unreadable deployment file both end with 2 before a peer exists.
int main(int argc, char *argv[])
{
    // Members' pictures are drawn into widgets that are never shown.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // QApplication chooses its platform plugin while it is constructed, so the variable has to be
    // set before this. A value already given from outside is kept.
    QApplication app(argc, argv);
    // The peer's camera is always the generated one, labelled with its user id once joined.
    OvTestCamera::setPlugged(true);
    QCoreApplication::setApplicationName(QStringLiteral("tarvo-peer"));
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("A class member without a window: JSON lines in, JSON lines out."));
    parser.addHelpOption();
    const QCommandLineOption user(QStringLiteral("user"), QStringLiteral("Account name."), QStringLiteral("name"));
    const QCommandLineOption password(QStringLiteral("password"),
                                      QStringLiteral("Password (or the environment variable TARVO_PEER_PASSWORD)."),
                                      QStringLiteral("password"));
    const QCommandLineOption role(QStringLiteral("role"), QStringLiteral("teacher, student or admin."),
                                  QStringLiteral("role"), QStringLiteral("student"));
    const QCommandLineOption classId(QStringLiteral("class"), QStringLiteral("Class id."), QStringLiteral("id"));
    const QCommandLineOption deploy(QStringLiteral("deploy"), QStringLiteral("Deployment file."),
                                    QStringLiteral("file"));
    const QCommandLineOption engineType(QStringLiteral("engine-type"), QStringLiteral("Live engine type, 1 or 2."),
                                        QStringLiteral("type"), QStringLiteral("2"));
    const QCommandLineOption micTone(QStringLiteral("mic-tone"), QStringLiteral("A tone of this frequency as the microphone."),
                                     QStringLiteral("Hz"));
    const QCommandLineOption micFile(QStringLiteral("mic-file"), QStringLiteral("A sound file, looped, as the microphone."),
                                     QStringLiteral("file"));
    const QCommandLineOption record(QStringLiteral("record"),
                                    QStringLiteral("Write what is heard to this WAV file instead of playing it."),
                                    QStringLiteral("file"));
    parser.addOptions({user, password, role, classId, deploy, engineType, micTone, micFile, record});
    // Does not return for --help or an unknown option: Qt prints its text and ends the process
    // itself.
    parser.process(app);

    PeerMember::Options options;
    options.user = parser.value(user);
    // isSet decides, not the text: an empty --password given on the command line still wins over
    // the environment variable.
    options.password = parser.isSet(password) ? parser.value(password) : qEnvironmentVariable("TARVO_PEER_PASSWORD");
    const QString roleName = parser.value(role);
    // An unknown name also becomes 1 here, but the check of roleName below turns it away before
    // the options are used.
    options.role = roleName == QLatin1String("teacher") ? 0 : roleName == QLatin1String("admin") ? 2 : 1;
    options.classId = parser.value(classId);
    options.liveEngineType = parser.value(engineType).toInt();
    // Starts as true so that a call without --mic-tone passes the check below.
    bool toneOk = true;
    // The tone wins when both microphone options are given. Only text that is no number, such as
    // "abc", clears toneOk; "-5" passes here, and the range is a matter for PeerSound::command.
    if (parser.isSet(micTone)) {
        options.engineCommands << QJsonObject{{QStringLiteral("engine"), QStringLiteral("mic-tone")},
                                              {QStringLiteral("frequency"), parser.value(micTone).toDouble(&toneOk)}};
    } else if (parser.isSet(micFile)) {
        options.engineCommands << QJsonObject{{QStringLiteral("engine"), QStringLiteral("mic-file")},
                                              {QStringLiteral("path"), parser.value(micFile)}};
    }
    // Independent of the microphone choice, and placed after it in the list.
    if (parser.isSet(record)) {
        options.engineCommands << QJsonObject{{QStringLiteral("engine"), QStringLiteral("record")},
                                              {QStringLiteral("path"), parser.value(record)}};
    }
    // A missing user or class, a tone that is no number and an unknown role all lead to the help
    // text. An empty password is let through to the sign-in.
    if (options.user.isEmpty() || options.classId.isEmpty() || !toneOk
        || (roleName != QLatin1String("teacher") && roleName != QLatin1String("student")
            && roleName != QLatin1String("admin"))) {
        fprintf(stderr, "%s\n", qPrintable(parser.helpText()));
        return 2;
    }
    // Loaded into the shared instance before the effect settings are applied and the peer is
    // built, so that both come after the deployment values are in place.
    if (parser.isSet(deploy) && !OrvelDeployConfig::instance().load(parser.value(deploy))) {
        fprintf(stderr, "cannot read the deployment file %s\n", qPrintable(parser.value(deploy)));
        return 2;
    }
    // With [live] test_face the peer's generated picture shows the drawn face too.
    OrvelStartup::applyEffectSettings();
    // Declared after app, so it is destroyed first, while the QApplication its Qt objects depend
    // on still exists.
    PeerMember peer(options);
    peer.start();
    // The code with which the event loop is left becomes the exit code of the process.
    return app.exec();
}
