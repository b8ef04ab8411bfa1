#include "view/schedule/OrvelScheduleWidget.h"

#include "app/OrvelEvents.h"
#include "utils/OrvelSessionData.h"
#include "utils/OrvelViewIds.h"
#include "view/common/OrvelMessagePresenter.h"
#include "view/common/OrvelQuitWidget.h"

#include <QPointer>

OrvelScheduleWidget::OrvelScheduleWidget(QWidget *parent, const QString &viewId)
    : MFramelessWindow(parent)
    , OrvelView(viewId)
{
}

OrvelScheduleWidget::~OrvelScheduleWidget() = default;

void OrvelScheduleWidget::onBtnCloseClicked()
{
    if (OrvelSessionData::instance().isInClass()) {
        OrvelMessagePresenter::information(nullptr, tr("Tips"), tr("You can`t close schedule in class !"));
        return;
    }
    // The window may be deleted while the dialog runs (a sign-out after a failed refresh); the
    // dialog, its child, goes with it.
    QPointer<OrvelQuitWidget> dialog = new OrvelQuitWidget(this);
    connect(dialog, &OrvelQuitWidget::quitApp, [] { OrvelEvents::dispatch(OrvelEvents::APP_QUIT_EVENT); });
    connect(dialog, &OrvelQuitWidget::logoutApp,
            [] { OrvelEvents::dispatch(OrvelEvents::APP_LOGOUT_EVENT, OrvelViewIds::LOGIN); });
    dialog->exec();
    delete dialog.data();
}
