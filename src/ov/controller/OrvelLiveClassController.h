#pragma once

#include "controller/OrvelController.h"
#include "utils/OrvelViewIds.h"

#include <QTimer>

class NxAny;

class OrvelLiveClassController : public OrvelController
{
    Q_OBJECT
public:
    explicit OrvelLiveClassController(const QString &name = OrvelViewIds::LIVE_CLASS);
    ~OrvelLiveClassController() override;

    static constexpr int kCheckIntervalMs = 5000;

    void onImLoginSuccess() override;
    void onRcvMessage(int type, const QVariantMap &data, const QVariantMap &sender) override;
    bool isHandleMessage(int type) override;
    void onInvalidated() override;
    void setupView(IOrvelView *view) override;
    void releaseView() override;
    void disponse() override;

    QTimer *checkTimer() { return &classCheck; }

private slots:
    void onClassCheck();

private:
    void onJoinClass(const QString &event, const NxAny &data);
    void onForceQuitClass(const QString &event, const NxAny &data);
    void onLiveShowMax(const QString &event, const NxAny &data);
    void onLiveShowMin(const QString &event, const NxAny &data);
    void onShowLikeEffect(const QString &event, const NxAny &data);
    void onShowTooltips(const QString &event, const NxAny &data);
    void onAppraiseTeacherComplete(const QString &event, const NxAny &data);

    IOrvelModel *model = nullptr;
    IOrvelModel *stickerModel = nullptr;
    IOrvelModel *beautyModel = nullptr;
    IOrvelModel *teaScheduleModel = nullptr;
    QTimer classCheck;
};
