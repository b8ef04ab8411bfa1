#pragma once

#include "view/common/MFramelessWindow.h"

#include <QStringList>

class MImageViewer;
class QPushButton;

// The chat's picture viewer: one picture at a time with previous, next and zoom buttons, in a
// frameless window of its own.
class OrvelLiveChatImageWidget : public MFramelessWindow
{
    Q_OBJECT
public:
    explicit OrvelLiveChatImageWidget(QWidget *parent = nullptr);

    void showImages(const QStringList &images, int index);
    QStringList images() const { return m_images; }
    int currentIndex() const { return m_index; }

    QWidget *wdtTitle = nullptr;
    QPushButton *btnMin = nullptr;
    QPushButton *btnMax = nullptr;
    QPushButton *btnClose = nullptr;
    QPushButton *btnPreImage = nullptr;
    QPushButton *btnNextImage = nullptr;
    QPushButton *btnZoomIn = nullptr;
    QPushButton *btnZoomReset = nullptr;
    QPushButton *btnZoomOut = nullptr;
    MImageViewer *wdtImageView = nullptr;

public slots:
    void onBtnPreImage();
    void onBtnNextImage();
    void onBtnZoomIn();
    void onBtnZoomOut();
    void onBtnZoomReset();

private:
    void buildForm();
    void toggleMaximised();

    QStringList m_images;
    int m_index = -1;
};
