#pragma once

#include <QtTest>

// The rows of a table test of a list request's failures, shared by the schedule windows: the
// failure (a name of StandInService::setNamedFailure, or "refused": no answer at all, errCode 0),
// whether a class is running, and whether the user is signed out for it.
inline void addListFailureRows()
{
    QTest::addColumn<QString>("failure");
    QTest::addColumn<bool>("inClass");
    QTest::addColumn<bool>("signedOut");
    QTest::newRow("401 out of class") << "401" << false << true;
    QTest::newRow("401 in class") << "401" << true << false;
    QTest::newRow("session expired") << "expired" << false << true;
    QTest::newRow("no answer at all (errCode 0)") << "refused" << false << true;
    QTest::newRow("no answer in class") << "refused" << true << false;
    QTest::newRow("500") << "500" << false << false;
    QTest::newRow("HTTP 502") << "status502" << false << false;
    QTest::newRow("answer not JSON") << "html" << false << false;
}
