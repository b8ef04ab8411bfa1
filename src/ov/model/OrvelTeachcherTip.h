#pragma once

#include <QString>

// One teaching tip of a courseware page.
struct OrvelTeachcherTip
{
    int type = 0; // 1 the course's (teacher's) tip; any other value one of the user's own notes
    int flag = 0; // material kind the tip belongs to: 0 PDF, 1 animated courseware
    QString text;
};
