// The chat line list: what data() hands out, which line a finished download lands on, and the
// change signals the panel listens to.
#include "model/OrvelLiveChatModel.h"

#include <QSignalSpy>
#include <QtTest>

namespace {
// Exercises the chat line model on its own, with no view attached: rows go in through appendLine,
// are read back through data(), and QSignalSpy objects count dataChanged and modelReset. Each test
// slot that needs a model builds its own, so no rows or signals carry over between tests. The
// probe type makes the protected createIndex public, which lets a test hand data() a row that
// index() would refuse.
struct ProbeModel : OrvelLiveChatModel
{
    using OrvelLiveChatModel::createIndex;
};
}

class TestChatModel : public QObject
{
    Q_OBJECT

    static OrvelChatInfo line(const QString &content, int type = OrvelChatInfo::Image)
    {
        // The type defaults to Image, so a text line must ask for Text. filePath is not set here,
        // and the download test relies on it starting out empty.
        OrvelChatInfo info;
        info.nickname = QStringLiteral("Ann");
        info.chatContent = content;
        info.chatType = type;
        return info;
    }

private slots:
    void dataGivesACopyOnlyForUserRoleInRange_data()
    {
        // The model under test holds two rows, so row 1 is the last good one and row 2 is the
        // count. Row -1 is turned into a default QModelIndex.
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("role");
        QTest::addColumn<bool>("valid");
        QTest::newRow("first, user role") << 0 << int(Qt::UserRole) << true;
        QTest::newRow("last, user role") << 1 << int(Qt::UserRole) << true;
        QTest::newRow("display role") << 0 << int(Qt::DisplayRole) << false;
        QTest::newRow("row equal to count") << 2 << int(Qt::UserRole) << false;
        QTest::newRow("invalid index") << -1 << int(Qt::UserRole) << false;
    }
    void dataGivesACopyOnlyForUserRoleInRange()
    {
        QFETCH(int, row);
        QFETCH(int, role);
        QFETCH(bool, valid);
        ProbeModel model;
        model.appendLine(line(QStringLiteral("a"), OrvelChatInfo::Text));
        model.appendLine(line(QStringLiteral("b"), OrvelChatInfo::Text));
        QCOMPARE(model.rowCount(), 2);
        // index() refuses rows out of range, so build the index for the count by hand.
        const QModelIndex idx = row < 0 ? QModelIndex() : model.createIndex(row, 0);
        const QVariant v = model.data(idx, role);
        QCOMPARE(v.isValid(), valid);
        if (valid) {
            // An unregistered name has type id 0, so this also proves the type was registered by
            // name before data() wrapped the line.
            QCOMPARE(v.userType(), QMetaType::type("OrvelChatInfo"));
            QCOMPARE(v.value<OrvelChatInfo>().chatContent, QString(row == 0 ? "a" : "b"));
        }
        // Flags do not depend on the index: the same pair is expected for the out-of-range and the
        // invalid one.
        QCOMPARE(model.flags(idx), Qt::ItemIsSelectable | Qt::ItemIsEditable);
    }

    void updateImagePathFillsTheFirstMatchOnly()
    {
        OrvelLiveChatModel model;
        model.appendLine(line(QStringLiteral("http://h/x.png"), OrvelChatInfo::Text));
        model.appendLine(line(QStringLiteral("http://h/y.png")));
        model.appendLine(line(QStringLiteral("http://h/x.png")));
        model.appendLine(line(QStringLiteral("http://h/x.png")));
        // The text line above also holds the address; the first entry holding it is the one.
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);

        model.updateImagePath(QStringLiteral("http://h/x.png"), QStringLiteral("/tmp/x1"));
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.at(0).at(0).toModelIndex().row(), 0);
        QCOMPARE(changed.at(0).at(1).toModelIndex().row(), 0);
        QCOMPARE(model.data(model.index(0), Qt::UserRole).value<OrvelChatInfo>().filePath, QString("/tmp/x1"));
        QVERIFY(model.data(model.index(2), Qt::UserRole).value<OrvelChatInfo>().filePath.isEmpty());
        QVERIFY(model.data(model.index(3), Qt::UserRole).value<OrvelChatInfo>().filePath.isEmpty());

        // Same file name, other host: the count stays at 1, so the whole address must match and a
        // miss emits nothing.
        model.updateImagePath(QStringLiteral("http://other/x.png"), QStringLiteral("/tmp/x2"));
        QCOMPARE(changed.count(), 1);
    }

    void refreshAllSpansEveryRowAndDisponseEmpties()
    {
        OrvelLiveChatModel model;
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
        // With no rows there is no range to report and nothing to reset, so both calls must stay
        // silent.
        model.refreshAll();
        model.disponse();
        QCOMPARE(changed.count(), 0);
        QCOMPARE(reset.count(), 0);

        for (const char *u : {"a", "b", "c"})
            model.appendLine(line(QString::fromLatin1(u)));
        model.refreshAll();
        // Three rows give one signal covering rows 0 to 2, not one signal per row.
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.at(0).at(0).toModelIndex().row(), 0);
        QCOMPARE(changed.at(0).at(1).toModelIndex().row(), 2);

        model.disponse();
        QCOMPARE(reset.count(), 1);
        QCOMPARE(model.rowCount(), 0);
    }

    void metaTypeIsRegisteredOnce()
    {
        const int id = OrvelChatInfo::metaTypeId();
        QCOMPARE(OrvelChatInfo::metaTypeId(), id);
        QCOMPARE(QMetaType::type("OrvelChatInfo"), id);
    }
};

QTEST_GUILESS_MAIN(TestChatModel)
#include "tst_chatmodel.moc"
