#include <QtTest>

#include "ZipMaker.h"
#include "task/OrvelUnzipThread.h"

#include <QRandomGenerator>

Q_DECLARE_METATYPE(QList<ZipEntry>)

class tst_unzipthread : public QObject
{
    Q_OBJECT

private:
    QString m_root;  // per test function: the archive, the target and its siblings live here
    QScopedPointer<QTemporaryDir> m_dir;

    QString target() const { return m_root + QStringLiteral("/out"); }

    // Runs one unzip to the end; returns the reported result.
    bool unzip(const QString &zipPath, const QString &dir)
    {
        OrvelUnzipThread thread(zipPath);
        QEventLoop loop;
        QVector<bool> results;
        QThread *deliveredOn = nullptr;
        connect(&thread, &OrvelUnzipThread::sigUnzipFinished, &loop, [&](bool ok) {
            results.append(ok);
            deliveredOn = QThread::currentThread();
            loop.quit();
        });
        QTimer::singleShot(30000, &loop, &QEventLoop::quit);
        thread.startUnzip(dir);
        loop.exec();
        thread.wait();
        QCoreApplication::processEvents();
        if (results.size() != 1 || deliveredOn != QThread::currentThread())
            qFatal("expected one result on the GUI thread");
        return results.first();
    }

    // Everything below the root except the archives: a hostile archive must leave it empty.
    QStringList written() const
    {
        QStringList out;
        QDirIterator it(m_root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString p = it.next();
            if (!p.endsWith(QLatin1String(".zip")))
                out << p.mid(m_root.size() + 1);
        }
        out.sort();
        return out;
    }

    static QByteArray read(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }

private slots:
    void init()
    {
        m_dir.reset(new QTemporaryDir(QDir(qEnvironmentVariable("TARVO_TEST_TMP", QDir::tempPath())).filePath("unzipXXXXXX")));
        QVERIFY(m_dir->isValid());
        m_root = QDir::cleanPath(m_dir->path());
    }

    void unpacksTree()
    {
        const QString zip = m_root + "/lesson.zip";
        QVERIFY(makeZip(zip, {{"lesson.json", "{\"pages\":3}"},
                              {"img/", ""},
                              {"img/p1.png", QByteArray(70000, 'x')},
                              {"js\\app.js", "console.log(1)"},
                              {"bin/tarvo", "#!/bin/sh\n", S_IFREG | 0755},
                              {"./notes/./a.txt", "a"}}));
        QVERIFY(unzip(zip, target()));
        QCOMPARE(read(target() + "/lesson.json"), QByteArray("{\"pages\":3}"));
        QCOMPARE(read(target() + "/img/p1.png"), QByteArray(70000, 'x'));
        QCOMPARE(read(target() + "/js/app.js"), QByteArray("console.log(1)"));
        QCOMPARE(read(target() + "/notes/a.txt"), QByteArray("a"));
        QVERIFY(QFileInfo(target() + "/bin/tarvo").isExecutable());
        // Nothing but the target: the folder it was unpacked in is gone.
        QCOMPARE(QDir(m_root).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList({"lesson.zip", "out"}));
    }

    void refusesHostileArchive_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<unsigned>("mode");
        QTest::newRow("parent folder") << "../escape.txt" << 0u;
        QTest::newRow("deep parent folder") << "a/b/../../../escape.txt" << 0u;
        QTest::newRow("backslash parent folder") << "..\\escape.txt" << 0u;
        QTest::newRow("sibling with target's name as prefix") << "../out-sibling/evil.txt" << 0u;
        QTest::newRow("absolute") << "@ROOT@/abs.txt" << 0u;
        QTest::newRow("drive letter") << "C:\\evil.txt" << 0u;
        QTest::newRow("symbolic link") << "link" << unsigned(S_IFLNK | 0777);
    }

    void refusesHostileArchive()
    {
        QFETCH(QString, name);
        QFETCH(unsigned, mode);
        name.replace("@ROOT@", m_root);
        const QString zip = m_root + "/hostile.zip";
        // A harmless entry first: the archive must fail as a whole, before anything is written.
        QList<ZipEntry> entries = {{"first.txt", "fine"}};
        entries.append(ZipEntry{name, mode ? QFile::encodeName(m_root) : QByteArray("evil"), mode});
        entries.append(ZipEntry{"link/inside.txt", "through the link"});
        QVERIFY(makeZip(zip, entries));

        QVERIFY(!unzip(zip, target()));
        QCOMPARE(written(), QStringList());
    }

    // Sizes: what the archive declares is checked before anything is written, what it really
    // holds while writing. Limits are shortened so the archives stay small.
    void refusesOversizedArchive_data()
    {
        QTest::addColumn<QList<ZipEntry>>("entries");
        QTest::addColumn<QString>("reason");
        const QByteArray kb100(100 * 1024, 'k');
        QTest::newRow("one entry over the entry cap")
            << QList<ZipEntry>{{"small.txt", "fine"}, {"big.bin", QByteArray(300 * 1024, 'b')}} << "entry too large";
        QTest::newRow("entries together over the total cap")
            << QList<ZipEntry>{{"a.bin", kb100}, {"b.bin", kb100}, {"c.bin", kb100}, {"d.bin", kb100}, {"e.bin", kb100},
                               {"f.bin", kb100}}
            << "archive too large";
        QTest::newRow("too many entries")
            << QList<ZipEntry>{{"1", "1"}, {"2", "2"}, {"3", "3"}, {"4", "4"}, {"5", "5"}, {"6", "6"}, {"7", "7"},
                               {"8", "8"}, {"9", "9"}}
            << "too many entries";
        // Declares a small size and holds more: stopped at the declared size, nothing kept.
        ZipEntry liar{"liar.bin", QByteArray(200 * 1024, 'l')};
        liar.declaredSize = 1000;
        QTest::newRow("entry larger than it declares") << QList<ZipEntry>{{"first.txt", "fine"}, liar} << "";
    }

    void refusesOversizedArchive()
    {
        QFETCH(QList<ZipEntry>, entries);
        QFETCH(QString, reason);
        const QString zip = m_root + "/sized.zip";
        QVERIFY(makeZip(zip, entries));
        OrvelUnzipThread::Limits limits;
        limits.maxEntryBytes = 256 * 1024;
        limits.maxTotalBytes = 512 * 1024;
        limits.maxEntries = 8;
        QString error;
        QVERIFY(!OrvelUnzipThread::extractArchive(zip, target(), &error, {}, limits));
        QVERIFY2(error.startsWith(reason), qPrintable(error));
        QCOMPARE(written(), QStringList());
        // Within the limits the same archive is fine (the liar aside).
        if (!reason.isEmpty()) {
            QVERIFY2(OrvelUnzipThread::extractArchive(zip, target(), &error), qPrintable(error));
            QVERIFY(!written().isEmpty());
        }
    }

    // A zip bomb in small: 64 MiB of one byte packed into some 64 kB. The worker's own limits refuse
    // it before a byte is written.
    void refusesArchivePackedBeyondReason()
    {
        const QString zip = m_root + "/bomb.zip";
        QVERIFY(makeZip(zip, {{"readme.txt", "hello"}, {"zeros.bin", QByteArray(64 << 20, '\0')}}));
        QVERIFY(QFileInfo(zip).size() < 1 << 20);
        QVERIFY(!unzip(zip, target()));
        QCOMPARE(written(), QStringList());

        // Plain text of a few kB packs as tightly and is fine.
        QVERIFY(makeZip(zip, {{"blanks.txt", QByteArray(200 * 1024, ' ')}}));
        QVERIFY(unzip(zip, target()));
    }

    // The unpacked archive must fit on the disk with room to spare.
    void refusesArchiveBeyondFreeSpace()
    {
        const QString zip = m_root + "/fits.zip";
        QVERIFY(makeZip(zip, {{"a.txt", QByteArray(4096, 'a')}}));
        OrvelUnzipThread::Limits limits;
        QString error;
        // The reserve alone fits, the archive's 4 kB on top of it do not. Other programs (the
        // other tests, in a parallel run) change the free space meanwhile: a try counts only when
        // the disk held still around it.
        bool counted = false;
        for (int attempt = 0; attempt < 50 && !counted; ++attempt) {
            const qint64 free = QStorageInfo(m_root).bytesAvailable();
            QVERIFY(free > 8192);
            limits.reserveBytes = free - 2048;
            const bool extracted = OrvelUnzipThread::extractArchive(zip, target(), &error, {}, limits);
            if (extracted)
                QDir(target()).removeRecursively();
            if (qAbs(QStorageInfo(m_root).bytesAvailable() - free) >= 2048)
                continue;
            counted = true;
            QVERIFY(!extracted);
            QVERIFY2(error.startsWith("not enough free space"), qPrintable(error));
        }
        QVERIFY2(counted, "the free space never held still");
        QCOMPARE(written(), QStringList());
        limits.reserveBytes = 0;
        QVERIFY2(OrvelUnzipThread::extractArchive(zip, target(), &error, {}, limits), qPrintable(error));
    }

    void reportsDamagedArchive_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("missing") << "missing";
        QTest::newRow("not a zip") << "garbage";
        QTest::newRow("truncated") << "truncated";
        QTest::newRow("corrupt data") << "corrupt";
    }

    void reportsDamagedArchive()
    {
        QFETCH(QString, kind);
        const QString zip = m_root + "/broken.zip";
        if (kind != "missing") {
            QByteArray payload(200000, Qt::Uninitialized);
            QRandomGenerator gen(7);
            for (int i = 0; i < payload.size(); ++i)
                payload[i] = char('a' + gen.bounded(4));
            QVERIFY(makeZip(zip, {{"a.txt", "first"}, {"b.bin", payload}}));
            QFile f(zip);
            QVERIFY(f.open(QIODevice::ReadWrite));
            QByteArray bytes = f.readAll();
            if (kind == "garbage")
                bytes = QByteArray(4096, 'g');
            else if (kind == "truncated")
                bytes.truncate(bytes.size() / 2);
            else
                for (int i = 0; i < 64; ++i)
                    bytes[bytes.size() / 2 + i] = char(bytes[bytes.size() / 2 + i] ^ 0x5a);
            f.resize(0);
            f.write(bytes);
        }
        QVERIFY(!unzip(zip, target()));
        QCOMPARE(written(), QStringList());
    }

    void mergesIntoExistingTarget()
    {
        QVERIFY(QDir().mkpath(target() + "/old"));
        QFile keep(target() + "/keep.txt");
        QVERIFY(keep.open(QIODevice::WriteOnly));
        keep.write("kept");
        keep.close();
        QFile stale(target() + "/a.txt");
        QVERIFY(stale.open(QIODevice::WriteOnly));
        stale.write("stale");
        stale.close();
        // A link in the target under an entry's name is replaced, not written through.
        QVERIFY(QDir().mkpath(m_root + "/elsewhere"));
        QVERIFY(QFile::link(m_root + "/elsewhere", target() + "/sub"));

        const QString zip = m_root + "/update.zip";
        QVERIFY(makeZip(zip, {{"a.txt", "fresh"}, {"sub/b.txt", "b"}}));
        QVERIFY(unzip(zip, target()));
        QCOMPARE(read(target() + "/a.txt"), QByteArray("fresh"));
        QCOMPARE(read(target() + "/keep.txt"), QByteArray("kept"));
        QCOMPARE(read(target() + "/sub/b.txt"), QByteArray("b"));
        QVERIFY(!QFileInfo(target() + "/sub").isSymLink());
        QCOMPARE(QDir(m_root + "/elsewhere").entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
    }

    // A second start while the first runs changes nothing: same target, one result.
    void startWhileRunningIsIgnored()
    {
        QByteArray big(8 * 1024 * 1024, Qt::Uninitialized);
        QRandomGenerator gen(3);
        for (int i = 0; i < big.size(); i += 4)
            *reinterpret_cast<quint32 *>(big.data() + i) = gen.generate();
        const QString zip = m_root + "/big.zip";
        QVERIFY(makeZip(zip, {{"one.bin", big}, {"two.bin", big}}));

        OrvelUnzipThread thread(zip);
        QSignalSpy spy(&thread, &OrvelUnzipThread::sigUnzipFinished);
        thread.startUnzip(target());
        thread.startUnzip(m_root + "/other");
        QVERIFY(spy.wait(60000));
        QTRY_VERIFY(thread.isFinished());
        QCOMPARE(spy.count(), 1);
        QVERIFY(spy.first().first().toBool());
        QCOMPARE(QFileInfo(target() + "/two.bin").size(), qint64(big.size()));
        QVERIFY(!QFileInfo::exists(m_root + "/other"));
        QCOMPARE(thread.getZipPath(), zip);
    }
};

QTEST_GUILESS_MAIN(tst_unzipthread)
#include "tst_unzipthread.moc"
