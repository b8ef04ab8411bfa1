#pragma once

#include <QPixmap>
#include <QString>
#include <QWidget>
#include <QtTest>

// Grabs a widget and, when TARVO_SCREENSHOT_DIR is set (scripts/screenshots.sh), saves it there as <name>.png.
inline void saveScreenshot(QWidget *widget, const QString &name)
{
    QVERIFY(widget);
    const QPixmap shot = widget->grab();
    QVERIFY(!shot.isNull());
    const QString dir = qEnvironmentVariable("TARVO_SCREENSHOT_DIR");
    if (!dir.isEmpty())
        QVERIFY(shot.save(dir + QLatin1Char('/') + name + QStringLiteral(".png")));
}
