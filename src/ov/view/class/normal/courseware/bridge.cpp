/*
 * Routes named calls from the lesson page to handlers and answers by running functions in the
 * page. initBridge has to fill the handler table before the page calls, and parseResourceJson has
 * to build the course text before the page asks for it. When the page reports its resources
 * loaded, the held message is sent and the load is signalled once. For sound, one id at a time is
 * current: playing, stopping and the engine's end signal all meet in onPlayFinished, which tells
 * the page and clears the id.
 */
#include "view/class/normal/courseware/bridge.h"

#include "utils/OrvelHelper.h"
#include "view/class/normal/courseware/IOrvelWebView.h"

#include "IOvLiveAudioMixer.h"
#include "IOvLiveEngine.h"
#include "OvLiveEngineManager.h"
#include "OvLiveObject.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtDebug>

namespace {

IOvLiveEngine *liveEngine()
{
    return OvLiveEngineManager::instance().getLiveEngine();
}

// The materials' animation folder (player and lessons); sounds must lie inside it.
QString animationRoot()
{
    // Goes one level up by text alone: "/x/player" gives "/x", so lessons beside the player count
    // as inside.
    return QDir::cleanPath(OrvelHelper::getAnimationPath() + QStringLiteral("/.."));
}

} // namespace

bridge::bridge(QObject *parent)
    : QObject(parent)
{
}

void bridge::initBridge()
{
    m_handlers.insert(QStringLiteral("TesselLoadJson"), [this](const QVariant &p) { return dealTesselLoadJson(p); });
    m_handlers.insert(QStringLiteral("TesselSignalCalled"), [this](const QVariant &p) { return dealTesselSignalCalled(p); });
    m_handlers.insert(QStringLiteral("TesselResourceLoadFinished"),
                      [this](const QVariant &p) { return dealTesselResourceLoadFinished(p); });
    m_handlers.insert(QStringLiteral("playAudio"), [this](const QVariant &p) { return dealTesselPlayAudio(p); });
    m_handlers.insert(QStringLiteral("stopAudio"), [this](const QVariant &p) { return dealTesselStopAudio(p); });
    m_handlers.insert(QStringLiteral("h5Log"), [this](const QVariant &p) { return dealH5Log(p); });
    // Lets the next load be signalled again.
    m_resourceReported = false;
}

QString bridge::callHandler(QString func, QVariant varParam)
{
    const auto handler = m_handlers.constFind(func);
    if (handler == m_handlers.constEnd()) {
        qWarning().noquote() << "jsBridge: no handler" << func.left(64);
        return QString();
    }
    return (*handler)(varParam);
}

// The return value is the file's raw text, while the page gets the wrapped form. A file {"a":1}
// gives a course object whose "configuration" carries mid as "web_materials" and whose "data" is
// {"a":1}. Text that is not a JSON object leaves "data" empty.
QString bridge::parseResourceJson(const QString &lessonPath, const QString &mid)
{
    QFile file(lessonPath);
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning() << "could't open projects json";
        return QString();
    }
    const QByteArray bytes = file.readAll();
    const QJsonDocument lesson = QJsonDocument::fromJson(bytes);
    QJsonObject configuration;
    configuration.insert(QStringLiteral("web_materials"), mid);
    configuration.insert(QStringLiteral("isdebugger"), false);
    configuration.insert(QStringLiteral("native"), QStringLiteral("2"));
    configuration.insert(QStringLiteral("extra"), QStringLiteral("#/preview"));
    QJsonObject course;
    course.insert(QStringLiteral("configuration"), configuration);
    course.insert(QStringLiteral("data"), lesson.isObject() ? lesson.object() : QJsonObject());
    m_courseText = QString::fromUtf8(QJsonDocument(course).toJson(QJsonDocument::Compact));
    return QString::fromUtf8(bytes);
}

void bridge::TesselSignalCall(const QString &message)
{
    qInfo().noquote() << "TesselSignalCall:" << message;
    runPageFunction(QStringLiteral("TesselSignalCall"), message);
}

QString bridge::scriptString(const QString &text)
{
    QString out;
    out.reserve(text.size() + 2);
    out += QLatin1Char('"');
    for (const QChar c : text) {
        const ushort u = c.unicode();
        if (c == QLatin1Char('"') || c == QLatin1Char('\\')) {
            out += QLatin1Char('\\');
            out += c;
        } else if (u < 0x20 || u == 0x2028 || u == 0x2029 || c == QLatin1Char('<') || c == QLatin1Char('>')) {
            // Control characters and the two separators a script takes for line ends; angle
            // brackets too, so the literal never closes a script element wherever it lands.
            out += QStringLiteral("\\u%1").arg(u, 4, 16, QLatin1Char('0'));
        } else {
            out += c;
        }
    }
    out += QLatin1Char('"');
    return out;
}

void bridge::runPageFunction(const QString &function, const QString &argument)
{
    if (!m_page)
        return;
    // The typeof test avoids a script error while the page has not defined the function. Both
    // values go in through one arg call, so a "%1" inside the argument is not replaced.
    m_page->runJavaScript(QStringLiteral("if (typeof %1 === 'function') %1(%2);").arg(function, scriptString(argument)));
}

QString bridge::dealTesselLoadJson(const QVariant &)
{
    qInfo().noquote() << "TesselLoadJson:" << m_courseText.left(512);
    return m_courseText;
}

// The parameter is JSON text, not a map. Types other than the number 702 are ignored without a log
// line; the string "702" is among them, as toInt then gives -1.
QString bridge::dealTesselSignalCalled(const QVariant &param)
{
    const QJsonDocument doc = QJsonDocument::fromJson(param.toString().toUtf8());
    if (!doc.isObject()) {
        qWarning() << "TesselSignalCalled: no JSON object";
        return QString();
    }
    const QJsonObject object = doc.object();
    const QJsonValue data = object.value(QStringLiteral("data"));
    if (object.value(QStringLiteral("type")).toInt(-1) != 702 || object.value(QStringLiteral("type")).toDouble() != 702.0)
        return QString();
    if (!data.isObject()) {
        qWarning() << "TesselSignalCalled: 702 without data object";
        return QString();
    }
    emit sigWebTrigger(QString::fromUtf8(QJsonDocument(data.toObject()).toJson(QJsonDocument::Compact)));
    return QString();
}

QString bridge::dealTesselResourceLoadFinished(const QVariant &)
{
    m_pageReady = true;
    if (!m_cachedMessage.isEmpty()) {
        qInfo().noquote() << "sendMessage(lastCacheMessage): " << m_cachedMessage;
        // Copied and cleared before sending, so a repeated report from the page does not send the
        // same message twice.
        const QString message = m_cachedMessage;
        m_cachedMessage.clear();
        TesselSignalCall(message);
    }
    if (!m_resourceReported) {
        m_resourceReported = true;
        emit sigWebResourseLoadFinished();
    }
    return QString();
}

QString bridge::dealTesselPlayAudio(const QVariant &param)
{
    qInfo() << "playAudio";
    const QVariantMap map = param.toMap();
    const QString id = map.value(QStringLiteral("id")).toString();
    const QString url = map.value(QStringLiteral("url")).toString();
    const QString path = QDir::cleanPath(OrvelHelper::getAnimationPath() + url);
    qInfo().noquote() << "audioLocalPath: " << path;
    IOvLiveEngine *engine = liveEngine();
    // The page names the file: it must stay inside the animation folder and be a file.
    if (url.isEmpty() || !OrvelHelper::isInsideFolder(path, animationRoot()) || !QFileInfo(path).isFile() || !engine) {
        qWarning().noquote() << "playAudio refused:" << url.left(256);
        runPageFunction(QStringLiteral("TesselAudioCallback"), id);
        return QString();
    }
    // The replaced sound is reported under its own id, so this must come before m_audioId is
    // overwritten.
    if (!m_audioId.isEmpty()) {
        engine->audioMixer()->stop();
        onPlayFinished();
    }
    m_audioId = id;
    // Example: sound 1 has armed serial 1, then sound 2 raises m_soundSerial to 2. An end of sound
    // 1 already in the queue arrives with 1 against 2 and is dropped; the marker then arms 2.
    const quint64 serial = ++m_soundSerial;
    QMetaObject::invokeMethod(
        this, [this, serial]() { m_armedSerial = serial; }, Qt::QueuedConnection);
    // Connected before the start, so that even a very short sound's end is heard.
    connectSoundEnd();
    engine->audioMixer()->start(path.toUtf8().constData(), 1, 1, 1);
    return QString();
}

// Stops whatever is playing; the id and url sent by the page are only logged. The page gets its
// callback even without an engine, with an empty id if no sound was current.
QString bridge::dealTesselStopAudio(const QVariant &param)
{
    const QVariantMap map = param.toMap();
    qInfo().noquote() << "stopAudio" << map.value(QStringLiteral("id")).toString()
                      << QDir::cleanPath(OrvelHelper::getAnimationPath() + map.value(QStringLiteral("url")).toString());
    if (IOvLiveEngine *engine = liveEngine())
        engine->audioMixer()->stop();
    onPlayFinished();
    return QString();
}

QString bridge::dealH5Log(const QVariant &param)
{
    qInfo().noquote() << "h5Log: " << param.toString().left(2048);
    return QString();
}

void bridge::onPlayFinished()
{
    // Sent before the id is cleared, as the callback needs it; an empty id then means no sound is
    // current.
    runPageFunction(QStringLiteral("TesselAudioCallback"), m_audioId);
    m_audioId.clear();
    disconnectSoundEnd();
}

void bridge::onSoundEnd()
{
    if (m_armedSerial != m_soundSerial || m_audioId.isEmpty())
        return; // the end of a sound that was replaced or stopped
    onPlayFinished();
}

void bridge::connectSoundEnd()
{
    // Keeps at most one connection, so one end signal does not run the slot twice.
    disconnectSoundEnd();
    if (IOvLiveEngine *engine = liveEngine())
        m_soundEnd = connect(engine->liveObject(), &OvLiveObject::onBGMPlayFinish, this, &bridge::onSoundEnd);
}

void bridge::disconnectSoundEnd()
{
    if (m_soundEnd)
        disconnect(m_soundEnd);
    m_soundEnd = {};
}
