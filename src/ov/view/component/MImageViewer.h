#pragma once

#include <QSize>
#include <QWidget>

#include <memory>

class MImageZoom;
class MScrollArea;
class QLabel;

// A picture view with zoom steps, panned by dragging.
class MImageViewer : public QWidget
{
    Q_OBJECT
public:
    explicit MImageViewer(QWidget *parent = nullptr);
    ~MImageViewer() override;

    // The picture's size, or an empty size (and the shown picture kept) when the file does not load.
    QSize loadImage(const QString &path);
    void zoomIn();
    void zoomOut();
    void zoomReset();

    float zoomStep() const;
    QSize shownSize() const;
    MScrollArea *scrollArea() const { return m_scrollArea; }

private:
    void showScaled();

    QLabel *m_label = nullptr;
    MScrollArea *m_scrollArea = nullptr;
    std::unique_ptr<MImageZoom> m_zoom;
};
