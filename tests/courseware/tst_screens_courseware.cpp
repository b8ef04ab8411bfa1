// Screenshots of the courseware page in both languages (saved when TARVO_SCREENSHOT_DIR is set):
// the download progress, "No teaching materials", a page with shapes on it and a zoomed page in its
// scroll area.
#include "ScreenshotSupport.h"
#include "utils/OrvelTranslator.h"
#include "view/class/normal/courseware/OrvelCoursewareView.h"
#include "PdfFiles.h"

#include <QScrollArea>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Coordinates are in ten-thousandths of the page's sides, as on the paint board.
OrvelPaintShape shape(int type, const QVector<QPoint> &points, const QColor &colour, int size)
{
    OrvelPaintShape s;
    s.type = type;
    s.points = points;
    s.color = colour;
    s.size = size;
    return s;
}

} // namespace

class tst_screens_courseware : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void screens_data();
    void screens();

private:
    // Belongs to the test object, so the PDF outlives the view that each row creates and is
    // removed with the folder at the end.
    QTemporaryDir m_dir;
    QString m_bands;
};

void tst_screens_courseware::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_bands = m_dir.filePath(QStringLiteral("bands.pdf"));
    // Pages of 800 × 600 points have the same proportions as the view size set in `screens()`. A
    // failure here keeps the rows from running.
    QVERIFY(PdfFiles::writeBandPdf(m_bands, 12, QSizeF(800, 600)));
}

void tst_screens_courseware::screens_data()
{
    // The suffix ends up in the file names, so the second language does not overwrite the pictures
    // of the first.
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("suffix");
    QTest::newRow("Chinese") << "ZH_CN" << "zh";
    QTest::newRow("English") << "EN_US" << "en";
}

void tst_screens_courseware::screens()
{
    QFETCH(QString, language);
    QFETCH(QString, suffix);
    // Installed before the view is built, so that texts set during construction are already in the
    // row's language.
    OrvelTranslator::install(language);

    QScrollArea area;
    area.setAlignment(Qt::AlignCenter);
    area.setWidgetResizable(true);
    area.resize(820, 620);
    auto *view = new OrvelCoursewareView;
    // The scroll area takes ownership of the view, which is why nothing deletes it here and each
    // row starts with a fresh one.
    area.setWidget(view);
    area.show();
    QVERIFY(QTest::qWaitForWindowExposed(&area));

    view->setProgress(0.37f);
    saveScreenshot(&area, QStringLiteral("courseware-download-") + suffix);

    // An empty path stands for a lesson without material. The state is checked before the picture
    // is saved, so a wrong screen is not captured under this name.
    view->openDocument(QString());
    QCOMPARE(view->state(), int(OrvelCoursewareView::STATE_NO_MATERIAL));
    saveScreenshot(&area, QStringLiteral("courseware-no-material-") + suffix);

    view->setViewSize(QSize(800, 600));
    view->openDocument(m_bands);
    QVERIFY(view->isLoaded());
    view->gotoPage(3);
    view->setPageShapes({
        shape(1, {QPoint(1500, 2000), QPoint(2500, 1400), QPoint(3500, 2200), QPoint(4500, 1500)}, Qt::red, 4),
        shape(9, {QPoint(6000, 6000), QPoint(9000, 6000), QPoint(9000, 9000), QPoint(6000, 9000), QPoint(6000, 6000)},
              Qt::darkGray, 2),
        shape(8, {QPoint(1000, 8000), QPoint(4000, 7000), QPoint(4000, 7000), QPoint(3850, 6900), QPoint(4000, 7000),
                  QPoint(3860, 7150)},
              QColor(30, 101, 242), 3),
    });
    // Lies inside the rectangle of type 9 (x 6000 to 9000) and is added after it, because that
    // shape is filled white and would cover a text drawn earlier.
    OrvelPaintShape text = shape(100, {QPoint(6200, 6400), QPoint(8800, 7600)}, Qt::black, 500);
    text.text = QStringLiteral("42 + 17");
    view->addShape(text);
    // Lets pending layout and paint events run, so the picture shows the shapes just added.
    QCoreApplication::processEvents();
    saveScreenshot(&area, QStringLiteral("courseware-page-shapes-") + suffix);

    view->zoomIn();
    view->zoomIn();
    // Two steps in must give exactly this zoom, or the capture would show another size than
    // intended.
    QCOMPARE(view->zoomStep(), 1.75f);
    QCoreApplication::processEvents();
    saveScreenshot(&area, QStringLiteral("courseware-page-zoomed-") + suffix);
}

QTEST_MAIN(tst_screens_courseware)
#include "tst_screens_courseware.moc"
