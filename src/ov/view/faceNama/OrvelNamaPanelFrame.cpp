/*
 * Builds the shared frame and the picture buttons of the panels, leaving the behaviour to the
 * caller. The widgets belong to their Qt parents, so the returned Parts holds plain pointers that
 * stay valid only as long as the panel lives. The caller adds its content to rootLayout and
 * connects the close button, which does nothing by itself.
 */
#include "view/faceNama/OrvelNamaPanelFrame.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

namespace OrvelNamaPanelFrame {

// The panel must not have a layout yet, since this installs one. The prefix makes the names of
// root and bar distinct: "faceNama" gives "faceNamaRootView" and "faceNamaTitle".
Parts build(QWidget *panel, const QString &prefix, const QString &title)
{
    Parts parts;
    auto *outer = new QVBoxLayout(panel);
    outer->setContentsMargins(0, 0, 0, 0);
    parts.root = new QWidget(panel);
    parts.root->setObjectName(prefix + QStringLiteral("RootView"));
    parts.root->setAttribute(Qt::WA_StyledBackground, true);
    // The selector uses the object name, so the name must be set first. It also keeps the border
    // and background off the child widgets, which would inherit a rule without a selector.
    parts.root->setStyleSheet(QStringLiteral("#%1 { background-color: rgb(241, 248, 254); border: 1px solid #cccccc; "
                                             "border-radius: 8px; }")
                                  .arg(parts.root->objectName()));
    outer->addWidget(parts.root);
    parts.rootLayout = new QVBoxLayout(parts.root);
    // One pixel on each side keeps the bar and the content from covering the root's border.
    parts.rootLayout->setContentsMargins(1, 1, 1, 1);
    parts.rootLayout->setSpacing(0);

    auto *bar = new QWidget(parts.root);
    bar->setObjectName(prefix + QStringLiteral("Title"));
    bar->setAttribute(Qt::WA_StyledBackground, true);
    bar->setFixedHeight(40);
    bar->setStyleSheet(QStringLiteral("#%1 { border-image: url(:/image/background/head-line.png); }").arg(bar->objectName()));
    auto *barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(16, 0, 12, 0);
    auto *label = new QLabel(title, bar);
    label->setObjectName(QStringLiteral("lblTitle"));
    label->setStyleSheet(QStringLiteral("color: #333333; font-size: 16px;"));
    parts.close = new QPushButton(bar);
    parts.close->setObjectName(QStringLiteral("btnClose"));
    parts.close->setFixedSize(20, 20);
    parts.close->setCursor(Qt::PointingHandCursor);
    parts.close->setStyleSheet(QStringLiteral("#btnClose { border-image: url(:/image/class/btn_close.png); }"));
    barLayout->addWidget(label);
    barLayout->addStretch();
    barLayout->addWidget(parts.close);
    parts.rootLayout->addWidget(bar);
    return parts;
}

// The button is checkable but not exclusive: the caller has to uncheck the others. It is also left
// to the caller to place it in a layout.
QPushButton *pictureButton(QWidget *parent, const QString &objectName, const QString &tip, const QString &image,
                           const QString &checkedImage)
{
    auto *button = new QPushButton(parent);
    button->setObjectName(objectName);
    button->setFixedSize(71, 71);
    button->setCheckable(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setToolTip(tip);
    button->setAccessibleName(tip);
    // Both paths go into one arg() call, which replaces the two markers in a single pass, so a
    // percent sign in the first path is not taken for a marker.
    button->setStyleSheet(QStringLiteral("QPushButton { border-image: url(%1); } QPushButton:checked { border-image: url(%2); }")
                              .arg(image, checkedImage));
    return button;
}

} // namespace OrvelNamaPanelFrame
