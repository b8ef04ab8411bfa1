#pragma once

#include "controller/OrvelController.h"
#include "utils/OrvelViewIds.h"
#include "view/faceNama/OrvelStickerNamaWidget.h"

#include <QPointer>

class OrvelStickerNamaModel;

// Face stickers: applies one to the own camera through the live engine, or sends it to the class
// as message 801, which every member applies to its own camera when the teacher sent it.
class OrvelStickerNamaController : public OrvelController
{
    Q_OBJECT
public:
    explicit OrvelStickerNamaController(const QString &name = OrvelViewIds::STICKER);
    ~OrvelStickerNamaController() override;

    void applySticker(int bundleType, const QString &bundleItem);
    void sendSticker(int bundleType, const QString &bundleItem);

    bool isHandleMessage(int type) override;
    void onRcvMessage(int type, const QVariantMap &data, const QVariantMap &sender) override;
    void setupView(IOrvelView *view) override;
    void releaseView() override;

    OrvelStickerNamaWidget *panel() const { return m_panel; }

private:
    OrvelStickerNamaModel *model = nullptr;
    QPointer<OrvelStickerNamaWidget> m_panel;
};
