/*
 * Drives an event dispatcher through its one shared instance: handlers are registered under an
 * event name, a payload wrapped in NxAny is dispatched to that name, and what the handlers
 * recorded is compared. Handlers write into local variables of the test method by reference or
 * pointer, so a method has to take its handlers off again before those locals go away. Since the
 * instance is shared by the test methods, each method uses event names of its own and handler
 * counts can be compared with exact numbers.
 */
#include "NxEventDispatcher.h"

#include <QtTest>

namespace {

// Points to a log it does not own, so several probes can append to one list and the order of the
// entries shows the order of the calls. The log has to outlive the registration. The tag tells the
// objects apart, as in "a:TWO" and "b:TWO".
struct Probe
{
    QStringList *log = nullptr;
    QString tag;

    void onEvent(const QString &event, const NxAny &) { log->append(tag + ":" + event); }
    // Same signature as onEvent, so that handleId can be compared for two functions of one object.
    // It is not registered for an event here.
    void onOther(const QString &event, const NxAny &) { log->append(tag + "/other:" + event); }
};

struct Recorder
{
    // A QVariant, so that one recorder can hold text, a bool and an int in turn.
    QVariant last;
    int calls = 0;
    // T has to be named by the caller, as in read<int>(d): it is the type asked of nxAnyValue and
    // cannot be deduced from the NxAny argument.
    template <typename T>
    void read(const NxAny &data)
    {
        ++calls;
        last = QVariant::fromValue(nxAnyValue<T>(data));
    }
};

// A type of the test's own, which shows that a payload is not limited to types that Qt or the
// language provides.
struct Payload
{
    int a = 0;
    QString b;
};

} // namespace

class tst_eventdispatcher : public QObject
{
    Q_OBJECT
private:
    NxEventDispatcher &bus() { return NxEventDispatcher::instance(); }

private slots:
    void payloadTypes();
    void twoObjectsOfOneClassAreTwoHandlers();
    void oneFunctionOnSeveralEvents();
    void emptyAndWrongPayloadDoNotEscape();
    void handlersChangingTheListDuringDispatch();
    void nestedDispatch();
    void eventWithoutHandlers();
    void anyCopiesOwnTheirContent();
    void namesAsCharactersAndAsTextAreOneEvent();
};

// Sends one type after another through the same event. The handler is removed after each step, so
// a later payload does not reach a reader that expects an earlier type.
void tst_eventdispatcher::payloadTypes()
{
    Recorder rec;
    const QString ev = QStringLiteral("PAYLOAD");

    NxEventHandle h{QStringLiteral("str"), [&](const QString &, const NxAny &d) { rec.read<QString>(d); }};
    bus().registEventHandle(ev, h);
    bus().dispatchEvt(ev, makeNxAny(QStringLiteral("orvel_login")));
    QCOMPARE(rec.last.toString(), QStringLiteral("orvel_login"));
    bus().removeEventHandle(ev, h);

    // Reusing h replaces both its id and its function, so the old handler has to be removed before
    // this line; afterwards h no longer describes it.
    h = {QStringLiteral("bool"), [&](const QString &, const NxAny &d) { rec.read<bool>(d); }};
    bus().registEventHandle(ev, h);
    bus().dispatchEvt(ev, makeNxAny(false));
    // last still held the text of the step before, so a match with false shows that this handler
    // ran and read the new payload.
    QCOMPARE(rec.last, QVariant(false));
    bus().removeEventHandle(ev, h);

    h = {QStringLiteral("int"), [&](const QString &, const NxAny &d) { rec.read<int>(d); }};
    bus().registEventHandle(ev, h);
    bus().dispatchEvt(ev, makeNxAny(6));
    QCOMPARE(rec.last, QVariant(6));
    bus().removeEventHandle(ev, h);

    Payload seen;
    h = {QStringLiteral("rec"), [&](const QString &, const NxAny &d) { seen = nxAnyValue<Payload>(d); }};
    bus().registEventHandle(ev, h);
    bus().dispatchEvt(ev, makeNxAny(Payload{7, QStringLiteral("md5")}));
    QCOMPARE(seen.a, 7);
    QCOMPARE(seen.b, QStringLiteral("md5"));
    bus().removeEventHandle(ev, h);

    QWidget parentWindow;
    QWidget *got = nullptr;
    h = {QStringLiteral("ptr"), [&](const QString &, const NxAny &d) { got = nxAnyValue<QWidget *>(d); }};
    bus().registEventHandle(ev, h);
    // The payload type is QWidget *, exactly what the handler asks for, and the same address has
    // to come out at the other end.
    bus().dispatchEvt(ev, makeNxAny(&parentWindow));
    QCOMPARE(got, &parentWindow);
    bus().removeEventHandle(ev, h);

    // No data: the payload holds std::nullptr_t and a handler that ignores it runs without a throw.
    int plain = 0;
    // A failing QVERIFY leaves only the lambda, before plain is counted, so the comparison with 1
    // below fails as well.
    h = {QStringLiteral("none"), [&](const QString &, const NxAny &d) { QVERIFY(d.content); ++plain; }};
    bus().registEventHandle(ev, h);
    bus().dispatchEvt(ev, makeNxAny(std::nullptr_t()));
    QCOMPARE(plain, 1);
    bus().removeEventHandle(ev, h);
    QCOMPARE(bus().handleCount(ev), 0);
}

// A handler is identified by its object and its member function together. Either one alone would
// merge handlers that have to stay apart, which the two handleId checks cover from both sides.
void tst_eventdispatcher::twoObjectsOfOneClassAreTwoHandlers()
{
    QStringList log;
    Probe a{&log, QStringLiteral("a")};
    Probe b{&log, QStringLiteral("b")};
    const QString ev = QStringLiteral("TWO");
    bus().registEventHandle(ev, &Probe::onEvent, &a);
    bus().registEventHandle(ev, &Probe::onEvent, &b);
    QCOMPARE(bus().handleCount(ev), 2);
    QVERIFY(NxEventDispatcher::handleId(&Probe::onEvent, &a) != NxEventDispatcher::handleId(&Probe::onEvent, &b));
    QVERIFY(NxEventDispatcher::handleId(&Probe::onEvent, &a) != NxEventDispatcher::handleId(&Probe::onOther, &a));

    bus().dispatchEvt(ev, makeNxAny(std::nullptr_t()));
    // The order of the list is the order of registration, a before b.
    QCOMPARE(log, QStringList({"a:TWO", "b:TWO"}));

    // Removing one object's handler leaves the other's in place.
    bus().removeEventHandle(ev, &Probe::onEvent, &a);
    // Emptied so that the next comparison sees the second dispatch alone.
    log.clear();
    bus().dispatchEvt(ev, makeNxAny(std::nullptr_t()));
    QCOMPARE(log, QStringList({"b:TWO"}));
    bus().removeEventHandle(ev, &Probe::onEvent, &b);
    QCOMPARE(bus().handleCount(ev), 0);

    // The same object and function registered twice for one event stays one handler.
    bus().registEventHandle(ev, &Probe::onEvent, &a);
    bus().registEventHandle(ev, &Probe::onEvent, &a);
    QCOMPARE(bus().handleCount(ev), 1);
    bus().removeEventHandle(ev, &Probe::onEvent, &a);
}

// An event named by a constant character array is the same event as the one named by its text.
void tst_eventdispatcher::namesAsCharactersAndAsTextAreOneEvent()
{
    static constexpr char kEvent[] = "NAMED";
    QStringList log;
    Probe p{&log, QStringLiteral("p")};
    bus().registEventHandle(kEvent, &Probe::onEvent, &p);
    NxEventHandle h{QStringLiteral("lambda"), [&](const QString &e, const NxAny &) { log << "lambda:" + e; }};
    bus().registEventHandle(kEvent, h);
    QCOMPARE(bus().handleCount(QStringLiteral("NAMED")), 2);
    bus().dispatchEvt(QStringLiteral("NAMED"), makeNxAny(std::nullptr_t()));
    // Handlers receive the name as a QString, so both entries end in the same text although
    // registration used the character array.
    QCOMPARE(log, QStringList({"p:NAMED", "lambda:NAMED"}));

    // Both handlers were registered through the array; one is removed by text and the other by the
    // array, and the count of 0 shows that both forms find them.
    bus().removeEventHandle(QStringLiteral("NAMED"), &Probe::onEvent, &p);
    bus().removeEventHandle(kEvent, h);
    QCOMPARE(bus().handleCount(kEvent), 0);
}

// The same object and function give the same identity under three names, so removal has to be
// limited to the name given. Three dispatches leave two log entries, without the one for
// events.at(1).
void tst_eventdispatcher::oneFunctionOnSeveralEvents()
{
    QStringList log;
    Probe p{&log, QStringLiteral("p")};
    const QStringList events{"CHANGE_VIEW_EVENT_T", "APP_LOGOUT_EVENT_T", "FORCE_QUIT_CLASS_T"};
    for (const QString &e : events)
        bus().registEventHandle(e, &Probe::onEvent, &p);
    bus().removeEventHandle(events.at(1), &Probe::onEvent, &p);
    for (const QString &e : events)
        bus().dispatchEvt(e, makeNxAny(QStringLiteral("orvel_login")));
    QCOMPARE(log, QStringList({"p:CHANGE_VIEW_EVENT_T", "p:FORCE_QUIT_CLASS_T"}));
    bus().removeEventHandle(events.at(0), &Probe::onEvent, &p);
    bus().removeEventHandle(events.at(2), &Probe::onEvent, &p);
}

// Registers the throwing reader ahead of the counting handler. If the exception ended the
// dispatch, next would not run and after would stay 0.
void tst_eventdispatcher::emptyAndWrongPayloadDoNotEscape()
{
    const QString ev = QStringLiteral("WRONG");
    int after = 0;
    bool threwForEmpty = false;
    NxEventHandle reader{QStringLiteral("reader"), [&](const QString &, const NxAny &d) {
                             try {
                                 (void)nxAnyValue<QString>(d);
                             } catch (const char *what) {
                                 threwForEmpty = d.isEmpty() && QByteArray(what) == "error type";
                                 // Thrown on so that the dispatcher has to deal with it; swallowed
                                 // here, the expected warning would not appear.
                                 throw;
                             }
                         }};
    NxEventHandle next{QStringLiteral("next"), [&](const QString &, const NxAny &) { ++after; }};
    bus().registEventHandle(ev, reader);
    bus().registEventHandle(ev, next);

    // Has to be set before the dispatch and covers a single message, hence the repetition below.
    // QtTest also fails the test if the message does not come.
    QTest::ignoreMessage(QtWarningMsg, "event WRONG: handler failed: error type");
    bus().dispatchEvt(ev, NxAny());          // no content at all
    // Checked between the two dispatches because the reader sets the flag anew each time: for 42
    // the payload is not empty and the flag turns false.
    QVERIFY(threwForEmpty);
    QTest::ignoreMessage(QtWarningMsg, "event WRONG: handler failed: error type");
    bus().dispatchEvt(ev, makeNxAny(42));    // content of another type
    QCOMPARE(after, 2);                      // the other handlers still ran both times

    bus().removeEventHandle(ev, reader);
    bus().removeEventHandle(ev, next);
}

// Changes the handler list from inside a running handler. The first dispatch logs "self" alone,
// since victim is removed before its turn and late has to wait; the second finds late as the only
// handler.
void tst_eventdispatcher::handlersChangingTheListDuringDispatch()
{
    const QString ev = QStringLiteral("MUTATE");
    QStringList log;
    NxEventHandle late{QStringLiteral("late"), [&](const QString &, const NxAny &) { log << "late"; }};
    NxEventHandle victim{QStringLiteral("victim"), [&](const QString &, const NxAny &) { log << "victim"; }};
    // Declared before its function is set, because the lambda refers to self in order to remove
    // it.
    NxEventHandle self;
    self.id = QStringLiteral("self");
    self.function = [&](const QString &e, const NxAny &) {
        log << "self";
        bus().removeEventHandle(e, self);   // removes itself while running
        bus().removeEventHandle(e, victim); // and a handler that has not run yet
        bus().registEventHandle(e, late);   // added now: runs from the next dispatch on
    };
    bus().registEventHandle(ev, self);
    bus().registEventHandle(ev, victim);

    bus().dispatchEvt(ev, makeNxAny(std::nullptr_t()));
    QCOMPARE(log, QStringList({"self"}));
    log.clear();
    bus().dispatchEvt(ev, makeNxAny(std::nullptr_t()));
    QCOMPARE(log, QStringList({"late"}));
    bus().removeEventHandle(ev, late);
    QCOMPARE(bus().handleCount(ev), 0);
}

void tst_eventdispatcher::nestedDispatch()
{
    QStringList log;
    NxEventHandle outer{QStringLiteral("outer"), [&](const QString &, const NxAny &d) {
                            log << "outer:" + nxAnyValue<QString>(d);
                            // Returns after the inner handler has run, which puts "inner:x"
                            // between "outer:o" and "outer-done".
                            bus().dispatchEvt(QStringLiteral("INNER"), makeNxAny(QStringLiteral("x")));
                            log << "outer-done";
                        }};
    NxEventHandle inner{QStringLiteral("inner"), [&](const QString &, const NxAny &d) {
                            log << "inner:" + nxAnyValue<QString>(d);
                        }};
    bus().registEventHandle(QStringLiteral("OUTER"), outer);
    bus().registEventHandle(QStringLiteral("INNER"), inner);
    bus().dispatchEvt(QStringLiteral("OUTER"), makeNxAny(QStringLiteral("o")));
    QCOMPARE(log, QStringList({"outer:o", "inner:x", "outer-done"}));
    bus().removeEventHandle(QStringLiteral("OUTER"), outer);
    bus().removeEventHandle(QStringLiteral("INNER"), inner);
}

// Dispatching to a name without handlers, by either call, does nothing and leaves its count at 0.
void tst_eventdispatcher::eventWithoutHandlers()
{
    bus().dispatchEvt(QStringLiteral("NOBODY_LISTENS"), makeNxAny(1));
    bus().dispatchEvtDirect(QStringLiteral("NOBODY_LISTENS"), makeNxAny(1));
    QCOMPARE(bus().handleCount(QStringLiteral("NOBODY_LISTENS")), 0);

    int direct = 0;
    NxEventHandle h{QStringLiteral("d"), [&](const QString &, const NxAny &) { ++direct; }};
    bus().registEventHandle(QStringLiteral("LIVE_SHOW_MIN_T"), h);
    bus().dispatchEvtDirect(QStringLiteral("LIVE_SHOW_MIN_T"), makeNxAny(std::nullptr_t()));
    // Compared right after the call, so dispatchEvtDirect has to run the handler before it
    // returns.
    QCOMPARE(direct, 1);
    bus().removeEventHandle(QStringLiteral("LIVE_SHOW_MIN_T"), h);
}

// Follows one text through copy construction (b), copy assignment (c) and a move (d). Copies hold
// separate content, a move empties its source, and replacing a leaves b readable.
void tst_eventdispatcher::anyCopiesOwnTheirContent()
{
    NxAny a = makeNxAny(QStringLiteral("one"));
    NxAny b = a;
    QVERIFY(a.content != b.content);
    NxAny c;
    c = b;
    NxAny d = std::move(c);
    QVERIFY(c.isEmpty());
    QCOMPARE(nxAnyValue<QString>(d), QStringLiteral("one"));
    a = NxAny();
    QCOMPARE(nxAnyValue<QString>(b), QStringLiteral("one"));
}

// Not the guiless variant: payloadTypes creates a QWidget, which needs a QApplication.
QTEST_MAIN(tst_eventdispatcher)
#include "tst_eventdispatcher.moc"
