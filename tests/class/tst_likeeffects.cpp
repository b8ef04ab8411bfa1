// Like effects: the picker's entries from the class's enabled effects and its click, the player's
// frames in order, their place, the shrink and the sound on the recording engine.
#include "ClassFixture.h"

#include "view/class/like/OrvelLiveLikeEffect.h"
#include "view/class/normal/bottom/OrvelLikeEffectWidget.h"

#include <QLabel>
#include <QListWidget>

namespace {
// What the picture label showed: each frame's style sheet, and where it stood.
class FrameWatcher : public QObject
{
public:
    // The label is watched, not owned. Qt drops the filter by itself when the watcher is
    // destroyed.
    explicit FrameWatcher(QLabel *label)
        : m_label(label)
    {
        label->installEventFilter(this);
    }
    QStringList styles;
    QList<QPoint> framePlaces;

protected:
    // Returning false lets the label handle each event as usual, so watching does not change what
    // is being tested.
    bool eventFilter(QObject *, QEvent *event) override
    {
        // A cleared style sheet is not a frame and is left out, so the list holds just the
        // pictures in the order they were set.
        if (event->type() == QEvent::StyleChange && !m_label->styleSheet().isEmpty())
            styles << m_label->styleSheet();
        // Moves before the first picture, and those made at any size other than the full 450 x
        // 386, are ignored. This keeps the steps of the shrink out of the list.
        if (event->type() == QEvent::Move && !styles.isEmpty() && m_label->size() == QSize(450, 386))
            framePlaces << m_label->pos();
        return false;
    }

private:
    QLabel *m_label;
};

QStringList mixerStarts()
{
    // Turns each recorded start into one string with its arguments joined by commas, so that one
    // comparison covers the number of starts, their order and their arguments.
    QStringList list;
    for (const OvRecordedCall &call : OvRecordingLiveEngine::current()->calls()) {
        if (call.name != QLatin1String("mixer.start"))
            continue;
        QStringList args;
        for (const QVariant &a : call.args)
            args << a.toString();
        list << args.join(QLatin1Char(','));
    }
    return list;
}
} // namespace

// init() puts in the recording engine and short effect times before each data row, and cleanup()
// takes the times and effect names back. The tests build their own widgets, so what passes between
// rows is the shared session, the engine and the static timing.
class tst_likeeffects : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void pickerEntries_data();
    void pickerEntries();
    void pickerClickSendsTheType();
    void playerShowsFramesAndShrinksOntoTheTarget_data();
    void playerShowsFramesAndShrinksOntoTheTarget();

private:
    ClassFixture f;
};

void tst_likeeffects::initTestCase()
{
    QString error;
    QVERIFY2(f.startService(&error), qPrintable(error));
}

void tst_likeeffects::init()
{
    // The factory goes in before the engine type is set, so that choosing the type can already
    // find it.
    OvRecordingLiveEngine::installFactory();
    OvLiveEngineManager::instance().setLiveEngineType(2);
    OrvelLiveLikeEffect::setTimingForTesting(5, 40);
}

void tst_likeeffects::cleanup()
{
    // The timing is static and the effect names live in the session singleton; both would
    // otherwise carry over into the next row.
    OrvelLiveLikeEffect::setTimingForTesting(0, 0);
    OrvelSessionData::instance().setLikeEffectNames({});
    f.tearDown();
}

void tst_likeeffects::pickerEntries_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QList<int>>("types");
    // Type 1, the trophy, is expected in front in every row, even when the class lists no effects.
    QTest::newRow("none: the trophy alone") << QStringList() << QList<int>{1};
    QTest::newRow("love and car") << QStringList{"love", "car"} << QList<int>{1, 2, 4};
    QTest::newRow("a listed trophy adds no second") << QStringList{"trophy"} << QList<int>{1};
    // "Love" with a capital matches nothing, so names are compared with regard to case.
    QTest::newRow("unknown names add nothing") << QStringList{"rocket", "Love", ""} << QList<int>{1};
    // The names run from type 6 down to 2, so a picker that sorted by type would fail this row.
    QTest::newRow("all, in the class's order") << QStringList{"thumbs", "great", "car", "fairyStick", "love"}
                                               << QList<int>{1, 6, 5, 4, 3, 2};
}

void tst_likeeffects::pickerEntries()
{
    QFETCH(QStringList, names);
    QFETCH(QList<int>, types);
    OrvelLikeEffectWidget picker;
    // This first fill gives the picker several entries; any of them left over would spoil the
    // comparison after the second fill.
    OrvelSessionData::instance().setLikeEffectNames({"love", "car", "great"});
    picker.loadEffects();
    // Refilled each time it opens: the earlier entries do not stay.
    OrvelSessionData::instance().setLikeEffectNames(names);
    picker.loadEffects();
    QCOMPARE(picker.offeredTypes(), types);
    // An icon whose picture could not be loaded gives a null pixmap.
    for (int i = 0; i < picker.effectList()->count(); ++i)
        QVERIFY(!picker.effectList()->item(i)->icon().pixmap(71, 71).isNull());
}

void tst_likeeffects::pickerClickSendsTheType()
{
    OrvelLikeEffectWidget picker;
    OrvelSessionData::instance().setLikeEffectNames({"love", "car"});
    picker.loadEffects();
    picker.show();
    QVERIFY(QTest::qWaitForWindowExposed(&picker));
    QSignalSpy clicked(&picker, &OrvelLikeEffectWidget::sigEffectClicked);
    QListWidget *list = picker.effectList();
    // Row 0 is the trophy, so row 1 is "love" and must report type 2. The click goes to the
    // viewport because visualItemRect() is in viewport coordinates.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(1)).center());
    QCOMPARE(clicked.count(), 1);
    QCOMPARE(clicked.at(0).at(0).toInt(), 2);
    QTest::mouseClick(picker.findChild<QWidget *>(QStringLiteral("btnClose")), Qt::LeftButton);
    QVERIFY(!picker.isVisible());
}

void tst_likeeffects::playerShowsFramesAndShrinksOntoTheTarget_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("sound");
    // The trophy's sound has a name of its own; the other sounds listed here are named after their
    // effect.
    QTest::newRow("trophy") << 1 << "trophy" << "praiseSoundEffect.mp3";
    QTest::newRow("love") << 2 << "love" << "love.mp3";
    QTest::newRow("thumbs") << 6 << "thumbs" << "thumbs.mp3";
    // The empty name skips both frame loops below, and the empty sound selects the check for no
    // start.
    QTest::newRow("unknown type: no frame, no sound") << 9 << "" << "";
}

void tst_likeeffects::playerShowsFramesAndShrinksOntoTheTarget()
{
    QFETCH(int, type);
    QFETCH(QString, name);
    QFETCH(QString, sound);
    QWidget window;
    window.resize(1120, 699);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Declared after its parent window, so it is destroyed first and the window does not delete an
    // object on the stack.
    OrvelLiveLikeEffect effect(&window);
    effect.resize(window.size());
    effect.move(0, 0);
    // Watching starts before startEffect(), so that the first frame is not missed.
    FrameWatcher watcher(effect.pictureLabel());
    const QPoint target(700, 400);
    effect.startEffect(type, window.mapToGlobal(target));
    // exec() returns when the effect closes itself, so everything below looks at the finished
    // state. The unknown type has to finish with Accepted too.
    QCOMPARE(effect.exec(), int(QDialog::Accepted));

    QStringList expected;
    // arg(name) fills both %1 places and arg(frame) then fills %2: the trophy's first frame is
    // trophy/trophy_1.png.
    for (int frame = 1; !name.isEmpty() && frame <= 15; ++frame)
        expected << QStringLiteral("border-image: url(:/image/%1/%1_%2.png);").arg(name).arg(frame);
    QCOMPARE(watcher.styles, expected);
    for (int frame = 1; !name.isEmpty() && frame <= 15; ++frame)
        QVERIFY2(!QPixmap(QStringLiteral(":/image/%1/%1_%2.png").arg(name).arg(frame)).isNull(), "frame picture missing");
    // value(0) gives the point (0, 0) when nothing was recorded, so a missing move fails the
    // comparison instead of reading past the end.
    if (!name.isEmpty())
        QCOMPARE(watcher.framePlaces.value(0), QPoint(195, 213));
    // The picture ends small, centred on the liked member's tile.
    const QPoint targetInDialog = effect.mapFromGlobal(window.mapToGlobal(target));
    // 37 and 32 are half of 75 and 64 in whole numbers. With the dialog exactly over the window,
    // the target (700, 400) puts the corner at (663, 368).
    QCOMPARE(effect.pictureLabel()->geometry(), QRect(targetInDialog.x() - 37, targetInDialog.y() - 32, 75, 64));

    const QStringList starts = mixerStarts();
    if (sound.isEmpty()) {
        QVERIFY(starts.isEmpty());
    } else {
        QCOMPARE(starts, QStringList{QCoreApplication::applicationDirPath() + "/audioTest/" + sound + ",1,1,1"});
        // The sound ships beside the program.
        QVERIFY(QFile::exists(QString::fromLocal8Bit(qgetenv("TARVO_BINARY_DIR")) + "/bin/audioTest/" + sound));
    }
}

QTEST_MAIN(tst_likeeffects)
#include "tst_likeeffects.moc"
