/*
 * Swaps the program's single top-level window in response to bus events, and ends the event loop
 * on the quit event. The constructor subscribes two handlers for the lifetime of the object, and
 * the destructor removes the same event and handler pairs. A view change, a logout and a forced
 * class exit all reach onChangeView with a view identifier as their data; it retires the old
 * window, has createWindow build the next one and shows it.
 */
#include "app/OrvelViewManager.h"

#include "app/OrvelEvents.h"
#include "log/OrvelLogger.h"
#include "utils/OrvelViewIds.h"
#include "view/login/OrvelLoginWidget.h"
#include "view/schedule/OrvelAdminScheduleWdiget.h"
#include "view/schedule/student/OrvelStuScheduleWidget.h"
#include "view/schedule/teacher/OrvelTeaScheduleWidget.h"

#include <QCoreApplication>
#include <QDebug>
#include <QWidget>

OrvelViewManager::OrvelViewManager()
{
    auto &bus = NxEventDispatcher::instance();
    bus.registEventHandle(OrvelEvents::APP_QUIT_EVENT, &OrvelViewManager::onAppQuit, this);
    bus.registEventHandle(OrvelEvents::CHANGE_VIEW_EVENT, &OrvelViewManager::onChangeView, this);
    bus.registEventHandle(OrvelEvents::APP_LOGOUT_EVENT, &OrvelViewManager::onChangeView, this);
    bus.registEventHandle(OrvelEvents::FORCE_QUIT_CLASS, &OrvelViewManager::onChangeView, this);
}

OrvelViewManager::~OrvelViewManager()
{
    auto &bus = NxEventDispatcher::instance();
    bus.removeEventHandle(OrvelEvents::APP_QUIT_EVENT, &OrvelViewManager::onAppQuit, this);
    bus.removeEventHandle(OrvelEvents::CHANGE_VIEW_EVENT, &OrvelViewManager::onChangeView, this);
    bus.removeEventHandle(OrvelEvents::APP_LOGOUT_EVENT, &OrvelViewManager::onChangeView, this);
    bus.removeEventHandle(OrvelEvents::FORCE_QUIT_CLASS, &OrvelViewManager::onChangeView, this);
    if (curWindow)
        curWindow->deleteLater();
}

void OrvelViewManager::onAppQuit(const QString &, const NxAny &)
{
    OrvelLogger::instance().shutdown();
    if (curWindow) {
        curWindow->deleteLater();
        // Cleared by hand because deleteLater only schedules the deletion: until the event loop
        // runs it, the QPointer would still point at the old window.
        curWindow = nullptr;
    }
    QCoreApplication::exit(0);
}

void OrvelViewManager::onChangeView(const QString &event, const NxAny &data)
{
    const QString viewName = nxAnyValue<QString>(data);
    curViewName = viewName;
    if (curWindow)
        curWindow->deleteLater();
    // Only CHANGE_VIEW_EVENT gives autoLogin = true, so a logout that leads to LOGIN builds the
    // sign-in window with false. For an unknown identifier curWindow becomes null, while the old
    // window still goes and curViewName keeps the unknown name.
    curWindow = createWindow(viewName, event == QLatin1String(OrvelEvents::CHANGE_VIEW_EVENT));
    if (curWindow)
        curWindow->show();
}

QWidget *OrvelViewManager::createWindow(const QString &viewName, bool autoLogin)
{
    if (viewName == QLatin1String(OrvelViewIds::LOGIN))
        return new OrvelLoginWidget(autoLogin);
    if (viewName == QLatin1String(OrvelViewIds::STU_SCHEDULE))
        return new OrvelStuScheduleWidget();
    if (viewName == QLatin1String(OrvelViewIds::TEA_SCHEDULE))
        return new OrvelTeaScheduleWidget();
    if (viewName == QLatin1String(OrvelViewIds::ADMIN_SCHEDULE))
        return new OrvelAdminScheduleWdiget();
    // No window for it: a mistyped identifier would otherwise leave the user with none, silently.
    qWarning() << "no window for view identifier" << viewName;
    return nullptr;
}
