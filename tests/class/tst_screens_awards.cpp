// Screenshots of awards, likes and teaching audio (scripts/screenshots.sh), in both languages: both
// award views with the medal and its rope, the "More gifts" popup, the tiles in each state, the
// like picker, a like at its eighth frame, and the voice panel empty and with rows in each state.
#include "ScreenshotSupport.h"
#include "TestSupport.h"

#include "model/OrvelUserInfo.h"
#include "model/OrvelVoiceInfo.h"
#include "OvLiveEngineManager.h"
#include "OvRecordingAudioMixer.h"
#include "OvRecordingLiveEngine.h"
#include "utils/OrvelSessionData.h"
#include "utils/OrvelTranslator.h"
#include "view/class/like/OrvelLiveLikeEffect.h"
#include "view/class/normal/bottom/OrvelLikeEffectWidget.h"
#include "view/class/normal/bottom/OrvelLiveVoiceItem.h"
#include "view/class/normal/bottom/OrvelLiveVoiceView.h"
#include "view/class/prize/OrvelLiveStuPrizeVideoItem.h"
#include "view/class/prize/OrvelLiveStuPrizeView.h"
#include "view/class/prize/OrvelLiveTeaPrizeVideoItem.h"
#include "view/class/prize/OrvelLiveTeaPrizeView.h"
#include "view/class/prize/OrvelMorePrizeView.h"

#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QtTest>

#include <memory>

namespace {
// The default of no likes lets callers name a count just where the picture should show one.
OrvelUserInfo member(const QString &nickname, bool joined, bool inChannel, bool cameraMuted, int likes = 0)
{
    OrvelUserInfo user;
    user.nickname = nickname;
    user.joined = joined;
    user.inChannel = inChannel;
    user.cameraMuted = cameraMuted;
    user.likeCount = likes;
    return user;
}

void savePixmap(const QPixmap &shot, const QString &name)
{
    // A failing QVERIFY marks the test as failed but returns from this helper alone; the calling
    // test goes on.
    QVERIFY(!shot.isNull());
    const QString dir = qEnvironmentVariable("TARVO_SCREENSHOT_DIR");
    // Without the directory variable no file is written, yet the picture must still have been
    // produced.
    if (!dir.isEmpty())
        QVERIFY(shot.save(dir + QLatin1Char('/') + name + QStringLiteral(".png")));
}

QString voiceFile(const QString &name)
{
    // Four bytes are enough here: the recording mixer is told its duration and position by the
    // test, so the file just has to exist.
    return TestSupport::writeFile(TestSupport::testTmpDir() + QStringLiteral("/voices/") + name, "RIFF");
}
} // namespace

// Every test runs once for each language, through the shared languages() rows. A test installs the
// translator, builds its widgets, brings them into the wanted state, waits until they are exposed
// and then saves pictures whose names end in the row's tag. The session data is set once for all
// rows, while the timing and the language are put back by cleanup().
class tst_screens_awards : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void awardViews_data() { languages(); }
    void awardViews();
    void tileStates_data() { languages(); }
    void tileStates();
    void likes_data() { languages(); }
    void likes();
    void voicePanel_data() { languages(); }
    void voicePanel();

private:
    static void languages()
    {
        // The row names matter beyond the test log: suffix() puts them into the picture names.
        QTest::addColumn<QString>("language");
        QTest::newRow("en") << "EN_US";
        QTest::newRow("zh") << "ZH_CN";
    }
    // Reads the tag of the running row, for example "zh", which makes award_tiles_zh. Without it
    // the second language would overwrite the pictures of the first.
    static QString suffix() { return QString::fromLatin1(QTest::currentDataTag()); }
};

void tst_screens_awards::initTestCase()
{
    OvRecordingLiveEngine::installFactory();
    OvLiveEngineManager::instance().setLiveEngineType(2);
    // Filled once and not cleared by cleanup(), so that each row finds the same awards and
    // effects.
    OrvelSessionData::instance().setAwardIds({"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"});
    OrvelSessionData::instance().setLikeEffectNames({"love", "fairyStick", "car", "great", "thumbs"});
}

void tst_screens_awards::cleanup()
{
    // These settings are static and outlive the widgets. cleanup() also runs after a failed row,
    // so the next one starts from the same state.
    OrvelLivePrizeView::setFlightTimeForTesting(0);
    OrvelLiveLikeEffect::setTimingForTesting(0, 0);
    OrvelTranslator::install(QStringLiteral("EN_US"));
}

void tst_screens_awards::awardViews()
{
    QFETCH(QString, language);
    // Installed before any widget exists, so that texts set during construction are already in
    // this language.
    OrvelTranslator::install(language);
    OrvelLivePrizeView::setFlightTimeForTesting(50);
    // The student view comes first and the teacher view second; both go through the same steps up
    // to the medal picture.
    for (bool teacher : {false, true}) {
        std::unique_ptr<OrvelLivePrizeView> view;
        if (teacher)
            view = std::make_unique<OrvelLiveTeaPrizeView>();
        else
            view = std::make_unique<OrvelLiveStuPrizeView>();
        view->resize(1044, 649);
        view->show();
        QVERIFY(QTest::qWaitForWindowExposed(view.get()));
        view->updateTeacherInfo(member(QStringLiteral("Alma Reyes"), true, true, false));
        view->updateStudentInfo(member(QStringLiteral("Lily Chen"), true, true, true, 3));
        view->showPrize(QStringLiteral("2"));
        // The rope label appears some time after showPrize(), so the picture is taken once it can
        // be found.
        QTRY_VERIFY(view->findChild<QLabel *>(QStringLiteral("ropePicture")));
        const QString kind = teacher ? QStringLiteral("teacher") : QStringLiteral("student");
        saveScreenshot(view.get(), QStringLiteral("award_%1_medal_%2").arg(kind, suffix()));
        // The popup belongs to the teacher view, so the student's round ends here.
        if (!teacher)
            continue;
        // The cast is valid because this point is reached just in the teacher's round, where the
        // view was made as this type.
        auto *tea = static_cast<OrvelLiveTeaPrizeView *>(view.get());
        QTest::mouseClick(tea->moreButton(), Qt::LeftButton);
        QTRY_VERIFY(tea->morePrizeView()->isVisible());
        saveScreenshot(view.get(), QStringLiteral("award_teacher_popup_%1").arg(suffix()));
    }
}

void tst_screens_awards::tileStates()
{
    QFETCH(QString, language);
    OrvelTranslator::install(language);
    // One name throughout, so the four columns differ in their flags alone: joined with the camera
    // on, not joined, joined but not in the channel, and in the channel with the camera muted.
    const QList<OrvelUserInfo> states{member(QStringLiteral("Lily Chen"), true, true, false),
                                      member(QStringLiteral("Lily Chen"), false, false, true),
                                      member(QStringLiteral("Lily Chen"), true, false, false),
                                      member(QStringLiteral("Lily Chen"), true, true, true)};
    QWidget sheet;
    sheet.setObjectName(QStringLiteral("sheet"));
    sheet.setAttribute(Qt::WA_StyledBackground, true);
    sheet.setStyleSheet(QStringLiteral("#sheet { background-color: #2f3244; }"));
    auto *grid = new QGridLayout(&sheet);
    for (int i = 0; i < states.size(); ++i) {
        // The sheet is the parent of both tiles and deletes them when it goes out of scope.
        auto *student = new OrvelLiveStuPrizeVideoItem(&sheet);
        auto *teacher = new OrvelLiveTeaPrizeVideoItem(&sheet);
        student->setFixedSize(197, 260);
        teacher->setFixedSize(280, 180);
        // Student tiles fill the upper row and teacher tiles the lower one; a column shows the
        // same state in both.
        grid->addWidget(student, 0, i);
        grid->addWidget(teacher, 1, i);
        student->updateUserInfo(states[i]);
        teacher->updateUserInfo(states[i]);
    }
    sheet.show();
    QVERIFY(QTest::qWaitForWindowExposed(&sheet));
    saveScreenshot(&sheet, QStringLiteral("award_tiles_%1").arg(suffix()));
}

void tst_screens_awards::likes()
{
    QFETCH(QString, language);
    OrvelTranslator::install(language);
    OrvelLikeEffectWidget picker;
    picker.loadEffects();
    picker.show();
    QVERIFY(QTest::qWaitForWindowExposed(&picker));
    saveScreenshot(&picker, QStringLiteral("like_picker_%1").arg(suffix()));

    // The effect over a stand-in for the class window, caught at its eighth frame.
    QWidget window;
    window.setObjectName(QStringLiteral("classWindow"));
    window.setAttribute(Qt::WA_StyledBackground, true);
    window.setStyleSheet(QStringLiteral("#classWindow { background-color: #f2f5f8; }"));
    window.resize(1120, 699);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Much slower than in the playback test, to leave time to catch a frame in the middle. It is
    // set before the effect is built.
    OrvelLiveLikeEffect::setTimingForTesting(150, 600);
    OrvelLiveLikeEffect effect(&window);
    effect.resize(window.size());
    // The dialog is a window of its own and is placed in screen coordinates, so the class window's
    // origin has to be mapped first.
    effect.move(window.mapToGlobal(QPoint(0, 0)));
    // show() returns at once, unlike exec(), so the test can watch the frames advance and stop
    // where it wants.
    effect.show();
    effect.startEffect(2, window.mapToGlobal(QPoint(800, 200)));
    // At least 8 and not exactly 8, because polling can step over a frame. The wait gives up after
    // ten seconds.
    QVERIFY(QTest::qWaitFor([&] { return effect.shownFrame() >= 8; }, 10000));
    // grab() takes the window with its child widgets but not a separate dialog. The effect is
    // therefore grabbed too and drawn on top; both have the same size and origin, so (0, 0) lines
    // them up.
    QPixmap shot = window.grab();
    QPainter painter(&shot);
    painter.drawPixmap(0, 0, effect.grab());
    // The painter has to let go of the pixmap before it is saved.
    painter.end();
    savePixmap(shot, QStringLiteral("like_love_frame8_%1").arg(suffix()));
}

void tst_screens_awards::voicePanel()
{
    QFETCH(QString, language);
    OrvelTranslator::install(language);
    // Short intervals make the rows refresh quickly, so the wait for the time label below stays
    // brief.
    OrvelLiveVoiceItem::setIntervalsForTesting(5, 20);
    OrvelLiveVoiceView empty;
    empty.resize(320, 260);
    empty.show();
    QVERIFY(QTest::qWaitForWindowExposed(&empty));
    empty.setVoiceList({});
    saveScreenshot(&empty, QStringLiteral("voice_panel_empty_%1").arg(suffix()));

    const auto voice = [](const QString &name, const QString &path, bool downloaded) {
        OrvelVoiceInfo info;
        info.name = name;
        info.url = QStringLiteral("http://127.0.0.1:9/") + name;
        info.localPath = path;
        info.downloaded = downloaded;
        return info;
    };
    OrvelLiveVoiceView panel;
    panel.resize(320, 260);
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    // The first row is not downloaded and has no local path; the other three are ready to play.
    // This shows both kinds of row in one picture.
    panel.setVoiceList({voice(QStringLiteral("Market chant"), QString(), false),
                        voice(QStringLiteral("数数歌"), voiceFile(QStringLiteral("b.wav")), true),
                        voice(QStringLiteral("Fruit song"), voiceFile(QStringLiteral("c.mp3")), true),
                        voice(QStringLiteral("Low tone"), voiceFile(QStringLiteral("d.wav")), true)});
    OvRecordingAudioMixer *mixer = OvRecordingLiveEngine::current()->recordingMixer();
    // Both values are set before play is clicked, so the row's first query already gets them.
    mixer->setDuration(65000);
    mixer->setReportedPosition(32600);
    // Index 2 is "Fruit song", one of the downloaded rows.
    OrvelLiveVoiceItem *playing = panel.rows().at(2);
    QTest::mouseClick(playing->playButton(), Qt::LeftButton);
    // 32600 ms is 32.6 seconds, and the label is expected to cut it to 00:32 and not round it up
    // to 00:33.
    QTRY_COMPARE(playing->currentTimeLabel()->text(), QStringLiteral("00:32"));
    saveScreenshot(&panel, QStringLiteral("voice_panel_playing_%1").arg(suffix()));
    QTest::mouseClick(playing->playButton(), Qt::LeftButton);
    // No polling is needed: mouseClick() delivers press and release before it returns, so the
    // second click has already paused the row.
    QVERIFY(playing->isPaused());
    saveScreenshot(&panel, QStringLiteral("voice_panel_paused_%1").arg(suffix()));
    QTest::mouseClick(playing->playButton(), Qt::LeftButton);
    // cleanup() does not reset these intervals, so the test puts them back itself.
    OrvelLiveVoiceItem::setIntervalsForTesting(0, 0);
}

QTEST_MAIN(tst_screens_awards)
#include "tst_screens_awards.moc"
