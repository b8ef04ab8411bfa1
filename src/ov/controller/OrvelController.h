#pragma once

#include "controller/IOrvelCtroller.h"

#include "NxEventDispatcher.h"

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
    template <typename T>
    using EventHandler = void (T::*)(const QString &, const NxAny &);
    // Registers (on) or removes (off) one handler of `self` per event name.
    template <typename T>
    static void setEventHandlers(T *self, const QVector<QPair<const char *, EventHandler<T>>> &table, bool on)
    {
        NxEventDispatcher &bus = NxEventDispatcher::instance();
        for (const auto &entry : table) {
            if (on)
                bus.registEventHandle(entry.first, entry.second, self);
            else
                bus.removeEventHandle(entry.first, entry.second, self);
        }
    }

    const QString name;
    IOrvelView *view = nullptr;
};
