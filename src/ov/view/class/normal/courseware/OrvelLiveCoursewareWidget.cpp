#include "view/class/normal/courseware/OrvelLiveCoursewareWidget.h"

#include "utils/OrvelSessionData.h"

#include <QImage>

OrvelLiveCoursewareWidget::OrvelLiveCoursewareWidget(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("OrvelLiveCoursewareWidget"));
    setAttribute(Qt::WA_StyledBackground, true);
    setStyleSheet(QStringLiteral("#OrvelLiveCoursewareWidget { background-color: #ffffff; }"));
}

QImage *OrvelLiveCoursewareWidget::renderCurrentPage(int, int)
{
    return nullptr; // no PDF document is open yet
}

void OrvelLiveCoursewareWidget::showMaterialView(bool showPdf)
{
    // Showing the PDF makes it the current material.
    m_materialType = showPdf ? 0 : 1;
    OrvelSessionData::instance().setCurMaterialType(m_materialType);
}
