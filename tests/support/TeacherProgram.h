#pragma once

#include <QMap>
#include <QRect>
#include <QString>

class PeerProcess;
class QProcess;
class StandInService;

// The real bin/tarvo-teacher driven from outside under Xvfb, for the teacher edition's end-to-end tests.
namespace TeacherProgram {

// The places of the last log line that starts with `head` ("name x,y wxh; ..."), by name.
QMap<QString, QRect> placesInLog(const QString &log, const QString &head);

// Signs the teacher in on the started program by real input, picks `classId` in the home window's
// class list and starts the class; true once `student` has the teacher's arrival (message 103).
// On false, `error` says where it stopped.
bool enterClass(QProcess &program, const StandInService &standin, PeerProcess &student, const QString &classId,
                QString *error);

} // namespace TeacherProgram
