#include "view/common/OrvelView.h"

#include "app/OrvelAppFacade.h"
#include "controller/OrvelController.h"

OrvelView::OrvelView(const QString &name)
    : name(name)
{
}

OrvelView::~OrvelView()
{
    // Several views can carry one identifier and the controller keeps the last one bound: only the
    // bound view may unbind, or closing an older view would strand the newer one.
    IOrvelCtroller *controller = getController();
    if (!controller)
        return;
    auto *base = dynamic_cast<OrvelController *>(controller);
    if (base && base->boundView() != this)
        return;
    controller->releaseView();
}

const QString &OrvelView::getName() const
{
    return name;
}

IOrvelCtroller *OrvelView::getController() const
{
    return OrvelAppFacade::instance().getController(name);
}
