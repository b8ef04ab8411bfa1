#pragma once

#include <QMap>
#include <QMetaObject>
#include <QObject>
#include <QString>
#include <QVariant>

#include <functional>

class IOrvelWebView;

// The object the lesson page reaches as "jsBridge" through the web channel. The page calls
// callHandler(name, parameter); the program answers through the page functions TesselSignalCall
// and TesselAudioCallback. The channel publishes public methods, so callHandler is the only one.
class bridge : public QObject
{
    Q_OBJECT

public:
    using Handler = std::function<QString(const QVariant &)>;

    explicit bridge(QObject *parent = nullptr);

    // The page scripts run in; null while there is none.
    void setPage(IOrvelWebView *page) { m_page = page; }
    void initBridge();
    // Reads lesson.json and builds the course text the page asks for; the file's text, or empty
    // (course text unchanged) when it cannot be read.
    QString parseResourceJson(const QString &lessonPath, const QString &mid);
    void TesselSignalCall(const QString &message);

    bool isPageReady() const { return m_pageReady; }
    QString courseText() const { return m_courseText; }
    // Held until the page is ready; only the last one is kept.
    void setCachedMessage(const QString &message) { m_cachedMessage = message; }
    QString cachedMessage() const { return m_cachedMessage; }
    QString audioId() const { return m_audioId; }

    // text as a script string literal (JSON), so that the page receives exactly the text.
    static QString scriptString(const QString &text);

signals:
    void sigWebTrigger(QString msg);
    void sigWebResourseLoadFinished();

public slots:
    QString callHandler(QString func, QVariant varParam);

private slots:
    void onPlayFinished();

private:
    QString dealTesselLoadJson(const QVariant &param);
    QString dealTesselSignalCalled(const QVariant &param);
    QString dealTesselResourceLoadFinished(const QVariant &param);
    QString dealTesselPlayAudio(const QVariant &param);
    QString dealTesselStopAudio(const QVariant &param);
    QString dealH5Log(const QVariant &param);

    void runPageFunction(const QString &function, const QString &argument);
    void connectSoundEnd();
    void disconnectSoundEnd();
    void onSoundEnd();

    IOrvelWebView *m_page = nullptr;
    QString m_courseText;
    bool m_pageReady = false;
    QString m_cachedMessage;
    QString m_audioId;
    QMap<QString, Handler> m_handlers;

    bool m_resourceReported = false;       // usage report: once per load
    QMetaObject::Connection m_soundEnd;
    // Ends of a sound come queued. An end queued before the current sound started belongs to
    // the sound it replaced: ends count only once a marker posted at the start has come through.
    quint64 m_soundSerial = 0;
    quint64 m_armedSerial = 0;
};
