#pragma once

#include <QString>

// Who this program is and where its data lives. The settings store and the helpers both read it, so
// neither needs the other for it (OrvelHelper builds on OrvelIniValue, never the other way round).
namespace OrvelAppContext {
// The edition role (OrvelRole): the student edition unless the edition's entry fixes another.
int role();
// Lets a test run the other editions; the program itself never calls it.
void setRoleForTesting(int role);
// The edition's entry fixes its role once, before the application object exists; false (and
// nothing changed) when it comes later or a second time.
bool fixRole(int role);
// Names the edition's single-instance guard and data root: "tarvo-teacher" for the teacher
// edition, "tarvo" otherwise, whatever the program file is called.
QString editionName();
// The first per-user application data location; the program's folder when there is none.
QString dataLocation();
} // namespace OrvelAppContext
