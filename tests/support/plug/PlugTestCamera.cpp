// Linked into every test program (not through the support library, whose unused parts the linker
// may drop): this machine has no camera, so every test starts with the generated one plugged, as
// the shipped deployment file does, and a device prompt never blocks a test. Tests about a missing
// camera unplug it.
#include "OvTestCamera.h"

#include <QCoreApplication>

namespace {
void plugTestCamera()
{
    OvTestCamera::setPlugged(true);
}
} // namespace
Q_COREAPP_STARTUP_FUNCTION(plugTestCamera)
