#pragma once

#include <QImageIOPlugin>

// Reads PNG pictures with Qt's own PNG decoder, claimed first by file suffix.
//
// Qt 5 asks every installed image-format plugin whether it reads a format before it tries its
// own decoders, so the first PNG the program shows (the sign-in window's background) loads all
// of them and their libraries (TIFF, WebP, MNG, JPEG, SVG...) into the process. This plugin
// answers for PNG content up front and hands the reading to the built-in decoder; every other
// picture is read as before. Registered by the start-up (Q_IMPORT_PLUGIN).
class OrvelPngImagePlugin : public QImageIOPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "org.qt-project.Qt.QImageIOHandlerFactoryInterface" FILE "OrvelPngImagePlugin.json")

public:
    Capabilities capabilities(QIODevice *device, const QByteArray &format) const override;
    QImageIOHandler *create(QIODevice *device, const QByteArray &format = QByteArray()) const override;
};
