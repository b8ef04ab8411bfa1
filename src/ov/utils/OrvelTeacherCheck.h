#pragma once

#include <QString>

// The one test for messages only a teacher may send (next class, and the teacher-only types of
// the later class features). A sender may act as teacher when its user id is a teacher in the
// class's member list, or when it is not a member of the class at all and declares role 2 (the
// administrator's and observer's tools never appear in that list). A student of the class never,
// whatever its envelope says.
//
// The envelope's sender is self-declared: this stops a listed student from acting as teacher; it
// does not stop a forged sender id, which the transports cannot tell apart.
class OrvelTeacherCheck
{
public:
    OrvelTeacherCheck() = delete;

    // Reads the member list of the current class in the session store.
    static bool admits(const QString &senderUid, int declaredRole);
};
