// Drawing in class with the real program under Xvfb: student01 runs bin/tarvo, tarvo-peer is the
// teacher, who turns the class to its PDF. The student draws with the tools of the bottom bar (a
// curve, a text, undo and clear) and the teacher reads exactly what arrives; the teacher's line,
// text and teaching mask show on the student's page; the teacher's drawing permission drops the
// student's tool. Where the board and the buttons lie comes from the program's own log lines.
// The slots run in order and each goes on from where the one before it left the program.
#include "BrokerFixture.h"
#include "DeployStandIn.h"
#include "PeerProcess.h"
#include "RealProgram.h"
#include "StandInService.h"
#include "TestSupport.h"
#include "XdoTool.h"

#include <QGuiApplication>
#include <QJsonArray>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QtTest>

#include <memory>

namespace {
const QString kClass = QStringLiteral("5000501");
const QString kProgram = QStringLiteral("30001");

using XdoTool::clickAt;
using XdoTool::firstJoinButton;
using XdoTool::newWindow;
using XdoTool::visibleWindows;

QImage grab(const QRect &area)
{
    return QGuiApplication::primaryScreen()->grabWindow(0, area.x(), area.y(), area.width(), area.height()).toImage();
}

// The stored form of a board pixel, as the board keeps and sends it.
QPoint stored(const QPoint &pixel, const QSize &board)
{
    return QPoint(int(double(pixel.x()) / board.width() * 10000), int(double(pixel.y()) / board.height() * 10000));
}

// A point code of the messages: y in the high 16 bits, x in the low 16 bits.
QPoint unpack(const QJsonValue &code)
{
    const quint32 v = quint32(code.toDouble());
    return QPoint(int(v & 0xffff), int(v >> 16));
}

// The colour code of the messages: alpha, blue, green, red from the high byte down.
quint32 colourCode(const QColor &c)
{
    return quint32(c.alpha()) << 24 | quint32(c.blue()) << 16 | quint32(c.green()) << 8 | quint32(c.red());
}

// The points of one message 300, read from its detail text.
QVector<QPoint> linePoints(const QJsonObject &message, QJsonObject *element = nullptr)
{
    const QJsonObject detail =
        QJsonDocument::fromJson(message.value("data").toObject().value("objectdetail").toString().toUtf8()).object();
    const QJsonObject e = detail.value("element").toObject();
    if (element)
        *element = e;
    QVector<QPoint> points;
    for (const QJsonValue &v : e.value("ptArray").toArray())
        points << unpack(v);
    return points;
}

// Pixels that differ clearly from the same pixel of a picture taken before.
int changedPixels(const QImage &before, const QImage &after, const QRect &area)
{
    int count = 0;
    const QRect r = area.intersected(before.rect()).intersected(after.rect());
    for (int y = r.top(); y <= r.bottom(); ++y) {
        for (int x = r.left(); x <= r.right(); ++x) {
            const QColor a = before.pixelColor(x, y);
            const QColor b = after.pixelColor(x, y);
            if (qAbs(a.red() - b.red()) + qAbs(a.green() - b.green()) + qAbs(a.blue() - b.blue()) > 90)
                ++count;
        }
    }
    return count;
}

double brightness(const QImage &image, const QRect &area)
{
    double sum = 0;
    int n = 0;
    const QRect r = area.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y) {
        for (int x = r.left(); x <= r.right(); ++x) {
            sum += qGray(image.pixel(x, y));
            ++n;
        }
    }
    return n ? sum / n : 0;
}
} // namespace

class tst_drawing_e2e : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();
    void curveFromThePenButton();
    void textUndoAndClear();
    void teachersLineAndTextAtTheirPlaces();
    void drawingPermissionDropsTheTool();
    void teachersMaskDarkensAroundItsWindow();

private:
    QString readLog();
    // The last screen rectangle the program logged for its drawing board, after the pointer has
    // been over it (the board logs a new place when it sees the pointer).
    QRect board();
    // The last screen rectangle the program logged for a button of the bottom bar.
    QRect button(const QString &name);
    // The message of that uuid reached the program (the hub logs every message it receives).
    bool programReceived(const QString &uuid);
    QString sendFromTeacher(const QJsonObject &line);
    QVector<QJsonObject> ownLines(int type, int from = 0) const;
    // Presses at the first point of the board, moves through the others and releases at the last.
    void drag(const QRect &board, const QVector<QPoint> &path);
    void click(const QPoint &global);
    // The board as the screen shows it with the pointer off it.
    QImage pageWithoutPointer(const QRect &board);

    StandInService standin;
    BrokerFixture broker;
    QString deployPath;
    QProcess program;
    QString programLog;
    QString classWindow;
    std::unique_ptr<PeerProcess> teacher;
    bool failed = false;
};

QString tst_drawing_e2e::readLog()
{
    programLog += QString::fromUtf8(program.readAllStandardError());
    return programLog;
}

QRect tst_drawing_e2e::board()
{
    const QRegularExpression line(QStringLiteral("drawing board on screen: (-?\\d+),(-?\\d+) (\\d+)x(\\d+)"));
    auto last = [&] {
        QRect rect;
        auto it = line.globalMatch(readLog());
        while (it.hasNext()) {
            const QRegularExpressionMatch m = it.next();
            const QRect r(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt(), m.captured(4).toInt());
            if (r.width() > 100 && r.height() > 100) // the page's board, not a board still without its page
                rect = r;
        }
        return rect;
    };
    const QRect seen = last();
    if (seen.isNull())
        return seen;
    // Coming over the board, it tells where it lies now (from off it: a pointer resting on a board
    // that moved under it brings no word).
    XdoTool::run({"mousemove", QString::number(qMax(0, seen.left() - 40)), QString::number(qMax(0, seen.top() - 40))});
    QTest::qWait(100);
    XdoTool::run({"mousemove", QString::number(seen.center().x()), QString::number(seen.center().y())});
    QTest::qWait(300);
    return last();
}

QRect tst_drawing_e2e::button(const QString &name)
{
    const QRegularExpression line(name + QStringLiteral(" (-?\\d+),(-?\\d+) (\\d+)x(\\d+)"));
    QRect rect;
    auto it = line.globalMatch(readLog());
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        rect = QRect(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt(), m.captured(4).toInt());
    }
    return rect;
}

bool tst_drawing_e2e::programReceived(const QString &uuid)
{
    return !uuid.isEmpty() && readLog().contains(uuid);
}

QString tst_drawing_e2e::sendFromTeacher(const QJsonObject &line)
{
    const int sent = teacher->events("sent").size();
    teacher->send(line);
    if (!teacher->waitFor("sent", sent + 1))
        return QString();
    return teacher->events("sent").at(sent).value("uuid").toString();
}

QVector<QJsonObject> tst_drawing_e2e::ownLines(int type, int from) const
{
    QVector<QJsonObject> out;
    const QList<QJsonObject> all = teacher->messages(type);
    for (int i = from; i < all.size(); ++i) {
        if (all.at(i).value("sender").toObject().value("userId").toString() == kProgram)
            out << all.at(i);
    }
    return out;
}

void tst_drawing_e2e::click(const QPoint &global)
{
    QVERIFY(XdoTool::run({"mousemove", QString::number(global.x()), QString::number(global.y()), "click", "1"}));
    QTest::qWait(200);
}

QImage tst_drawing_e2e::pageWithoutPointer(const QRect &board)
{
    XdoTool::run({"mousemove", QString::number(board.right() + 40), QString::number(board.top() + 10)});
    QTest::qWait(500);
    return grab(board);
}

void tst_drawing_e2e::drag(const QRect &board, const QVector<QPoint> &path)
{
    auto moveTo = [&](const QPoint &local) {
        const QPoint g = board.topLeft() + local;
        QVERIFY(XdoTool::run({"mousemove", QString::number(g.x()), QString::number(g.y())}));
        QTest::qWait(40); // one pointer event at a time, as a hand moves
    };
    moveTo(path.first());
    QVERIFY(XdoTool::run({"mousedown", "1"}));
    QTest::qWait(40);
    for (int i = 1; i < path.size(); ++i)
        moveTo(path.at(i));
    QVERIFY(XdoTool::run({"mouseup", "1"}));
    QTest::qWait(100);
}

void tst_drawing_e2e::initTestCase()
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        QSKIP("needs an X server (runs under xvfb-run)");
    QVERIFY2(!QStandardPaths::findExecutable("xdotool").isEmpty(), "xdotool is missing (scripts/install-deps.sh)");
    QVERIFY2(standin.start(), qPrintable(standin.errorString()));
    QVERIFY(standin.setClassesBeganAgo(120));
    QVERIFY(standin.setAnswerData(QStringLiteral("/Public/orvelNotice"), QJsonArray()));
    QVERIFY2(DeployStandIn::startBroker(standin, broker), qPrintable(broker.errorString()));
    deployPath = broker.deployConfigPath();

    // The program's log comes on its standard error: the board's and the buttons' places are read there.
    program.setProcessEnvironment(RealProgram::environment(deployPath));
    program.setProcessChannelMode(QProcess::SeparateChannels);
    program.setStandardOutputFile(QProcess::nullDevice());
    program.start(TestSupport::binaryDir() + "/bin/tarvo", QStringList());
    QVERIFY2(program.waitForStarted(10000), qPrintable(program.errorString()));

    const qint64 pid = program.processId();
    QString login;
    QTRY_VERIFY_WITH_TIMEOUT(!(login = visibleWindows(pid).value(0)).isEmpty(), 20000);
    QVERIFY(XdoTool::typeSignIn(login, StandInService::student().username, StandInService::student().password));
    QTRY_VERIFY_WITH_TIMEOUT(!visibleWindows(pid).isEmpty() && !visibleWindows(pid).contains(login), 20000);
    const QString home = visibleWindows(pid).first();

    const StandInService::Account t = StandInService::teacher();
    teacher = std::make_unique<PeerProcess>();
    QVERIFY(teacher->start(deployPath, t.username, t.password, "teacher", kClass));
    QVERIFY2(teacher->waitFor("ready"), qPrintable(teacher->stderrText()));
    QPoint join;
    QTRY_VERIFY_WITH_TIMEOUT(!(join = firstJoinButton(home)).isNull(), 20000);
    QVERIFY(clickAt(home, join));
    QTRY_VERIFY_WITH_TIMEOUT(!(classWindow = newWindow(pid, {home})).isEmpty(), 20000);
    QVERIFY2(teacher->waitForMessage(103), qPrintable(teacher->stderrText()));

    // The class's animated lesson comes up first; the teacher switches the class to its PDF.
    QTRY_VERIFY_WITH_TIMEOUT(readLog().contains(QStringLiteral("TesselLoadJson")), 60000);
    const QString pdf = sendFromTeacher({{"type", 685}, {"data", QJsonObject{{"type", 0}}}, {"receiver", ""}});
    QTRY_VERIFY_WITH_TIMEOUT(programReceived(pdf), 20000);

    // The page is on screen once the board lies over it (downloading shows a grey area).
    QRect b;
    QTRY_VERIFY_WITH_TIMEOUT(!(b = board()).isNull(), 30000);
    const QRgb downloading = qRgb(90, 90, 90);
    QTRY_VERIFY_WITH_TIMEOUT(grab(board()).pixel(b.width() / 2, b.height() / 3) != downloading, 30000);
    QVERIFY(!button("btnPen").isNull());
}

void tst_drawing_e2e::cleanupTestCase()
{
    if (teacher)
        teacher->finish();
    RealProgram::stop(program);
    readLog();
    if (failed || qEnvironmentVariableIsSet("TARVO_E2E_LOG"))
        qWarning().noquote() << "program log:\n" << programLog.right(20000);
}

void tst_drawing_e2e::cleanup()
{
    failed = failed || QTest::currentTestFailed();
}

void tst_drawing_e2e::curveFromThePenButton()
{
    const QRect b = board();
    QVERIFY(!b.isNull());
    click(button("btnPen").center());

    // A short curve: the press, fourteen steps, and the release where the last step ended.
    QVector<QPoint> path{QPoint(b.width() / 4, b.height() * 2 / 5)};
    for (int i = 1; i <= 14; ++i)
        path << path.first() + QPoint(9 * i, 4 * i);
    drag(b, path);

    const QPoint release = stored(path.last(), b.size());
    QVector<QPoint> received;
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            received.clear();
            for (const QJsonObject &m : ownLines(300))
                received << linePoints(m);
            return !received.isEmpty() && received.last() == release;
        }(),
        20000);

    // Every point is the stored form of a pixel the pointer went through, in the order it went:
    // the press first and the release last. (Pointer steps the X server merged may be missing.)
    QVector<QPoint> dragged;
    for (const QPoint &p : path)
        dragged << stored(p, b.size());
    QCOMPARE(received.first(), dragged.first());
    int at = 0;
    for (const QPoint &p : received) {
        const int found = dragged.indexOf(p, at);
        QVERIFY2(found >= 0, qPrintable(QStringLiteral("point %1,%2 not dragged in this order").arg(p.x()).arg(p.y())));
        at = found;
    }
    QVERIFY(received.size() >= 3);

    QJsonObject element;
    const QJsonObject first = ownLines(300).first();
    linePoints(first, &element);
    QCOMPARE(first.value("data").toObject().value("atPage").toInt(), 1);
    QCOMPARE(element.value("page").toInt(), 1);
    QCOMPARE(element.value("type").toInt(), 1);
    QCOMPARE(element.value("isfill").toInt(), 0);
    QCOMPARE(element.value("size").toInt(), 3);
    // A student draws in blue.
    QCOMPARE(quint32(element.value("color").toDouble()), colourCode(QColor(0x1e, 0x65, 0xf2)));
}

void tst_drawing_e2e::textUndoAndClear()
{
    const QRect b = board();
    click(button("btnText").center());
    const QPoint at(b.width() * 11 / 20, b.height() * 3 / 5);
    click(b.topLeft() + at);
    QVERIFY(XdoTool::run({"type", "--delay", "30", "Hi class"}));
    QTest::qWait(300);
    // Leaving the text tool commits the box.
    click(button("btnText").center());

    QTRY_VERIFY_WITH_TIMEOUT(!ownLines(304).isEmpty(), 20000);
    const QJsonObject text = ownLines(304).first().value("data").toObject();
    QCOMPARE(text.value("text").toString(), QStringLiteral("Hi class"));
    QCOMPARE(text.value("page").toInt(), 1);
    QCOMPARE(text.value("fontName").toString(), QString());
    // The text tool starts at 20 px, stored against the board's height.
    QCOMPARE(text.value("fontSize").toInt(), int(20 / double(b.height()) * 10000));
    const QJsonArray rect = text.value("rect").toArray();
    QCOMPARE(rect.size(), 2);
    // The box opens at the press, at least 200 x 40 and inside the board; its editor sits 10 px in.
    const QPoint box(b.width() - qMax(b.width() - at.x(), 200), b.height() - qMax(b.height() - at.y(), 40));
    QCOMPARE(unpack(rect.at(0)), stored(box + QPoint(10, 10), b.size()));

    click(button("btnCancel").center());
    QTRY_VERIFY_WITH_TIMEOUT(!ownLines(305).isEmpty(), 20000);
    QCOMPARE(ownLines(305).first().value("data").toObject().value("page").toInt(), 0);

    click(button("btnClear").center());
    QTRY_VERIFY_WITH_TIMEOUT(!ownLines(303).isEmpty(), 20000);
    const QJsonObject clear = ownLines(303).first().value("data").toObject();
    QCOMPARE(clear.value("toPage").toInt(), 1);
    QCOMPARE(clear.value("rect").toArray().size(), 0);
}

void tst_drawing_e2e::teachersLineAndTextAtTheirPlaces()
{
    const QRect b = board();
    const QImage before = pageWithoutPointer(b);
    const QString line = sendFromTeacher(
        {{"shape", QJsonObject{{"type", 2}, {"points", QJsonArray{QJsonArray{1000, 1000}, QJsonArray{9000, 9000}}},
                               {"color", "#ff00ff"}, {"size", 6}, {"page", 0}}}});
    const QString text = sendFromTeacher(
        {{"shape", QJsonObject{{"type", 100}, {"points", QJsonArray{QJsonArray{6000, 1500}, QJsonArray{9500, 3000}}},
                               {"color", "#ff00ff"}, {"size", 700}, {"text", "HHHH"}, {"page", 0}}}});
    QTRY_VERIFY_WITH_TIMEOUT(programReceived(line) && programReceived(text), 20000);

    const auto near = [&](double fx, double fy, int r) {
        return QRect(int(b.width() * fx) - r, int(b.height() * fy) - r, 2 * r + 1, 2 * r + 1);
    };
    // The line runs from a tenth to nine tenths of the board on both axes, whatever its size.
    QTRY_VERIFY_WITH_TIMEOUT(changedPixels(before, grab(b), near(0.5, 0.5, 4)) > 6, 10000);
    const QImage after = grab(b);
    QVERIFY(changedPixels(before, after, near(0.2, 0.2, 4)) > 6);
    QVERIFY(changedPixels(before, after, near(0.8, 0.8, 4)) > 6);
    QCOMPARE(changedPixels(before, after, near(0.15, 0.5, 6)), 0);
    // The text fills its box from its top left: letters 7 % of the board high.
    const QRect textBox(int(b.width() * 0.6), int(b.height() * 0.15), int(b.width() * 0.35), int(b.height() * 0.07));
    QVERIFY(changedPixels(before, after, textBox) > 20);
    const QRect belowText(textBox.x(), int(b.height() * 0.24), textBox.width(), int(b.height() * 0.08));
    QCOMPARE(changedPixels(before, after, belowText), 0);
}

void tst_drawing_e2e::drawingPermissionDropsTheTool()
{
    const QRect b = board();
    click(button("btnPen").center());
    const QString off = sendFromTeacher(
        {{"type", 402}, {"data", QJsonObject{{"classid", kClass}, {"uid", kProgram}, {"type", 1}, {"enabled", 0}}}, {"receiver", ""}});
    QTRY_VERIFY_WITH_TIMEOUT(programReceived(off), 20000);
    const int sent = teacher->messages(300).size();

    // Without a tool a drag draws nothing.
    const QPoint start(b.width() / 5, b.height() * 7 / 10);
    drag(b, {start, start + QPoint(30, 5), start + QPoint(60, 10), start + QPoint(60, 10)});

    // Drawing allowed again; the pen picked once more draws a second curve. Only that one arrives.
    const QString on = sendFromTeacher(
        {{"type", 402}, {"data", QJsonObject{{"classid", kClass}, {"uid", kProgram}, {"type", 1}, {"enabled", 1}}}, {"receiver", ""}});
    QTRY_VERIFY_WITH_TIMEOUT(programReceived(on), 20000);
    click(button("btnPen").center());
    const QPoint second(b.width() / 5, b.height() / 5);
    drag(b, {second, second + QPoint(20, 20), second + QPoint(40, 30), second + QPoint(40, 30)});
    QTRY_VERIFY_WITH_TIMEOUT(!ownLines(300, sent).isEmpty(), 20000);
    const QVector<QJsonObject> after = ownLines(300, sent);
    QCOMPARE(linePoints(after.first()).first(), stored(second, b.size()));
    for (const QJsonObject &m : after) {
        for (const QPoint &p : linePoints(m))
            QVERIFY(p.y() < stored(start, b.size()).y());
    }
}

void tst_drawing_e2e::teachersMaskDarkensAroundItsWindow()
{
    const QRect b = board();
    const QImage before = pageWithoutPointer(b);
    const QString mask = sendFromTeacher(
        {{"type", 502},
         {"data", QJsonObject{{"x", 0.3}, {"y", 0.3}, {"width", 0.25}, {"height", 0.25}, {"isEndPoint", true}, {"isOn", true}}},
         {"receiver", ""}});
    QTRY_VERIFY_WITH_TIMEOUT(programReceived(mask), 20000);

    // Outside the window the page goes dark; at the window's centre it shows as it was.
    const QRect corner(int(b.width() * 0.03), int(b.height() * 0.03), b.width() / 10, b.height() / 10);
    const QRect centre(int(b.width() * 0.41), int(b.height() * 0.41), b.width() / 30 + 1, b.height() / 30 + 1);
    const double cornerBefore = brightness(before, corner);
    QVERIFY(cornerBefore > 60);
    QTRY_VERIFY_WITH_TIMEOUT(brightness(grab(b), corner) < cornerBefore * 0.4, 10000);
    const QImage masked = grab(b);
    QVERIFY2(qAbs(brightness(masked, centre) - brightness(before, centre)) < 30,
             qPrintable(QStringLiteral("%1 -> %2").arg(brightness(before, centre)).arg(brightness(masked, centre))));
    // The orange-red ring around the window, at its left edge.
    const QRect ring(int(b.width() * 0.3) - 6, int(b.height() * 0.425) - 6, 12, 12);
    int ringPixels = 0;
    for (int y = ring.top(); y <= ring.bottom(); ++y) {
        for (int x = ring.left(); x <= ring.right(); ++x) {
            const QColor c = masked.pixelColor(x, y);
            if (qAbs(c.red() - 240) < 40 && qAbs(c.green() - 100) < 40 && qAbs(c.blue() - 80) < 40)
                ++ringPixels;
        }
    }
    QVERIFY2(ringPixels > 5, qPrintable(QString::number(ringPixels)));

    const QString offMask = sendFromTeacher(
        {{"type", 502},
         {"data", QJsonObject{{"x", 0.3}, {"y", 0.3}, {"width", 0.25}, {"height", 0.25}, {"isEndPoint", true}, {"isOn", false}}},
         {"receiver", ""}});
    QTRY_VERIFY_WITH_TIMEOUT(programReceived(offMask), 20000);
    QTRY_VERIFY_WITH_TIMEOUT(brightness(grab(b), corner) > cornerBefore * 0.8, 10000);
}

QTEST_MAIN(tst_drawing_e2e)
#include "tst_drawing_e2e.moc"
