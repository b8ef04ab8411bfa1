// The chat's picture viewer on a real X screen (1920 x 1080, no panels): the window size each
// picture asks for, paging with the arrows at both ends, zoom, and pictures it must refuse.
#include "TestSupport.h"

#include "view/class/normal/chat/OrvelLiveChatImageWidget.h"
#include "view/component/MImageViewer.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QPushButton>
#include <QScreen>
#include <QtEndian>
#include <QtTest>

// Writes PNG files into the test folder, hands their paths to the viewer through showImages, and
// reads back the window size, the current index, the shown size and the state of the buttons. Each
// test builds its own viewer, so zoom and position start fresh. Clicks go through the visible
// window, while direct slot calls reach the paging code even when the arrow is disabled.
class TestChatViewer : public QObject
{
    Q_OBJECT

    static QString picture(const QString &name, const QSize &size)
    {
        // Returns an empty path if the file cannot be saved, so a failed write reaches the viewer
        // as a missing picture.
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        const QString path = TestSupport::testTmpDir() + QLatin1Char('/') + name;
        return image.save(path, "PNG") ? path : QString();
    }

private slots:
    void windowFitsThePicture_data()
    {
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<QSize>("window");
        // The rows agree with margins of 144 across and 124 down over a floor of 1044 x 600: 1200
        // + 144 = 1344 and 500 + 124 = 624, while 800 + 144 = 944 and 300 + 124 = 424 are raised
        // to the floor.
        QTest::newRow("800 x 500") << QSize(800, 500) << QSize(1044, 624);
        QTest::newRow("1200 x 300") << QSize(1200, 300) << QSize(1344, 600);
        QTest::newRow("3000 x 2000: the screen") << QSize(3000, 2000) << screen.size();
        // The default QSize is invalid; the test takes it as the sign to write a file that is no
        // picture.
        QTest::newRow("unreadable") << QSize() << QSize(1044, 600);
    }
    void windowFitsThePicture()
    {
        QFETCH(QSize, picture);
        QFETCH(QSize, window);
        // The fetched size hides the helper of the same name, hence the call through this.
        const QString file = picture.isValid()
            ? this->picture(QStringLiteral("p.png"), picture)
            : TestSupport::writeFile(TestSupport::testTmpDir() + "/broken.png", "not a picture");
        OrvelLiveChatImageWidget viewer;
        viewer.showImages({file}, 0);
        // Read before any show(), so showImages itself must have set the size.
        QCOMPARE(viewer.size(), window);
        QCOMPARE(viewer.minimumSize(), QSize(900, 600));
    }

    void arrowsPageAndStopAtTheEnds()
    {
        // Three different sizes, so shownSize tells which picture is on screen.
        const QStringList files{picture("a.png", QSize(200, 100)), picture("b.png", QSize(200, 50)),
                                picture("c.png", QSize(300, 50))};
        OrvelLiveChatImageWidget viewer;
        viewer.showImages(files, 1);
        viewer.show();
        QVERIFY(QTest::qWaitForWindowExposed(&viewer));
        QVERIFY(viewer.btnPreImage->isEnabled() && viewer.btnNextImage->isEnabled());
        const QSize size = viewer.size();
        QTest::mouseClick(viewer.btnNextImage, Qt::LeftButton);
        QCOMPARE(viewer.currentIndex(), 2);
        QCOMPARE(viewer.wdtImageView->shownSize(), QSize(300, 50));
        QVERIFY(!viewer.btnNextImage->isEnabled());
        // The button is disabled by now, so the slot is called directly to check its own limit.
        viewer.onBtnNextImage(); // at the last one: nothing
        QCOMPARE(viewer.currentIndex(), 2);
        viewer.onBtnPreImage();
        viewer.onBtnPreImage();
        QCOMPARE(viewer.currentIndex(), 0);
        QVERIFY(!viewer.btnPreImage->isEnabled() && viewer.btnNextImage->isEnabled());
        viewer.onBtnPreImage(); // at the first one: nothing
        QCOMPARE(viewer.currentIndex(), 0);
        QCOMPARE(viewer.wdtImageView->shownSize(), QSize(200, 100));
        QCOMPARE(viewer.size(), size); // paging does not resize

        QTest::mouseClick(viewer.btnZoomIn, Qt::LeftButton);
        // Zoom moves by a quarter of the original size: 200 x 1.25 = 250. Two steps out then give
        // 1.25, 1.0, 0.75, so 150 x 75; dividing by 1.25 each time would end at 160 x 80.
        QCOMPARE(viewer.wdtImageView->shownSize(), QSize(250, 125));
        QTest::mouseClick(viewer.btnZoomOut, Qt::LeftButton);
        QTest::mouseClick(viewer.btnZoomOut, Qt::LeftButton);
        QCOMPARE(viewer.wdtImageView->shownSize(), QSize(150, 75));
        QTest::mouseClick(viewer.btnZoomReset, Qt::LeftButton);
        QCOMPARE(viewer.wdtImageView->shownSize(), QSize(200, 100));
    }

    void onePictureDisablesBothArrows()
    {
        OrvelLiveChatImageWidget viewer;
        viewer.showImages({picture("one.png", QSize(10, 10))}, 0);
        QVERIFY(!viewer.btnPreImage->isEnabled());
        QVERIFY(!viewer.btnNextImage->isEnabled());
    }

    void maximiseToggles()
    {
        OrvelLiveChatImageWidget viewer;
        viewer.showImages({picture("m.png", QSize(10, 10))}, 0);
        viewer.show();
        QVERIFY(QTest::qWaitForWindowExposed(&viewer));
        QCOMPARE(viewer.btnMax->property("status").toString(), QStringLiteral("normal"));
        QTest::mouseClick(viewer.btnMax, Qt::LeftButton);
        // The window system applies the state change later, so the test polls instead of comparing
        // at once.
        QTRY_VERIFY(viewer.isMaximized());
        QCOMPARE(viewer.btnMax->property("status").toString(), QStringLiteral("max"));
        QTest::mouseClick(viewer.btnMax, Qt::LeftButton);
        QTRY_VERIFY(!viewer.isMaximized());
        QCOMPARE(viewer.btnMax->property("status").toString(), QStringLiteral("normal"));
    }

    // A picture whose header declares more pixels than the budget is not decoded at all; the
    // viewer keeps the picture it had, drawn at the zoom step without a scaled copy.
    void oversizedPictureIsRefused()
    {
        // A PNG header declaring 20000 x 20000 (400 megapixels) over a few bytes of data.
        QImage small(8, 8, QImage::Format_RGB32);
        small.fill(Qt::red);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        small.save(&buffer, "PNG");
        // PNG stores numbers big-endian. Width and height follow the 8-byte signature and the 8
        // bytes of chunk length and type, so they sit at offsets 16 and 20.
        const quint32 side = qToBigEndian<quint32>(20000);
        png.replace(16, 4, reinterpret_cast<const char *>(&side), 4);
        png.replace(20, 4, reinterpret_cast<const char *>(&side), 4);
        const QString huge = TestSupport::writeFile(TestSupport::testTmpDir() + "/huge.png", png);
        OrvelLiveChatImageWidget viewer;
        viewer.showImages({picture("fine.png", QSize(40, 20)), huge}, 0);
        viewer.onBtnNextImage();
        QCOMPARE(viewer.wdtImageView->shownSize(), QSize(40, 20));
    }
};

QTEST_MAIN(TestChatViewer)
#include "tst_chatviewer.moc"
