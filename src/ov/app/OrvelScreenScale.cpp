#include "app/OrvelScreenScale.h"

#include "utils/OrvelHelper.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>

#include <fontconfig/fontconfig.h>

float displayScale = 1.0f;

namespace OrvelScreenScale {

Result compute(const QList<QSize> &screens, double dpiScale)
{
    static const float steps[] = {1.0f, 1.25f, 1.5f, 1.75f, 2.0f};
    constexpr int stepCount = int(sizeof(steps) / sizeof(steps[0]));
    qint64 thresholds[stepCount];
    for (int i = 0; i < stepCount; ++i)
        thresholds[i] = qint64((steps[i] * 1920.0f) * (steps[i] * 1080.0f));

    Result r;
    for (const QSize &s : screens) {
        const qint64 area = qint64(s.height()) * qint64(s.width());
        int k = -1;
        for (int i = 0; i < stepCount; ++i) {
            if (thresholds[i] >= area) {
                k = i;
                break;
            }
        }
        float factor;
        if (k < 0) {
            factor = 2.0f;
            r.write = true;
        } else if (k > 0 || area >= thresholds[0]) {
            factor = std::min(2.0f, float(steps[k] * dpiScale));
            r.write = true;
        } else {
            factor = 1.0f;
            r.write = false;
        }
        r.lastFactor = factor;
        r.factors += QStringLiteral("%1;").arg(double(factor));
    }
    return r;
}

bool userScaleSet()
{
    return qEnvironmentVariableIsSet("QT_AUTO_SCREEN_SCALE_FACTOR") || qEnvironmentVariableIsSet("QT_SCALE_FACTOR")
        || qEnvironmentVariableIsSet("QT_SCREEN_SCALE_FACTORS");
}

Screens probeScreens()
{
    Screens screens;
    // Qt's font database hands fontconfig's configuration back when the probe goes (loading it
    // first if nobody had), so the real application would parse every configuration file and
    // font cache a second time. Holding one reference for the run keeps the first load for it.
    static FcConfig *const fontConfig = FcConfigReference(nullptr);
    Q_UNUSED(fontConfig)
    int argc = 0;
    // Screens and their DPI need no widgets: the lighter application object does.
    QGuiApplication probe(argc, nullptr);
    for (QScreen *screen : QGuiApplication::screens())
        screens.sizes.append(screen->geometry().size());
    screens.dpiScale = OrvelHelper::getDpiScale();
    return screens;
}

bool applyToEnvironment(const std::function<Screens()> &listScreens)
{
    if (userScaleSet())
        return false;
    const Screens screens = listScreens();
    const Result r = compute(screens.sizes, screens.dpiScale);
    if (!screens.sizes.isEmpty())
        displayScale = r.lastFactor;
    if (r.write)
        qputenv("QT_SCREEN_SCALE_FACTORS", r.factors.toLocal8Bit());
    return true;
}

} // namespace OrvelScreenScale

void applyScreenScaleFactors()
{
    OrvelScreenScale::applyToEnvironment(&OrvelScreenScale::probeScreens);
}
