#pragma once

#include "view/common/IOrvelView.h"

// Base of every feature view: keeps the view identifier and finds the controller through the app
// facade. The feature view's own constructor binds (getController()->setupView(this)) once its
// widgets exist; the destructor releases the binding.
class OrvelView : public IOrvelView
{
public:
    explicit OrvelView(const QString &name);
    ~OrvelView() override;

    const QString &getName() const override;
    IOrvelCtroller *getController() const override;

private:
    QString name;
};
