#include "view/faceNama/OrvelFaceNamaWidget.h"

#include <QCloseEvent>

OrvelFaceNamaWidget::OrvelFaceNamaWidget(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("OrvelFaceNamaWidget"));
    setAttribute(Qt::WA_StyledBackground, true);
    setStyleSheet(QStringLiteral("#OrvelFaceNamaWidget { background-color: #3a3d4e; border-radius: 6px; }"));
    resize(320, 260);
}

void OrvelFaceNamaWidget::closeEvent(QCloseEvent *event)
{
    emit sigClose();
    QWidget::closeEvent(event);
}
