#pragma once

#include <QList>
#include <QSize>
#include <QString>

// Screen scale chosen at start-up; the PDF renderer multiplies its zoom by it. 1.0 until start-up
// computes it, and when the user set one of Qt's scale variables.
extern float displayScale;

namespace OrvelScreenScale {

struct Result
{
    QString factors;      // "f1;f2;..." one factor per screen, in screen order
    bool write = false;   // whether the last screen asked for scaling
    float lastFactor = 1.0f;
};

// The factors for screens of these sizes, with the system's DPI scale. Pure, so it can be tested
// without screens.
Result compute(const QList<QSize> &screens, double dpiScale);

// True when the user already chose a scale through QT_AUTO_SCREEN_SCALE_FACTOR, QT_SCALE_FACTOR or
// QT_SCREEN_SCALE_FACTORS.
bool userScaleSet();

} // namespace OrvelScreenScale

// Lists the screens with a temporary application object, then sets QT_SCREEN_SCALE_FACTORS when the
// last screen needs scaling and stores the last factor in displayScale. Called before the real
// application object exists.
void applyScreenScaleFactors();
