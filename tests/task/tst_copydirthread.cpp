/*
 * Checks what copying one folder over another and clearing a folder keep, replace and remove,
 * using real files. Each test builds its trees below m_root with put, runs the operation and
 * compares what is left on disk. Tests with links call makeOutside first and checkOutsideUntouched
 * last: the link targets lie outside the folders in work, so an operation that wrote or deleted
 * through a link would be noticed there.
 */
#include <QtTest>

#include "task/OrvelCopyDirThread.h"

class tst_copydirthread : public QObject
{
    Q_OBJECT

private:
    // init replaces it before each test, which deletes the former test's folder with its contents.
    QScopedPointer<QTemporaryDir> m_dir;
    QString m_root;

    QString path(const QString &rel) const { return m_root + QLatin1Char('/') + rel; }

    // A failed check leaves only this function; the test is marked as failed, but its body goes
    // on.
    void put(const QString &rel, const QByteArray &data, bool readOnly = false)
    {
        QVERIFY(QDir().mkpath(QFileInfo(path(rel)).absolutePath()));
        QFile f(path(rel));
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(data);
        f.close();
        // Comes after the writing, because the file has to be writable until then.
        if (readOnly)
            QVERIFY(f.setPermissions(QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
    }

    static QByteArray read(const QString &p)
    {
        QFile f(p);
        // The marker text keeps a missing file apart from an empty one in comparisons.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }

    // False means that the thread reported failure, that no signal came within 30 seconds, or that
    // more than one came.
    bool copy(const QString &src, const QString &dst)
    {
        OrvelCopyDirThread thread;
        // Connected before the start, so that the signal of a very short copy is recorded too.
        QSignalSpy spy(&thread, &OrvelCopyDirThread::sigCopyDirFinished);
        thread.startCopy(src, dst);
        if (!spy.wait(30000) || spy.count() != 1)
            return false;
        return spy.first().first().toBool();
    }

    // Outside the folders in work: a file and a folder that links point at.
    void makeOutside()
    {
        put("outside/secret.txt", "outside");
        put("outside/dir/inner.txt", "inner");
    }
    void checkOutsideUntouched()
    {
        QCOMPARE(read(path("outside/secret.txt")), QByteArray("outside"));
        QCOMPARE(read(path("outside/dir/inner.txt")), QByteArray("inner"));
        // The listing catches files added beside inner.txt, which comparing contents would miss.
        QCOMPARE(QDir(path("outside/dir")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList({"inner.txt"}));
    }

private slots:
    void init()
    {
        m_dir.reset(new QTemporaryDir(QDir(qEnvironmentVariable("TARVO_TEST_TMP", QDir::tempPath())).filePath("copyXXXXXX")));
        QVERIFY(m_dir->isValid());
        m_root = QDir::cleanPath(m_dir->path());
    }

    // The rules checked here: regular source files arrive, hidden ones included; old files the
    // source lacks go, unless they are hidden or read-only.
    void copyReplacesDestination()
    {
        makeOutside();
        put("src/app.js", "new app");
        put("src/index.html", "new index");
        put("src/css/site.css", "new css");
        put("src/.config", "hidden source file");
        QVERIFY(QFile::link(path("outside/secret.txt"), path("src/linked.txt")));
        QVERIFY(QFile::link(path("outside/dir"), path("src/linkeddir")));

        put("dst/app.js", "old app", true);        // read-only: replaced all the same
        put("dst/only-old.txt", "old");            // writable, not in the source: gone
        put("dst/.hidden", "hidden stays");        // hidden: kept
        put("dst/kept-readonly.txt", "ro", true);  // read-only, not in the source: kept
        QVERIFY(QFile::link(path("outside/dir"), path("dst/css")));  // a link where a folder goes

        QVERIFY(copy(path("src"), path("dst")));
        QCOMPARE(read(path("dst/app.js")), QByteArray("new app"));
        QCOMPARE(read(path("dst/index.html")), QByteArray("new index"));
        QCOMPARE(read(path("dst/css/site.css")), QByteArray("new css"));
        // The link must have given way to a real folder; writing through it would have put
        // site.css into outside/dir.
        QVERIFY(!QFileInfo(path("dst/css")).isSymLink());
        QCOMPARE(read(path("dst/.config")), QByteArray("hidden source file"));
        QVERIFY(!QFileInfo::exists(path("dst/only-old.txt")));
        QCOMPARE(read(path("dst/.hidden")), QByteArray("hidden stays"));
        QCOMPARE(read(path("dst/kept-readonly.txt")), QByteArray("ro"));
        // Links of the source are neither followed nor copied.
        QVERIFY(!QFileInfo(path("dst/linked.txt")).exists() && !QFileInfo(path("dst/linked.txt")).isSymLink());
        // exists() follows a link and is false for a broken one, so isSymLink() is asked as well.
        QVERIFY(!QFileInfo(path("dst/linkeddir")).exists() && !QFileInfo(path("dst/linkeddir")).isSymLink());
        checkOutsideUntouched();
    }

    // Fails for a copy that empties the destination before it finds that the source is missing.
    void missingSourceKeepsDestination()
    {
        put("dst/app.js", "cached player");
        put("dst/sub/page.html", "page");
        QVERIFY(!copy(path("no-such-source"), path("dst")));
        QCOMPARE(read(path("dst/app.js")), QByteArray("cached player"));
        QCOMPARE(read(path("dst/sub/page.html")), QByteArray("page"));
    }

    // Neither new nor new/dst exists beforehand, so the copy has to make both levels.
    void copyIntoMissingDestination()
    {
        put("src/a/b/c.txt", "deep");
        QVERIFY(copy(path("src"), path("new/dst")));
        QCOMPARE(read(path("new/dst/a/b/c.txt")), QByteArray("deep"));
    }

    void clearDirKeepsFoldersAndProtectedFiles()
    {
        makeOutside();
        put("cache/a.txt", "a");
        put("cache/sub/b.txt", "b");
        put("cache/sub/deeper/c.txt", "c");
        put("cache/ro.txt", "ro", true);
        put("cache/.hidden", "h");
        put("cache/.hiddendir/d.txt", "d");
        QVERIFY(QFile::link(path("outside/dir"), path("cache/dirlink")));
        QVERIFY(QFile::link(path("outside/secret.txt"), path("cache/filelink")));

        clearDir(path("cache"));

        QStringList left;
        // Hidden and System make the listing complete: without them, surviving hidden entries or
        // broken links would go unseen.
        QDirIterator it(path("cache"), QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            left << it.next().mid(path("cache").size() + 1);
        // The iterator promises no order, and the comparison needs one.
        left.sort();
        // Both links are gone and their targets stay. Emptied folders remain, and the file in
        // .hiddendir survives although it is not hidden itself.
        QCOMPARE(left, QStringList({".hidden", ".hiddendir", ".hiddendir/d.txt", "ro.txt", "sub", "sub/deeper"}));
        checkOutsideUntouched();

        clearDir(path("no-such-folder"));  // nothing to do, nothing breaks
    }
};

// Gives the tests an application object without a display, which the signal wait in copy needs for
// its event loop.
QTEST_GUILESS_MAIN(tst_copydirthread)
#include "tst_copydirthread.moc"
