/*
 * Declares the plain holder of the schedule window's widgets: setupUi fills the pointers, and the
 * window and the week strip then work on the widgets directly.
 */
#pragma once

#include <QCoreApplication>

class QFrame;
class QHBoxLayout;
class QLabel;
class QListWidget;
class QPushButton;
class QScrollArea;
class QVBoxLayout;
class QWidget;

// The widgets of the student schedule window, built in code; the names are the object names the
// logic and the style sheets use.
class OrvelStuScheduleForm
{
    // The class is no QObject, so this macro supplies tr() with the class name as translation
    // context.
    Q_DECLARE_TR_FUNCTIONS(OrvelStuScheduleForm)
public:
    void setupUi(QWidget *window);
    void retranslateUi(QWidget *window);

    // All pointers are null until setupUi has run. The window owns the widgets, so the pointers
    // must not be used once it has destroyed them.
    QFrame *frmSchedule = nullptr;
    QWidget *widgetTitleBar = nullptr;
    QLabel *labelLogo = nullptr;
    QPushButton *btnRefresh = nullptr;
    QPushButton *btnMsg = nullptr;
    QPushButton *btnMinisize = nullptr;
    QPushButton *btnClose = nullptr;
    QWidget *widgetRoot = nullptr;
    QWidget *widgetLeftContainer = nullptr;
    QLabel *labelUserHead = nullptr;
    QLabel *labelUserName = nullptr;
    QPushButton *btnClass = nullptr;
    QPushButton *btnOrder = nullptr;
    QPushButton *btnOnlineService = nullptr;
    QPushButton *btnHelpCenter = nullptr;
    QPushButton *btnPersonCenter = nullptr;
    QPushButton *btnSetting = nullptr;
    QWidget *wdigetCourseDetails = nullptr;
    QWidget *bannerWidget = nullptr;
    QVBoxLayout *bannerLayout = nullptr;
    QPushButton *btnPreWeek = nullptr;
    QWidget *widgetWeek = nullptr;
    QListWidget *dateWidget = nullptr;
    QPushButton *btnNextWeek = nullptr;
    QFrame *line = nullptr;
    QWidget *listCourseDetails = nullptr;
    QScrollArea *classDetailArea = nullptr;
};
