#pragma once

#include <QList>
#include <QSize>
#include <QString>

#include <functional>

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

struct Screens
{
    QList<QSize> sizes; // in Qt's screen order
    double dpiScale = 1.0;
};

// Lists the screens with a temporary application object; only before the real one exists.
Screens probeScreens();

// The environment side of start-up: when the user chose no scale, lists the screens, sets
// QT_SCREEN_SCALE_FACTORS when the last screen needs scaling and keeps the last factor in
// displayScale. False when a user's scale variable left everything as it was.
bool applyToEnvironment(const std::function<Screens()> &listScreens);

} // namespace OrvelScreenScale

// applyToEnvironment with the real screens. Called before the real application object exists.
void applyScreenScaleFactors();
