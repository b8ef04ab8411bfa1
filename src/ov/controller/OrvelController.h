#pragma once

#include "controller/IOrvelCtroller.h"

#include <QObject>

// Default implementation of the controller interface; base of every feature controller.
class OrvelController : public QObject, public IOrvelCtroller
{
    Q_OBJECT
public:
    explicit OrvelController(const QString &name);
    ~OrvelController() override;

    void onImLoginSuccess() override;
    void onRcvMessage(int type, const QVariantMap &data, const QVariantMap &sender) override;
    // Forwards to the live-message controller, which does the real sending.
    QString sendMessage(int type, const QVariantMap &data, const QString &to) override;
    bool isHandleMessage(int type) override;

    const QString &getName() const final;
    IOrvelModel *getModel() final;
    void onInvalidated() override;
    void setupView(IOrvelView *view) override;
    void releaseView() override;
    void disponse() override;
    void destroy() final;
    void connectLiveEngine() override;
    void disconnectLiveEngine() override;

    IOrvelView *boundView() const { return view; }

protected:
    const QString name;
    IOrvelView *view = nullptr;
};
