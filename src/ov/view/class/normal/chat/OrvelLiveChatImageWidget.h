#pragma once

#include <QStringList>
#include <QWidget>

// The chat picture viewer, a window of its own.
class OrvelLiveChatImageWidget : public QWidget
{
    Q_OBJECT
public:
    explicit OrvelLiveChatImageWidget(QWidget *parent = nullptr);

    void showImages(const QStringList &images, int index)
    {
        m_images = images;
        m_index = index;
    }
    QStringList images() const { return m_images; }
    int currentIndex() const { return m_index; }

private:
    QStringList m_images;
    int m_index = 0;
};
