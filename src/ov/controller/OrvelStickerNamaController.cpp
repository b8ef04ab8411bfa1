/*
 * Puts face stickers on the own camera and exchanges them with the class. applySticker() is where
 * both the live engine and the model are changed; sendSticker() sends the choice and changes
 * nothing locally. A received message passes the type check and the teacher check, then ends in
 * applySticker() too.
 */
#include "controller/OrvelStickerNamaController.h"

#include "model/OrvelStickerNamaModel.h"
#include "utils/OrvelMessageType.h"
#include "utils/OrvelTeacherCheck.h"
#include "view/faceNama/OrvelStickerNamaWidget.h"

#include "IOvLiveEngine.h"
#include "OvLiveEngineManager.h"

#include <QDebug>

using OrvelMessageType::IM_STICKER;

namespace {
// A sticker id is a short name; anything longer is no sticker of ours.
constexpr int kMaxItemLength = 64;
} // namespace

OrvelStickerNamaController::OrvelStickerNamaController(const QString &name)
    : OrvelController(name)
{
    model = dynamic_cast<OrvelStickerNamaModel *>(getModel());
}

OrvelStickerNamaController::~OrvelStickerNamaController() = default;

void OrvelStickerNamaController::applySticker(int bundleType, const QString &bundleItem)
{
    // Engine and model are independent: without an engine the choice is still kept in the model.
    if (IOvLiveEngine *engine = OvLiveEngineManager::instance().getLiveEngine())
        engine->setSticker(bundleType, bundleItem);
    if (model) {
        model->setBundleType(bundleType);
        model->setBundleItem(bundleItem);
    }
}

void OrvelStickerNamaController::sendSticker(int bundleType, const QString &bundleItem)
{
    QVariantMap data;
    // These keys must match the ones onRcvMessage() reads.
    data.insert(QStringLiteral("bundleType"), bundleType);
    data.insert(QStringLiteral("bundleItem"), bundleItem);
    sendMessage(IM_STICKER, data, QString());
}

bool OrvelStickerNamaController::isHandleMessage(int type)
{
    return type == IM_STICKER;
}

void OrvelStickerNamaController::onRcvMessage(int type, const QVariantMap &data, const QVariantMap &sender)
{
    if (type != IM_STICKER)
        return;
    // A missing userId or userType reads as an empty text and 0, and admits() decides on those.
    const QString senderId = sender.value(QStringLiteral("userId")).toString();
    // Only the teacher puts stickers on the members' cameras.
    if (!OrvelTeacherCheck::admits(senderId, sender.value(QStringLiteral("userType")).toInt())) {
        qWarning() << "sticker message from a member who is not the teacher dropped:" << senderId;
        return;
    }
    const int bundleType = data.value(QStringLiteral("bundleType")).toInt();
    // Too long an id is cut, not dropped: of 70 characters the first 64 are applied. A missing
    // bundleType becomes 0.
    const QString bundleItem = data.value(QStringLiteral("bundleItem")).toString().left(kMaxItemLength);
    applySticker(bundleType, bundleItem);
}

void OrvelStickerNamaController::setupView(IOrvelView *v)
{
    OrvelController::setupView(v);
    // A view of another type leaves m_panel as it was.
    if (auto *panel = dynamic_cast<OrvelStickerNamaWidget *>(v))
        m_panel = panel;
}

void OrvelStickerNamaController::releaseView()
{
    OrvelController::releaseView();
    m_panel = nullptr;
}
