#pragma once

#include <QString>

class QPushButton;
class QVBoxLayout;
class QWidget;

// The frame the beauty and sticker panels share: a rounded root ("<prefix>RootView") holding a
// 40 px title bar ("<prefix>Title": the title and a 20 x 20 close button) over the content area.
namespace OrvelNamaPanelFrame {

struct Parts
{
    QWidget *root = nullptr;
    QVBoxLayout *rootLayout = nullptr; // the title bar is in it; the content goes below
    QPushButton *close = nullptr;
};

Parts build(QWidget *panel, const QString &prefix, const QString &title);

// A checkable 71 x 71 button showing one picture, another one when checked.
QPushButton *pictureButton(QWidget *parent, const QString &objectName, const QString &tip, const QString &image,
                           const QString &checkedImage);

} // namespace OrvelNamaPanelFrame
