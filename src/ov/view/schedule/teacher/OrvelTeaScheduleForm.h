/*
 * Holds pointers to the widgets of the teacher schedule window so that other classes can fill them
 * and connect to them. The pointers are null until setupUi has run, and objects that use the form,
 * such as the class list delegate, must be created after that. The window passed to setupUi owns
 * the widgets; the form deletes nothing and must not be used once the window is destroyed.
 */
#pragma once

#include <QCoreApplication>

class QLabel;
class QListWidget;
class QPushButton;
class QScrollArea;
class QWidget;

// The widgets of the teacher schedule window, built in code; the names are the object names the
// logic and the style sheets use.
class OrvelTeaScheduleForm
{
    // Provides tr() with this class name as translation context, since the form is not a QObject.
    Q_DECLARE_TR_FUNCTIONS(OrvelTeaScheduleForm)
public:
    void setupUi(QWidget *window);
    // Needs a prior setupUi, and can be repeated when the language changes.
    void retranslateUi(QWidget *window);

    QWidget *widgetTitleBar = nullptr;
    QWidget *wdtIcon = nullptr;
    QPushButton *btnMini = nullptr;
    QPushButton *btnClose = nullptr;

    QWidget *widgetLeft = nullptr;
    QLabel *labelAvatar = nullptr;
    QLabel *labelSelfName = nullptr;
    QPushButton *btnMemberCenter = nullptr;
    QPushButton *btnRefresh = nullptr;
    QPushButton *btnSetting = nullptr;
    QLabel *labelClockHour = nullptr;
    QLabel *labelClockMin = nullptr;
    QLabel *labelClockSecond = nullptr;
    QPushButton *btnClock = nullptr;
    QListWidget *classListWidget = nullptr;

    QWidget *widgetRight = nullptr;
    QLabel *emptyLabel = nullptr;
    QScrollArea *detailScrollerArea = nullptr;
    QWidget *detailContents = nullptr;
    QLabel *labelClassTime = nullptr;
    QLabel *labelDate = nullptr;
    QLabel *labelCST = nullptr;
    QLabel *labelClassIdTitle = nullptr;
    QLabel *classId = nullptr;
    QLabel *labelToolTitle = nullptr;
    QLabel *toolName = nullptr;
    QLabel *labelMaterialTitle = nullptr;
    QLabel *classMaterial = nullptr;
    QPushButton *btnDownLoad = nullptr;
    QPushButton *btnJoinClass = nullptr;
    QPushButton *btnMemo = nullptr;
    QLabel *labelStudentsTitle = nullptr;
    QWidget *studentsWidget = nullptr;
    QLabel *labelStudentAvatar = nullptr;
    QLabel *labelStudentName = nullptr;
    QLabel *labelSex = nullptr;
    QLabel *labelGrdLevel = nullptr;
    QLabel *labelGoal = nullptr;
    QLabel *labelUserId = nullptr;
    QLabel *labelAge = nullptr;
    QLabel *labelImNum = nullptr;
};
