/*
 * Runs the launcher as a separate process and judges it by its exit code, its error output, the
 * time it takes and the files its started script leaves behind. For each test init builds a fresh
 * root with a copy of the launcher in "app"; the test adds a config and a script, calls
 * runLauncher and then reads the script's records. Expected exit codes are 0 after a start, 1 for
 * a missing config, 2 for a version that is refused and 3 for a start that fails.
 */
#include <QtTest>

#include "TestSupport.h"

#include <csignal>
#include <sys/types.h>

// The built launcher, copied into a folder layout of its own, starting a stand-in main program
// (a shell script that records how it was started).
class tst_wendro : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_root; // holds the launcher folder "app" and its outside
    QString m_app;
    QList<qint64> m_children; // stand-in programs that outlive the launcher

    QString rootPath(const QString &name) const { return m_root->filePath(name); }
    QString appPath(const QString &name) const { return m_app + QLatin1Char('/') + name; }

    static void writeFile(const QString &path, const QByteArray &content, QFile::Permissions extra = {})
    {
        QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(file.write(content), qint64(content.size()));
        file.close();
        // Sets the whole mode rather than adding to it: without ExeOwner in extra the file cannot
        // be executed.
        QVERIFY(file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | extra));
    }

    void writeConfig(const QByteArray &content)
    {
        writeFile(appPath(QStringLiteral("config/LaunchConfig.ini")), content);
    }

    // A stand-in main program: writes its pid and then "$0" and every argument, each ended by a
    // NUL, to files in the root, then runs `tail`.
    void writeProgram(const QString &path, const QByteArray &tail = {})
    {
        const QByteArray root = m_root->path().toUtf8();
        // The arguments go to args.part first and are then renamed, so args exists only when it is
        // complete. The pid is written before that, so it is there whenever args is.
        writeFile(path,
                  "#!/bin/sh\n"
                  "echo $$ > '" + root + "/pid'\n"
                  "printf '%s\\0' \"$0\" \"$@\" > '" + root + "/args.part'\n"
                  "mv '" + root + "/args.part' '" + root + "/args'\n"
                  + tail + "\n",
                  QFile::ExeOwner);
    }

    bool started() const { return QFile::exists(rootPath(QStringLiteral("args"))); }

    // Returns the path the script was started by, followed by its arguments. NUL serves as
    // separator because it cannot occur in an argument, so line ends and empty arguments survive.
    QStringList recordedArgs() const
    {
        QFile file(rootPath(QStringLiteral("args")));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        QByteArray data = file.readAll();
        // Each item ends in a NUL, and splitting at the last one would add an empty item. Just one
        // is dropped, so a real empty argument at the end stays: "p\0\0x\0\0" gives p, empty, x,
        // empty.
        if (data.endsWith('\0'))
            data.chop(1);
        QStringList args;
        for (const QByteArray &arg : data.split('\0'))
            args << QString::fromUtf8(arg);
        return args;
    }

    // Gives 0 when there is no readable pid. Callers have to check for that before using kill,
    // where 0 stands for the caller's whole process group.
    qint64 childPid() const
    {
        QFile file(rootPath(QStringLiteral("pid")));
        return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed().toLongLong() : 0;
    }

    struct Run {
        // Stays at -1 when the launcher does not start, runs too long or crashes, which no test
        // expects as a result.
        int exitCode = -1;
        QString err;
        qint64 elapsedMs = 0;
    };

    // Runs the launcher from a folder that holds no launch config of its own.
    Run runLauncher(const QStringList &args, const QString &program = {})
    {
        QProcess process;
        process.setProgram(program.isEmpty() ? appPath(QStringLiteral("wendro")) : program);
        // Passed as a list without a shell in between, so a changed argument can be put down to
        // the launcher.
        process.setArguments(args);
        process.setWorkingDirectory(m_root->path());
        QElapsedTimer timer;
        timer.start();
        process.start();
        Run run;
        // The 20 seconds only stop a launcher that hangs; they lie well above the 8 seconds the
        // longest test allows.
        if (!process.waitForStarted(5000) || !process.waitForFinished(20000)) {
            process.kill();
            process.waitForFinished();
            return run;
        }
        run.elapsedMs = timer.elapsed();
        run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        run.err = QString::fromUtf8(process.readAllStandardError());
        return run;
    }

    static QString errorText() { return QStringLiteral("Error: the application is corrupt, please uninstall completely and reinstall"); }
    // The two spaces before "uninstall" are part of the expected text, which is compared
    // literally. "Error2:" also keeps this message from matching errorText.
    static QString startErrorText() { return QStringLiteral("Error2: the application is corrupt, please  uninstall completely and reinstall"); }

private slots:
    void init()
    {
        // A new root for every row, so an args file from an earlier row cannot make started()
        // true.
        m_root = std::make_unique<QTemporaryDir>(TestSupport::testTmpDir() + QStringLiteral("/wendro-XXXXXX"));
        QVERIFY(m_root->isValid());
        m_app = rootPath(QStringLiteral("app"));
        QVERIFY(QDir().mkpath(m_app));
        const QString built = TestSupport::binaryDir() + QStringLiteral("/bin/wendro");
        // A copy and not a link: the launcher looks for its config beside its real executable, and
        // a link would lead it back to the build folder.
        QVERIFY2(QFile::copy(built, appPath(QStringLiteral("wendro"))), qPrintable(built));
    }

    void cleanup()
    {
        for (const qint64 pid : qAsConst(m_children))
            ::kill(pid_t(pid), SIGKILL);
        m_children.clear();
        m_root.reset();
    }

    void argumentsArriveUnchanged_data()
    {
        QTest::addColumn<QStringList>("args");

        QTest::newRow("none") << QStringList();
        QTest::newRow("plain") << QStringList {QStringLiteral("-a"), QStringLiteral("b")};
        QTest::newRow("spaces") << QStringList {QStringLiteral("with space"), QStringLiteral("  lead and trail  ")};
        QTest::newRow("quotes") << QStringList {QStringLiteral("\"quoted\""), QStringLiteral("it's"), QStringLiteral("a \"b c")};
        QTest::newRow("empty") << QStringList {QString(), QStringLiteral("x"), QString()};
        // These would be expanded, split or run if the arguments passed through a shell on their
        // way.
        QTest::newRow("shell characters") << QStringList {QStringLiteral("$HOME"), QStringLiteral("`id`"), QStringLiteral("; touch x"), QStringLiteral("*")};
        QTest::newRow("backslashes and tab") << QStringList {QStringLiteral("C:\\dir\\"), QStringLiteral("\\\""), QStringLiteral("a\tb")};
        QTest::newRow("line end and non-ASCII") << QStringList {QStringLiteral("two\nlines"), QStringLiteral("课堂 ✓")};
    }

    void argumentsArriveUnchanged()
    {
        QFETCH(QStringList, args);
        // Quotes and CRLF have to be gone from the value, or the launcher would look for a folder
        // other than 2.0.4.
        writeConfig("[General]\r\ncurrent=\"2.0.4\"\r\n");
        writeProgram(appPath(QStringLiteral("2.0.4/tarvo")));

        const Run run = runLauncher(args);
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.err, QString());
        // The launcher starts the program by its resolved path, so links in the path of the
        // temporary folder have to be resolved here too.
        const QString program = QFileInfo(appPath(QStringLiteral("2.0.4/tarvo"))).canonicalFilePath();
        // Can be read at once, because the launcher waits for a script as short as this one before
        // it ends.
        QCOMPARE(recordedArgs(), QStringList {program} + args);
    }

    // The launcher's folder is where its executable lies, whatever name or folder it was run by.
    void findsItsFolderThroughALink()
    {
        writeConfig("current=1.0\n");
        writeProgram(appPath(QStringLiteral("1.0/tarvo")));
        // The folder "elsewhere" holds no config, so a launcher that went by the path it was
        // called with would find nothing to start.
        const QString link = rootPath(QStringLiteral("elsewhere/start"));
        QVERIFY(QDir().mkpath(rootPath(QStringLiteral("elsewhere"))));
        QVERIFY(QFile::link(appPath(QStringLiteral("wendro")), link));

        const Run run = runLauncher({QStringLiteral("x")}, link);
        QCOMPARE(run.exitCode, 0);
        QVERIFY(started());
    }

    // Each row places a startable program where a wrongly accepted value would lead: app/tarvo for
    // ".", tarvo in the root for ".." and outside/tarvo for "../outside". That nothing starts is
    // then due to the refusal and not to a missing program.
    void nothingStarts_data()
    {
        QTest::addColumn<QByteArray>("config"); // "-" for no launch config at all
        QTest::addColumn<QString>("setup");     // what else lies around to be started
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<bool>("openFileError");

        QTest::newRow("missing config") << QByteArray("-") << QStringLiteral("program") << 1 << true;
        QTest::newRow("no key") << QByteArray("[General]\nother=2.0.4\n") << QStringLiteral("program") << 2 << false;
        QTest::newRow("empty value") << QByteArray("current=\"\"\n") << QStringLiteral("program") << 2 << false;
        QTest::newRow("dot") << QByteArray("current=.\n") << QStringLiteral("in app") << 2 << false;
        QTest::newRow("dot dot") << QByteArray("current=..\n") << QStringLiteral("in root") << 2 << false;
        QTest::newRow("path separator") << QByteArray("current=../outside\n") << QStringLiteral("outside") << 2 << false;
        // The folder 2.0.4 exists in this row, so merely dropping the control character would
        // start the program.
        QTest::newRow("control character") << QByteArray("current=2.0.4\x01\n") << QStringLiteral("program") << 2 << false;
        // In this row and the next the name itself is usable; the refusal depends on where the
        // links lead, which is out of the launcher's folder.
        QTest::newRow("version folder links out") << QByteArray("current=2.0.4\n") << QStringLiteral("folder link") << 2 << false;
        QTest::newRow("program links out") << QByteArray("current=2.0.4\n") << QStringLiteral("program link") << 2 << false;
    }

    void nothingStarts()
    {
        QFETCH(QByteArray, config);
        QFETCH(QString, setup);
        QFETCH(int, exitCode);
        QFETCH(bool, openFileError);

        if (config != "-")
            writeConfig(config);
        if (setup == QLatin1String("program")) {
            writeProgram(appPath(QStringLiteral("2.0.4/tarvo")));
        } else if (setup == QLatin1String("in app")) {
            writeProgram(appPath(QStringLiteral("tarvo")));
        } else if (setup == QLatin1String("in root")) {
            writeProgram(rootPath(QStringLiteral("tarvo")));
        } else {
            // Shared by three setups. "outside" needs no more than this program, while the other
            // two add a link to it from inside the app folder.
            writeProgram(rootPath(QStringLiteral("outside/tarvo")));
            if (setup == QLatin1String("folder link"))
                QVERIFY(QFile::link(rootPath(QStringLiteral("outside")), appPath(QStringLiteral("2.0.4"))));
            if (setup == QLatin1String("program link")) {
                QVERIFY(QDir().mkpath(appPath(QStringLiteral("2.0.4"))));
                QVERIFY(QFile::link(rootPath(QStringLiteral("outside/tarvo")), appPath(QStringLiteral("2.0.4/tarvo"))));
            }
        }

        const Run run = runLauncher({QStringLiteral("x")});
        QCOMPARE(run.exitCode, exitCode);
        QVERIFY(!started());
        QVERIFY2(run.err.contains(errorText()), qPrintable(run.err));
        QCOMPARE(run.err.contains(QLatin1String("open file error")), openFileError);
        // The error number belongs to a start that was tried and failed, which startFails covers.
        QVERIFY(!run.err.contains(QLatin1String("ErrCode:")));
    }

    // Here the version name is accepted and the start itself fails. A missing folder or program
    // therefore gives exit code 3 with the system's error number, not the 2 of a refused version.
    void startFails_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<int>("errorNumber");

        QTest::newRow("no version folder") << QStringLiteral("none") << ENOENT;
        QTest::newRow("no program") << QStringLiteral("folder") << ENOENT;
        QTest::newRow("not executable") << QStringLiteral("not executable") << EACCES;
    }

    void startFails()
    {
        QFETCH(QString, setup);
        QFETCH(int, errorNumber);
        writeConfig("current=2.0.4\n");
        if (setup == QLatin1String("folder"))
            QVERIFY(QDir().mkpath(appPath(QStringLiteral("2.0.4"))));
        if (setup == QLatin1String("not executable")) {
            writeProgram(appPath(QStringLiteral("2.0.4/tarvo")));
            // writeProgram has made the script executable, so the mode is set again without that
            // right.
            QVERIFY(QFile::setPermissions(appPath(QStringLiteral("2.0.4/tarvo")), QFile::ReadOwner | QFile::WriteOwner));
        }

        const Run run = runLauncher({});
        QCOMPARE(run.exitCode, 3);
        QVERIFY(!started());
        // The line end is part of the comparison, so that a number such as 2 does not match the
        // beginning of 20.
        QVERIFY2(run.err.contains(QStringLiteral("ErrCode:%1\n").arg(errorNumber)), qPrintable(run.err));
        QVERIFY2(run.err.contains(startErrorText()), qPrintable(run.err));
    }

    // The launcher waits for the main program only for a while and never ends it.
    void leavesALongRunningProgramRunning()
    {
        writeConfig("current=2.0.4\n");
        // With exec, sleep takes over the shell's pid, so the recorded pid is the one to check and
        // kill. The redirections keep it from holding on to output pipes it inherits.
        writeProgram(appPath(QStringLiteral("2.0.4/tarvo")), "exec sleep 10 </dev/null >/dev/null 2>&1");

        const Run run = runLauncher({});
        const qint64 pid = childPid();
        // Noted before the first check, because a failing check returns at once and cleanup would
        // not know the process.
        if (pid > 0)
            m_children << pid;
        QCOMPARE(run.exitCode, 0);
        QVERIFY(pid > 0);
        // The lower limit shows that the launcher did wait for a while; the upper one lies below
        // the 10 seconds of sleep, so it cannot have waited for the program's end.
        QVERIFY2(run.elapsedMs >= 2500 && run.elapsedMs < 8000, qPrintable(QString::number(run.elapsedMs)));
        // Signal 0 sends nothing and only asks whether the process exists.
        QCOMPARE(::kill(pid_t(pid), 0), 0); // still running
    }

    void endsWithAProgramThatEndsAtOnce()
    {
        writeConfig("current=2.0.4\n");
        writeProgram(appPath(QStringLiteral("2.0.4/tarvo")));

        const Run run = runLauncher({});
        QCOMPARE(run.exitCode, 0);
        QVERIFY(started());
        // The same 2500 ms that a waiting launcher has to reach: here it has to return as soon as
        // the script ends, not when its waiting time is over.
        QVERIFY2(run.elapsedMs < 2500, qPrintable(QString::number(run.elapsedMs)));
    }
};

// No window is created, so a QCoreApplication is enough and the test runs without a display.
QTEST_GUILESS_MAIN(tst_wendro)
#include "tst_wendro.moc"
