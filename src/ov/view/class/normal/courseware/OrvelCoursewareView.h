#pragma once

#include "model/OrvelCircularShape.h"
#include "model/OrvelMaskData.h"
#include "model/OrvelPaintShape.h"
#include "view/class/normal/courseware/OrvelPdfDocument.h"

#include <QImage>
#include <QSize>
#include <QVector>
#include <QWidget>

class OrvelPaintBoard;

// The class's PDF: the download progress until it arrives, "No teaching materials" when the class
// has none, else one page in zoom steps with the drawing board over it.
class OrvelCoursewareView : public QWidget
{
    Q_OBJECT
public:
    enum State { STATE_DOWNLOADING = 0, STATE_NO_MATERIAL = 1, STATE_PAGE = 2 };
    static constexpr int kDefaultZoomIndex = 2; // 1.0

    explicit OrvelCoursewareView(QWidget *parent = nullptr);
    ~OrvelCoursewareView() override;

    // An empty path shows "No teaching materials".
    void openDocument(const QString &path);
    bool isLoaded() const { return m_loaded; }
    void gotoPage(int page);
    void zoomIn();
    void zoomOut();
    void resetZoom();
    // The space the courseware widget offers; the page is fitted into it times the zoom step.
    void setViewSize(const QSize &size);
    void setProgress(float progress);

    int curPage() const { return m_curPage; }
    int pageCount() const { return m_pageCount; }
    // The current page rendered to fit width × height; null without one.
    QImage renderPage(int width, int height);

    void setPageShapes(const QVector<OrvelPaintShape> &shapes);
    void addShape(const OrvelPaintShape &shape);
    int getPenMode() const;
    void setPenMode(int mode);
    void setPenColor(const QColor &color);
    void setFontSize(int size);
    void setPenWidth(int width);
    void setMaskSize(int size);
    void showMask(float x, float y, float width, float height);

    int state() const { return m_state; }
    float zoomStep() const;
    int zoomIndex() const { return m_zoomIndex; }
    const QImage &pageImage() const { return m_pageImage; }
    OrvelPaintBoard *board() const { return m_board; }
    OrvelPdfDocument &document() { return m_document; }
    const OrvelCircularShape &maskShape() const { return m_maskShape; }

signals:
    void onPaintShape(OrvelPaintShape paintObject);
    void onCoursewarePageChange(int page);
    void sigPaintMask(OrvelMaskData maskData, int nCurPage);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QSize targetSize() const;
    void renderCurrent();
    void fitView();
    void drawCentredText(QPainter &painter, const QString &text);

    OrvelPdfDocument m_document;
    OrvelPaintBoard *m_board = nullptr;
    QSize m_availableSize;
    QString m_path;
    QImage m_pageImage;
    const QVector<float> m_zoomSteps{0.5f, 0.75f, 1.0f, 1.25f, 1.75f, 2.0f, 2.5f, 3.0f};
    int m_curPage = 0;
    int m_pageCount = 0;
    int m_zoomIndex = kDefaultZoomIndex;
    float m_progress = 0;
    int m_state = STATE_DOWNLOADING;
    OrvelCircularShape m_maskShape;
    OrvelMaskData m_maskData;
    bool m_loaded = false;
};
