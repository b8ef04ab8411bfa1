#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

class QImage;

// The courseware area: pages, drawing board and teacher tips. Until it is built in full it is a
// plain page that keeps the drawing settings, the material type and which view is shown.
class OrvelLiveCoursewareWidget : public QWidget
{
    Q_OBJECT
public:
    explicit OrvelLiveCoursewareWidget(QWidget *parent = nullptr);

    int getPenMode() const { return m_penMode; }
    void setPenMode(int mode) { m_penMode = mode; }
    void setPenColor(const QColor &color) { m_penColor = color; }
    void setFontSize(int size) { m_fontSize = size; }
    void setPenWidth(int width) { m_penWidth = width; }
    void setMaskSize(int size) { m_maskSize = size; }
    void clearPagePaint() { ++m_clears; }
    void cancelPagePaint() { ++m_undos; }
    // Shows or hides the teacher tips pane.
    void onTipsClicked() { m_tipsShown = !m_tipsShown; }
    // The current PDF page drawn at the given size, for the caller to keep; null without a PDF.
    QImage *renderCurrentPage(int width, int height);
    // 0 PDF, 1 animated courseware.
    int getMaterialType() const { return m_materialType; }
    void setMaterialType(int type) { m_materialType = type; }
    // true: the PDF view, false: the animated view.
    void showMaterialView(bool showPdf);
    void setSwitchMaterialEnabled(bool enabled) { m_switchEnabled = enabled; }

    QColor penColor() const { return m_penColor; }
    int fontSize() const { return m_fontSize; }
    int penWidth() const { return m_penWidth; }
    int maskSize() const { return m_maskSize; }
    int clearCount() const { return m_clears; }
    int undoCount() const { return m_undos; }
    bool isTipsShown() const { return m_tipsShown; }
    bool isSwitchMaterialEnabled() const { return m_switchEnabled; }

signals:
    void sigSaveTips(QString tip, int page, QString mid, int mType);

private:
    int m_penMode = -1;
    QColor m_penColor;
    int m_fontSize = 0;
    int m_penWidth = 0;
    int m_maskSize = 0;
    int m_clears = 0;
    int m_undos = 0;
    bool m_tipsShown = false;
    int m_materialType = 0;
    bool m_switchEnabled = true;
};
