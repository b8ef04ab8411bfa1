#pragma once

#include <QMap>
#include <QObject>
#include <QString>

#include <string>

class OrvelLogUploader;

// The process-wide logger: one run folder per run under the log folder of the cache tree, the Qt
// message handler that writes every message to standard error and to the run's "action.log" or
// "mqttMsg.log", the crash reporter that drops its reports into the run folder, and the uploaders
// that send the folders of earlier runs after a sign-in.
//
// The handler may run on any thread, also while the logger shuts down or after it was destroyed
// at process exit; then it writes to standard error only.
class OrvelLogger : public QObject
{
    Q_OBJECT

public:
    static OrvelLogger &instance();

    QString getAgoraLogPath() const;
    QString getLogDir() const;
    // The run's log folder when the logger has been created, else empty; never creates it (and so
    // never installs the message handler as a side effect).
    static QString existingLogDir();

    // Starts an uploader for every earlier run folder; true when any uploader is at work afterwards.
    bool checkUpload();

    // Stops file logging for good; messages reach standard error only from now on.
    void shutdown();

    static void messageHandler(QtMsgType type, const QMessageLogContext &context, const QString &message);

    // The mark of a message type in the log files ("D", "W", "E", "FATAL", "I", "unknown").
    static QString typeMark(QtMsgType type);

signals:
    void onUpdateLogger();
    void onLoggerUploaded();

public slots:
    void onUploaderFinished(const QString &folder);

private:
    OrvelLogger();
    ~OrvelLogger() override;

    void initLogger();
    void installCrashReport();
    void createLogger(const std::string &filePath);
    static void writeLog(QtMsgType type, const QString &message, const std::string &loggerName);

    QString m_logBaseDir;
    QString m_logDir;
    QString m_runDir;  // this run's folder, kept after shutdown so that it is never sent
    QString m_actionLogPath;
    QString m_agoraLogPath;
    QString m_mqttLogPath;
    std::string m_actionLoggerName;
    std::string m_mqttLoggerName;
    bool m_crashInstalled = false;
    QMap<QString, OrvelLogUploader *> m_uploaders;
};
