/*
 * Routes Qt messages into the log files of the current run and starts the upload of earlier run
 * folders. The first instance() call installs messageHandler, and initLogger creates the run
 * folder, the crash reporter and two spdlog loggers named by their file paths. After that,
 * messages are redacted, printed to standard error and, while the paths are set, written through
 * writeLog. Outside the handler no Qt message may be raised while g_lock is held, since the
 * handler would lock the same non-recursive mutex again. checkUpload and onUploaderFinished share
 * m_uploaders without a lock, so they belong on one thread.
 */
#include "OrvelLogger.h"

#include "log/OrvelLogRedactor.h"
#include "log/OrvelLogUploader.h"
#include "utils/OrvelHelper.h"
#include "utils/OrvelVersion.h"

#include <crash.h>

#include <spdlog/pattern_formatter.h>
#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/spdlog.h>

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <QTime>
#include <QtDebug>

#include <cstdio>
#include <mutex>

namespace {

// Guards which logger is alive and its path members. Constant-initialised and never destroyed in
// a way that matters, so the handler can take it even during static destruction at exit.
std::mutex g_lock;
// Set by the constructor and cleared by the destructor, both under g_lock; while it is null the
// handler writes to no file.
OrvelLogger *g_live = nullptr;
// A message raised while this thread is inside the handler goes to standard error only.
thread_local bool t_inHandler = false;

void toStandardError(const QString &text)
{
    QByteArray bytes = text.toUtf8();  // no codec lookup: this also runs during exit
    bytes.append('\n');
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
}

} // namespace

OrvelLogger &OrvelLogger::instance()
{
    static OrvelLogger logger;
    return logger;
}

QString OrvelLogger::existingLogDir()
{
    std::lock_guard<std::mutex> lock(g_lock);
    return g_live ? g_live->m_logDir : QString();
}

OrvelLogger::OrvelLogger()
{
    // The uploaders' slots must run on the GUI thread, whoever asks for the logger first.
    if (QCoreApplication *app = QCoreApplication::instance())
        if (thread() != app->thread())
            moveToThread(app->thread());
    {
        std::lock_guard<std::mutex> lock(g_lock);
        g_live = this;
    }
    // The paths are still empty at this point, so messages raised while initLogger works reach
    // standard error only.
    qInstallMessageHandler(&OrvelLogger::messageHandler);
    m_logBaseDir = OrvelHelper::getLogPath();
    initLogger();
}

OrvelLogger::~OrvelLogger()
{
    {
        // Taking the lock waits for a line in progress. The handler stays installed afterwards,
        // and the null pointer keeps it away from members that are about to be destroyed.
        std::lock_guard<std::mutex> lock(g_lock);
        g_live = nullptr;
        for (const std::string &name : {m_actionLoggerName, m_mqttLoggerName})
            if (!name.empty())
                spdlog::drop(name);
    }
    crUninstall();
}

void OrvelLogger::initLogger()
{
    QString app = QCoreApplication::applicationName();
    if (app.isEmpty())
        app = QStringLiteral("tarvo");
    // The four values are filled in together, so a percent sign inside one is not taken for a
    // place marker. Nothing separates %1 from %2, so the base folder must end in "/".
    // OrvelLogUploader reads the last 19 characters of the folder name back as a time, so the
    // format must stay the same in both places.
    const QString runDir = QStringLiteral("%1%2-%3-%4/")
                               .arg(m_logBaseDir, app, QString::fromLatin1(orvelVersion()),
                                    QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd-hh-mm-ss")));
    OrvelHelper::makeDirPath(runDir);
    // Without a folder the paths stay empty: logging goes to standard error only, and checkUpload
    // has no current folder to leave out.
    if (!QFileInfo(runDir).isDir())
        return;

    m_runDir = runDir;
    {
        std::lock_guard<std::mutex> lock(g_lock);
        m_logDir = runDir;
    }
    if (m_crashInstalled) {
        crUninstall();
        m_crashInstalled = false;
    }
    installCrashReport();

    const QString action = runDir + QStringLiteral("action.log");
    const QString agora = runDir + QStringLiteral("agora.log");
    const QString mqtt = runDir + QStringLiteral("mqttMsg.log");
    const std::string actionName = QFile::encodeName(action).toStdString();
    const std::string mqttName = QFile::encodeName(mqtt).toStdString();
    // Both loggers are set up before their names and paths are published together under the lock,
    // so the handler cannot meet a half-set state. If a file could not be opened, its name is
    // published all the same and writeLog finds no logger for it.
    createLogger(actionName);
    createLogger(mqttName);
    {
        std::lock_guard<std::mutex> lock(g_lock);
        m_actionLogPath = action;
        m_agoraLogPath = agora;
        m_mqttLogPath = mqtt;
        m_actionLoggerName = actionName;
        m_mqttLoggerName = mqttName;
    }
    emit onUpdateLogger();
}

void OrvelLogger::installCrashReport()
{
    m_crashInstalled = true;
    // The install record holds plain pointers into these two arrays, so they must live until
    // crInstall has returned.
    const QByteArray app = QCoreApplication::applicationName().toLocal8Bit();
    const QByteArray dir = QFile::encodeName(QDir::cleanPath(m_logDir));
    CrInstallInfo info;
    info.appName = app.isEmpty() ? "tarvo" : app.constData();
    info.appVersion = orvelVersion();
    info.reportDir = dir.constData();
    crInstall(info);  // without a crash reporter logging simply goes on
}

void OrvelLogger::createLogger(const std::string &filePath)
{
    try {
        // register_logger throws when the name is taken, so an older logger of that name goes
        // first. The false below appends to an existing file instead of emptying it.
        spdlog::drop(filePath);
        auto sink = std::make_shared<spdlog::sinks::basic_file_sink_mt>(filePath, false);
        auto logger = std::make_shared<spdlog::logger>(filePath, std::move(sink));
        logger->set_level(spdlog::level::debug);
        // Lines are flushed as they are written, so the last ones before a crash are not lost in a
        // buffer. The pattern is the bare text because writeLog adds the time and the mark itself.
        logger->flush_on(spdlog::level::debug);
        logger->set_formatter(
            std::make_unique<spdlog::pattern_formatter>("%v", spdlog::pattern_time_type::local, "\r\n"));
        spdlog::register_logger(logger);
        const QString header = QStringLiteral("版本 : %1 , 日期 : %2")
                                   .arg(QString::fromLatin1(orvelVersion()),
                                        QDate::currentDate().toString(Qt::TextDate));
        logger->info("{}", header.toUtf8().toStdString());
        logger->info("{}", "");
    } catch (const std::exception &e) {
        // That file stays without lines; the run goes on.
        toStandardError(QStringLiteral("log file cannot be opened: ") + QString::fromLocal8Bit(e.what()));
    }
}

QString OrvelLogger::typeMark(QtMsgType type)
{
    switch (type) {
    case QtDebugMsg: return QStringLiteral("D");
    case QtWarningMsg: return QStringLiteral("W");
    case QtCriticalMsg: return QStringLiteral("E");
    case QtFatalMsg: return QStringLiteral("FATAL");
    case QtInfoMsg: return QStringLiteral("I");
    }
    return QStringLiteral("unknown");
}

void OrvelLogger::writeLog(QtMsgType type, const QString &message, const std::string &loggerName)
{
    // The name is unknown after a drop or a failed createLogger; the line is then skipped.
    std::shared_ptr<spdlog::logger> logger = spdlog::get(loggerName);
    if (!logger)
        return;
    // Gives for example "09:05:07:042  W  text", with the milliseconds after the last colon.
    const QString line = QTime::currentTime().toString(QStringLiteral("hh:mm:ss:zzz")) + QStringLiteral("  ")
        + typeMark(type) + QStringLiteral("  ") + message;
    const QByteArray utf8 = line.toUtf8();
    // The text is an argument, never the format: braces in it are written as they are.
    logger->info("{}", spdlog::string_view_t(utf8.constData(), size_t(utf8.size())));
}

void OrvelLogger::messageHandler(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    const QString text = OrvelLogRedactor::redact(message);
    // Printed before the nesting check, so a message raised while another is being written still
    // shows up. Going further would lock g_lock twice on this thread.
    toStandardError(text);
    if (t_inHandler)
        return;
    t_inHandler = true;
    {
        // Held while writing, so that shutdown (and exit) wait for a line in progress and nothing
        // reaches the files after them.
        std::lock_guard<std::mutex> lock(g_lock);
        const OrvelLogger *self = g_live;
        if (self && !self->m_actionLogPath.isEmpty() && !self->m_agoraLogPath.isEmpty()
            && !self->m_logDir.isEmpty()) {
            // The original message chooses the file, while the redacted text is what gets written.
            // The match is case-sensitive: "MQTT message" goes to action.log.
            const bool mqtt = !self->m_mqttLogPath.isEmpty() && message.contains(QLatin1String("mqtt message"));
            try {
                writeLog(type, text, mqtt ? self->m_mqttLoggerName : self->m_actionLoggerName);
            } catch (const std::exception &) {
                // a full disk must not take the program down with it
            }
        }
    }
    t_inHandler = false;
}

QString OrvelLogger::getAgoraLogPath() const
{
    // The copy is made under the lock because shutdown may clear the member on another thread.
    std::lock_guard<std::mutex> lock(g_lock);
    return m_agoraLogPath;
}

QString OrvelLogger::getLogDir() const
{
    std::lock_guard<std::mutex> lock(g_lock);
    return m_logDir;
}

void OrvelLogger::shutdown()
{
    std::lock_guard<std::mutex> lock(g_lock);
    // The handler tests these paths before writing, so emptying them stops file output even though
    // g_live stays set.
    m_actionLogPath.clear();
    m_agoraLogPath.clear();
    m_logDir.clear();
    for (const std::string &name : {m_actionLoggerName, m_mqttLoggerName})
        if (!name.empty())
            spdlog::drop(name);
}

bool OrvelLogger::checkUpload()
{
    const QString uploaded = QDir::cleanPath(OrvelHelper::getUploadedLogPath());
    const QString current = m_runDir.isEmpty() ? QString() : QDir::cleanPath(m_runDir);
    const QFileInfoList folders =
        QDir(m_logBaseDir).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDir::Name);
    for (const QFileInfo &info : folders) {
        // Paths are compared as text, so the log and uploaded folders must be given as absolute
        // paths; otherwise the current run would be taken for an earlier one.
        const QString path = QDir::cleanPath(info.absoluteFilePath());
        qInfo() << "basePath" << info.fileName() << QFileInfo(current).fileName();
        if (path == uploaded || path == current)
            continue;
        // An uploader already at work on the folder keeps it; a second one would pack it twice.
        if (m_uploaders.contains(path))
            continue;
        if (QFile::exists(uploaded + QLatin1Char('/') + info.fileName() + QStringLiteral(".zip"))) {
            QDir(path).removeRecursively();  // sent before
            continue;
        }
        auto *uploader = new OrvelLogUploader;
        // The uploader belongs to the calling thread, whose event loop must run for its slots to
        // be called. Folders are packed side by side, each on its own thread.
        m_uploaders.insert(path, uploader);
        connect(uploader, &OrvelLogUploader::onUploadSuccess, this, &OrvelLogger::onUploaderFinished);
        connect(uploader, &OrvelLogUploader::onUploadFail, this, &OrvelLogger::onUploaderFinished);
        uploader->startUpload(path);
    }
    // On false no onLoggerUploaded follows, so a caller must not wait for it.
    return !m_uploaders.isEmpty();
}

void OrvelLogger::onUploaderFinished(const QString &folder)
{
    const QString key = QDir::cleanPath(folder);
    auto it = m_uploaders.find(key);
    if (it == m_uploaders.end())
        return;
    // The call comes from inside the uploader's own finish(), so deleting it at once would destroy
    // an object whose method is still running. Failed uploads leave the map too, which lets a
    // later checkUpload try the folder again.
    it.value()->deleteLater();
    m_uploaders.erase(it);
    if (m_uploaders.isEmpty())
        emit onLoggerUploaded();
}
