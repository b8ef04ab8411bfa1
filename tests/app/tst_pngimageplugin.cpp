/*
 * Checks that PNG pictures are read by the plugin linked into the program, without an image-format
 * library being loaded. The first test looks at the process's own memory map before and after
 * reading a real picture, so it depends on running before the others. The second is driven by a
 * table: pictures are encoded in memory, written to the test directory under chosen names, then
 * read back through QImage and QImageReader and compared in size and colour.
 */
#include <QtTest>

#include "TestSupport.h"
#include "app/OrvelPngImagePlugin.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QtPlugin>

// A statically linked plugin is not found by searching directories; this line registers it with Qt
// in this program.
Q_IMPORT_PLUGIN(OrvelPngImagePlugin)

// The built-in PNG reader the start-up registers: PNG pictures read as before, without loading
// the other image-format plugins; pictures that are not PNG are left to them.
class tst_PngImagePlugin : public QObject
{
    Q_OBJECT

private:
    // Encodes in memory, so a row can cut the bytes short or store them under a misleading name.
    static QByteArray encoded(const QImage &image, const char *format)
    {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, format);
        return bytes;
    }

    // One colour all over except a single black pixel at (10, 20), so a reader that shifts or
    // flips the picture is caught.
    static QImage picture(QImage::Format format, const QColor &colour)
    {
        QImage image(300, 200, format);
        image.fill(colour);
        image.setPixelColor(10, 20, Qt::black);
        return image;
    }

    // Linux lists each mapped file in /proc/self/maps. A loaded Qt format plugin shows up there
    // with a path such as /imageformats/libqjpeg.so.
    static bool imagePluginMapped()
    {
        QFile maps(QStringLiteral("/proc/self/maps"));
        return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("/imageformats/libq");
    }

    static QString write(const QString &name, const QByteArray &content)
    {
        return TestSupport::writeFile(TestSupport::testTmpDir() + "/" + name, content);
    }

private slots:
    // First, before anything else has needed another format (writing a picture loads the
    // plugins too): the sign-in window's own background.
    void pngLoadsNoOtherImagePlugin()
    {
        QVERIFY(!imagePluginMapped());
        const QString path = qEnvironmentVariable("TARVO_SOURCE_DIR") + "/resources/image/login/login_bg.png";
        QImageReader reader(path);
        // Asks for the size before any pixels are decoded; the next line then decodes the whole
        // picture.
        QCOMPARE(reader.size(), QSize(645, 500));
        QCOMPARE(reader.read().size(), QSize(645, 500));
        QVERIFY(!QPixmap(path).isNull());
        QVERIFY2(!imagePluginMapped(), "reading a PNG loaded an image-format plugin");
    }

    void picturesReadAsBefore_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QSize>("size"); // invalid: not readable
        QTest::addColumn<QColor>("colour");
        const QColor cyan(0, 139, 139);
        QTest::newRow("png, opaque") << "a.png" << encoded(picture(QImage::Format_RGB32, cyan), "PNG") << QSize(300, 200) << cyan;
        QTest::newRow("png, alpha") << "b.png" << encoded(picture(QImage::Format_ARGB32, QColor(255, 0, 0, 100)), "PNG")
                                    << QSize(300, 200) << QColor(255, 0, 0, 100);
        QTest::newRow("png, grey") << "c.png" << encoded(picture(QImage::Format_Grayscale8, QColor(90, 90, 90)), "PNG")
                                   << QSize(300, 200) << QColor(90, 90, 90);
        QTest::newRow("png without suffix") << "d" << encoded(picture(QImage::Format_RGB32, cyan), "PNG") << QSize(300, 200) << cyan;
        // The name says PNG but the bytes are JPEG, so the content has to decide which reader
        // takes the file.
        QTest::newRow("jpeg named .png") << "e.png" << encoded(picture(QImage::Format_RGB32, Qt::white), "JPG") << QSize(300, 200)
                                         << QColor(Qt::white);
        const QByteArray png = encoded(picture(QImage::Format_RGB32, cyan), "PNG");
        // The first third keeps the PNG signature but not the end of the data; such a file must
        // give a null image, not a partial one.
        QTest::newRow("truncated png") << "f.png" << png.left(png.size() / 3) << QSize() << QColor();
        QTest::newRow("text named .png") << "g.png" << QByteArray("<html>no picture</html>") << QSize() << QColor();
    }
    void picturesReadAsBefore()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QFETCH(QSize, size);
        QFETCH(QColor, colour);
        const QString path = write(name, content);
        const QImage image(path);
        // A default QSize is invalid, so the image must be null for exactly the rows that carry
        // one.
        QCOMPARE(image.isNull(), !size.isValid());
        if (!size.isValid())
            return;
        QCOMPARE(image.size(), size);
        QCOMPARE(QImageReader(path).size(), size);
        // The centre lies far from the black pixel and shows the fill. In the alpha row it must
        // come back with its alpha of 100 intact.
        QCOMPARE(image.pixelColor(150, 100), colour);
        QCOMPARE(image.pixelColor(10, 20), QColor(Qt::black));
        // Scaled decoding goes through as well.
        QImageReader scaled(path);
        scaled.setScaledSize(QSize(30, 20));
        QCOMPARE(scaled.read().size(), QSize(30, 20));
    }
};

QTEST_MAIN(tst_PngImagePlugin)
#include "tst_pngimageplugin.moc"
