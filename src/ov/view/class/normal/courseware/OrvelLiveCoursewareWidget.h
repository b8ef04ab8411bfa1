#pragma once

#include "model/OrvelMaskData.h"
#include "model/OrvelPaintShape.h"
#include "view/common/OrvelView.h"

#include <QColor>
#include <QString>
#include <QVariantMap>
#include <QVector>
#include <QWidget>

class OrvelAnimationCoursewareView;
class OrvelCoursewareView;
class OrvelLiveCoursewareController;
class OrvelLiveCoursewareTool;
class OrvelTeacherCourseTips;
class QImage;
class QScrollArea;
class QSplitter;

// The courseware pane of the normal class view: the PDF page view or the animated lesson (one at
// a time, in a scroll area), the tool strip floating above them and the teacher tips pane below.
// It turns pages, switches the material, passes the drawing settings to both views, relays the
// views' shapes and page changes to the courseware controller and carries out what it asks.
class OrvelLiveCoursewareWidget : public QWidget, public OrvelView
{
    Q_OBJECT
public:
    static constexpr int kShowDelayMs = 1000;

    explicit OrvelLiveCoursewareWidget(QWidget *parent = nullptr);
    ~OrvelLiveCoursewareWidget() override;

    // Tool strip buttons: turn the current view by one page.
    void onNextPage();
    void onPrePage();
    // Turns the current view to the page (counting from 0).
    void gotoPage(int page);
    // The current view's page and page count.
    int currentPage() const;
    int pageCount() const;

    // Opens a file once (a second one of the same kind is not loaded) and turns to the first page.
    void openMaterial(const QString &path, bool isPdf);
    // The lesson file last handed to the animated view.
    QString lessonPath() const { return m_lessonPath; }
    void showNoMaterial(bool show);
    // true: the PDF view, false: the animated view.
    void showMaterialView(bool showPdf);
    void onSwitchMaterial();
    void setSwitchMaterialEnabled(bool enabled);
    bool isSwitchMaterialEnabled() const { return m_switchEnabled; }
    // 0 PDF, 1 animated courseware.
    int getMaterialType() const { return m_materialType; }
    void setMaterialType(int type) { m_materialType = type; }

    int getPenMode() const;
    void setPenMode(int mode);
    void setPenColor(const QColor &color);
    void setFontSize(int size);
    void setPenWidth(int width);
    void setMaskSize(int size);
    void showMask(float x, float y, float width, float height);
    // Another member's mask (message 502): shown or ended, never sent back.
    void applyMaskMessage(const OrvelMaskData &mask);

    // Undo and clear buttons of the class view.
    void cancelPagePaint();
    void clearPagePaint();

    void addShape(const OrvelPaintShape &shape);
    void setPageShapes(const QVector<OrvelPaintShape> &shapes);
    void setDownloadProgress(float progress, bool isPdf);
    void startCountDown(int seconds);
    void stopCountDown();
    void onRcvH5Sync(const QVariantMap &data);
    void setHandControl(bool on);

    // The current PDF page drawn to fit the size, for the caller to keep; null without one.
    QImage *renderCurrentPage(int width, int height);
    // Shows or hides the teacher tips pane.
    void onTipsClicked();
    // The empty view of the class left: no document, no shapes.
    void resetView() override;

    OrvelCoursewareView *pdfView() const { return m_pdfView; }
    OrvelAnimationCoursewareView *animationView() const { return m_animationView; }
    OrvelLiveCoursewareTool *tool() const { return m_tool; }
    OrvelTeacherCourseTips *tips() const { return m_tips; }
    QScrollArea *scrollArea() const { return m_scrollArea; }

    QColor penColor() const { return m_penColor; }
    int fontSize() const { return m_fontSize; }
    int penWidth() const { return m_penWidth; }
    int maskSize() const { return m_maskSize; }
    int clearCount() const { return m_clears; }
    int undoCount() const { return m_undos; }
    bool isTipsShown() const;

signals:
    void sigSaveTips(QString tip, int page, QString mid, int mType);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void buildForm();
    void connectParts();
    void onSaveTips(const QString &text, int page);
    void onCompleteTesting(bool test);
    void applyMaterialView(bool showPdf);
    void updatePageNumber();
    void fitPdfView();
    OrvelLiveCoursewareController *controller() const;

    QSplitter *m_splitter = nullptr;
    QWidget *m_mainWidget = nullptr;
    QScrollArea *m_scrollArea = nullptr;
    QWidget *m_tipsWidget = nullptr;
    OrvelLiveCoursewareTool *m_tool = nullptr;
    OrvelCoursewareView *m_pdfView = nullptr;
    OrvelTeacherCourseTips *m_tips = nullptr;
    OrvelAnimationCoursewareView *m_animationView = nullptr;
    int m_materialType = 0;
    QColor m_penColor;
    int m_fontSize = 0;
    int m_penWidth = 0;
    int m_maskSize = 0;
    int m_clears = 0;
    int m_undos = 0;
    bool m_switchEnabled = true;
    QString m_lessonPath;
};
