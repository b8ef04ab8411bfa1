// Renders every SVG of this folder to <name>.png (1x) and <name>@2x.png in the folder above.
// Run once after changing an SVG:
//   g++ -std=c++17 -fPIC render_pngs.cpp $(pkg-config --cflags --libs Qt5Svg Qt5Gui) -o /tmp/render_pngs
//   QT_QPA_PLATFORM=offscreen /tmp/render_pngs .
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    const QDir dir(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("."));
    for (const QString &name : dir.entryList({QStringLiteral("*.svg")}, QDir::Files)) {
        QSvgRenderer renderer(dir.filePath(name));
        const QSize size = renderer.defaultSize();
        for (int scale : {1, 2}) {
            QImage image(size * scale, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            QPainter painter(&image);
            renderer.render(&painter);
            painter.end();
            const QString base = QFileInfo(name).completeBaseName();
            image.save(dir.filePath(QStringLiteral("../%1%2.png").arg(base, scale == 2 ? QStringLiteral("@2x") : QString())));
        }
    }
    return 0;
}
