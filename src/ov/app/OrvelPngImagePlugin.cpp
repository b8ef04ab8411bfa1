/*
 * Claims PNG data and has a second QImageReader on the same device decode it. The calling reader
 * asks capabilities(), then gets a PngHandler from create(), which passes reads and options to
 * that inner reader. The inner reader's own lookup can come back to capabilities() on the same
 * thread, where g_delegating makes the plugin decline, so the call does not recurse.
 */
#include "app/OrvelPngImagePlugin.h"

#include <QImage>
#include <QImageIOHandler>
#include <QImageReader>
#include <QRect>
#include <QSize>
#include <QVariant>

#include <memory>

namespace {

const QByteArray kPngSignature("\x89PNG\r\n\x1a\n", 8);

// Set while the built-in decoder reads for us, so that its own handler lookup passes us by.
thread_local int g_delegating = 0;

struct Delegating
{
    // A counter and not a flag, so that the end of a nested guard leaves the outer one in force.
    Delegating() { ++g_delegating; }
    ~Delegating() { --g_delegating; }
};

bool looksLikePng(QIODevice *device)
{
    // peek leaves the bytes in the device, so decoding still starts at the signature. With fewer
    // than 8 bytes left the comparison fails.
    return device && device->isReadable() && device->peek(kPngSignature.size()) == kPngSignature;
}

// Forwards to a reader bound to Qt's own PNG decoder, with no search among the plugins.
class PngHandler : public QImageIOHandler
{
public:
    bool canRead() const override
    {
        if (!looksLikePng(device()))
            return false;
        setFormat("png");
        return true;
    }

    bool read(QImage *image) override
    {
        QImageReader *reader = inner();
        if (!reader)
            return false;
        Delegating guard;
        return reader->read(image);
    }

    bool supportsOption(ImageOption option) const override
    {
        // Answering true makes the calling reader leave scaling and cropping to this handler, so
        // an option listed here also needs its case in option() and, if it can be set, in
        // setOption().
        switch (option) {
        case Size:
        case ImageFormat:
        case ScaledSize:
        case ClipRect:
        case ScaledClipRect:
            return true;
        default:
            return false;
        }
    }

    QVariant option(ImageOption option) const override
    {
        QImageReader *reader = inner();
        if (!reader)
            return QVariant();
        Delegating guard;
        switch (option) {
        case Size:
            return reader->size();
        case ImageFormat:
            return int(reader->imageFormat());
        case ScaledSize:
            return reader->scaledSize();
        case ClipRect:
            return reader->clipRect();
        case ScaledClipRect:
            return reader->scaledClipRect();
        default:
            return QVariant();
        }
    }

    void setOption(ImageOption option, const QVariant &value) override
    {
        QImageReader *reader = inner();
        if (!reader)
            return;
        if (option == ScaledSize)
            reader->setScaledSize(value.toSize());
        else if (option == ClipRect)
            reader->setClipRect(value.toRect());
        else if (option == ScaledClipRect)
            reader->setScaledClipRect(value.toRect());
    }

private:
    QImageReader *inner() const
    {
        // Built on first use because create() sets the device after construction. The reader stays
        // bound to that device and is kept, so a size or clip rectangle given to setOption() still
        // holds when read() runs.
        if (!m_reader && device()) {
            Delegating guard;
            m_reader = std::make_unique<QImageReader>(device(), QByteArrayLiteral("png"));
            m_reader->setAutoDetectImageFormat(false);
        }
        return m_reader.get();
    }

    mutable std::unique_ptr<QImageReader> m_reader;
};

} // namespace

QImageIOPlugin::Capabilities OrvelPngImagePlugin::capabilities(QIODevice *device, const QByteArray &format) const
{
    // An empty format is declined here too. Without a device the name alone decides, as there is
    // no content to check.
    if (g_delegating || format.toLower() != QByteArrayLiteral("png"))
        return {};
    // A file named .png that holds another format is left to the plugins that read it.
    if (device && !looksLikePng(device))
        return {};
    return CanRead;
}

QImageIOHandler *OrvelPngImagePlugin::create(QIODevice *device, const QByteArray &format) const
{
    // The caller takes ownership of the handler; the device remains the caller's.
    auto *handler = new PngHandler;
    handler->setDevice(device);
    handler->setFormat(format.isEmpty() ? QByteArrayLiteral("png") : format);
    return handler;
}
