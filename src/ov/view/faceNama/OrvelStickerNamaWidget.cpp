#include "view/faceNama/OrvelStickerNamaWidget.h"

OrvelStickerNamaWidget::OrvelStickerNamaWidget(const QString &userId, QWidget *parent)
    : QWidget(parent)
    , m_userId(userId)
{
    setObjectName(QStringLiteral("OrvelStickerNamaWidget"));
    setAttribute(Qt::WA_StyledBackground, true);
    setStyleSheet(QStringLiteral("#OrvelStickerNamaWidget { background-color: #3a3d4e; border-radius: 6px; }"));
    resize(260, 300);
}
