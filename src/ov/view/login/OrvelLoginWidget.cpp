#include "view/login/OrvelLoginWidget.h"

#include "controller/IOrvelCtroller.h"

OrvelLoginWidget::OrvelLoginWidget(bool autoLogin, QWidget *parent)
    : QWidget(parent)
    , OrvelView(QStringLiteral("orvel_login"))
{
    Q_UNUSED(autoLogin)
    setWindowTitle(QStringLiteral("tarvo"));
    if (IOrvelCtroller *controller = getController())
        controller->setupView(this);
}

OrvelLoginWidget::~OrvelLoginWidget() = default;
