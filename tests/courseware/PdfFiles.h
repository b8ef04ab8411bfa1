#pragma once

#include <QColor>
#include <QFile>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSizeF>
#include <QString>
#include <QStringList>

// PDF files for the courseware tests, written by the test itself.
namespace PdfFiles {

// The colour of page i's band: distinct, saturated, easy to find in a screen grab.
inline QColor bandColour(int page)
{
    return QColor::fromHsv((page * 47) % 360, 255, 220);
}

// `pages` pages of `points` size; each page white with a band of its own colour across its middle
// third and, at its top left, a black square a tenth of the width wide (to tell the orientation).
inline bool writeBandPdf(const QString &path, int pages, const QSizeF &points = QSizeF(600, 800),
                         const QColor &only = QColor())
{
    QPdfWriter writer(path);
    writer.setResolution(72);
    writer.setPageSize(QPageSize(points, QPageSize::Point));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter painter(&writer);
    if (!painter.isActive())
        return false;
    const double w = points.width();
    const double h = points.height();
    for (int i = 0; i < pages; ++i) {
        if (i > 0)
            writer.newPage();
        painter.fillRect(QRectF(0, 0, w, h), Qt::white);
        painter.fillRect(QRectF(0, h / 3, w, h / 3), only.isValid() ? only : bandColour(i));
        painter.fillRect(QRectF(0, 0, w / 10, w / 10), Qt::black);
    }
    return painter.end();
}

// A PDF of the given objects (numbered from 1, bodies without "n 0 obj"), object 1 the catalogue,
// with a correct cross-reference table; `trailerExtra` goes into the trailer.
inline bool writeRawPdf(const QString &path, const QStringList &objects, const QString &trailerExtra = QString())
{
    QByteArray out = "%PDF-1.4\n";
    QList<int> offsets;
    for (int i = 0; i < objects.size(); ++i) {
        offsets.append(out.size());
        out += QByteArray::number(i + 1) + " 0 obj\n" + objects.at(i).toLatin1() + "\nendobj\n";
    }
    const int xref = out.size();
    out += "xref\n0 " + QByteArray::number(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (int offset : offsets)
        out += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    out += "trailer\n<< /Size " + QByteArray::number(objects.size() + 1) + " /Root 1 0 R " + trailerExtra.toLatin1()
        + " >>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(out) == out.size();
}

// One page with the given media box.
inline bool writeOnePagePdf(const QString &path, const QString &mediaBox, const QString &trailerExtra = QString(),
                            const QStringList &more = QStringList())
{
    QStringList objects{QStringLiteral("<< /Type /Catalog /Pages 2 0 R >>"),
                        QStringLiteral("<< /Type /Pages /Kids [3 0 R] /Count 1 >>"),
                        QStringLiteral("<< /Type /Page /Parent 2 0 R /MediaBox [%1] >>").arg(mediaBox)};
    objects += more;
    return writeRawPdf(path, objects, trailerExtra);
}

// A document that needs a password to open: standard security with owner and user keys that the
// empty password does not match.
inline bool writeLockedPdf(const QString &path)
{
    const QString key = QStringLiteral("<") + QString(64, QLatin1Char('7')) + QStringLiteral(">");
    return writeOnePagePdf(path, QStringLiteral("0 0 600 800"),
                           QStringLiteral("/Encrypt 4 0 R /ID [<0123456789abcdef0123456789abcdef> "
                                          "<0123456789abcdef0123456789abcdef>]"),
                           {QStringLiteral("<< /Filter /Standard /V 1 /R 2 /O %1 /U %1 /P -4 >>").arg(key)});
}

} // namespace PdfFiles
