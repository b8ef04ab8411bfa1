// Pictures of the four settings pages and the update dialog, in both languages, under Xvfb. With
// TARVO_SCREENSHOT_DIR set they are saved there; either way the windows must draw.
#include "SettingTestSupport.h"

#include "controller/OrvelSettingController.h"
#include "utils/OrvelRole.h"
#include "utils/OrvelTranslator.h"
#include "view/setting/OrvelSettingWidget.h"
#include "view/update/OrvelUpdateWidget.h"

#include <QDir>
#include <QPushButton>
#include <QtTest>

// Each picture goes through save(), which draws the window, checks the image and writes a file
// only if a directory was given. The controller is a member so that it lives across all test
// slots.
class tst_screens_setting : public QObject
{
    Q_OBJECT
    QString outDir;
    std::unique_ptr<OrvelSettingController> controller;

    // A failing QVERIFY in here returns from this helper only: the failure is recorded, but the
    // calling slot carries on with its next picture.
    void save(QWidget *window, const QString &name)
    {
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QTest::qWait(50);
        const QImage image = window->grab().toImage();
        QVERIFY(!image.isNull());
        // Something besides the background was drawn.
        QVERIFY(image.pixel(10, 10) != image.pixel(image.width() / 2, image.height() / 2)
                || image.pixel(image.width() - 5, image.height() - 5) != image.pixel(10, 10));
        // The directory is empty when the variable is unset, so the checks above still run and
        // just the file is skipped.
        if (!outDir.isEmpty())
            QVERIFY(image.save(QDir(outDir).filePath(name + ".png")));
    }

private slots:
    void initTestCase()
    {
        outDir = qEnvironmentVariable("TARVO_SCREENSHOT_DIR");
        controller = std::make_unique<OrvelSettingController>();
    }

    void pages_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<int>("role");
        QTest::newRow("zh student") << "ZH_CN" << OrvelRole::STUDENT;
        QTest::newRow("en student") << "EN_US" << OrvelRole::STUDENT;
        QTest::newRow("en teacher") << "EN_US" << OrvelRole::TEACHER;
    }
    void pages()
    {
        QFETCH(QString, language);
        QFETCH(int, role);
        // Role and language are set before the window is built, so that its constructor already
        // sees both.
        SettingTestSupport::signInAs(role);
        OrvelTranslator::install(language);
        // Declared before the window so that it is destroyed after it; in the reverse order the
        // parent would try to delete a child that lives on the stack.
        QWidget parent;
        parent.resize(1000, 700);
        OrvelSettingWidget window(&parent);
        window.setDeviceNames("Test camera", "Sine source", "Null sink");
        // These are object names for findChild(), paired by index with the file name parts below.
        // The first pass of the first row gives settings-device-zh_cn-student.
        const char *buttons[] = {"btnDevice", "btnSetting", "btnDownload", "btnAbout"};
        const char *names[] = {"device", "setting", "cache", "about"};
        for (int i = 0; i < 4; ++i) {
            QTest::mouseClick(window.findChild<QPushButton *>(buttons[i]), Qt::LeftButton);
            save(&window, QStringLiteral("settings-%1-%2-%3")
                              .arg(names[i], language.toLower(), role == OrvelRole::TEACHER ? "teacher" : "student"));
        }
    }

    void updateDialog_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("zh") << "ZH_CN";
        QTest::newRow("en") << "EN_US";
    }
    void updateDialog()
    {
        QFETCH(QString, language);
        OrvelTranslator::install(language);
        OrvelUpdateWidget dialog;
        dialog.setUpdateInfo("1. Smoother video in class\n2. Chat pictures open faster\n3. Fixes", "2.0.5.0");
        save(&dialog, "update-buttons-" + language.toLower());
        // The same dialog is pictured twice, so the first picture has to be taken before this call
        // changes its state.
        dialog.onUpdate();
        dialog.setProgress(42);
        save(&dialog, "update-progress-" + language.toLower());
    }
};

// Widgets need a full QApplication, which this macro creates.
QTEST_MAIN(tst_screens_setting)
#include "tst_screens_setting.moc"
