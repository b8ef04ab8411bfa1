#pragma once

#include <QString>

// Who this program is and where its data lives. The settings store and the helpers both read it, so
// neither needs the other for it (OrvelHelper builds on OrvelIniValue, never the other way round).
namespace OrvelAppContext {
// The edition role (OrvelRole): this build is the student edition.
int role();
// Lets a test run the other editions; the program itself never calls it.
void setRoleForTesting(int role);
// The first per-user application data location; the program's folder when there is none.
QString dataLocation();
} // namespace OrvelAppContext
