#pragma once

#include "model/OrvelPaintShape.h"

#include <QColor>
#include <QRect>
#include <QString>
#include <QVariantMap>
#include <QWidget>

class bridge;
class IOrvelWebView;
class OrvelPaintBoard;

// Shows an animated lesson: the web player page in an embedded browser, reached through the
// script bridge, with the drawing board laid over it. The web view lives in a plugin loaded on
// first use, so that starting the program does not pay for the browser engine.
class OrvelAnimationCoursewareView : public QWidget
{
    Q_OBJECT

public:
    explicit OrvelAnimationCoursewareView(QWidget *parent = nullptr);
    ~OrvelAnimationCoursewareView() override;

    // Loads the player page for the lesson whose lesson.json is at lessonPath.
    void loadWeb(const QString &lessonPath);
    bool isLoaded() const { return m_loaded; }

    // Turns to a 0-based page; ignored outside 0 .. page count - 1.
    void gotoPage(int page);
    int getCurrentPage() const { return m_currentPage; }
    int getPageCount() const { return m_pageCount; }

    // Hands another member's page state (message 702) to the page at once.
    void sendH5Message(int type, const QVariantMap &data);
    QString buildH5Message(int type, const QVariantMap &data) const;

    void setPenMode(int mode);
    void setHandControl(bool on);
    bool isHandControl() const { return m_handControl; }
    void setPenColor(const QColor &color);
    void setFontSize(int size);
    void setPenWidth(int width);
    void setDownloadProgress(float progress);
    float downloadProgress() const { return m_downloadProgress; }

    // Another member's shape on the page on screen: drawn and kept.
    void addShape(const OrvelPaintShape &shape);
    // The shapes of the page on screen, after a page turn, undo, clear or redraw.
    void setPageShapes(const QVector<OrvelPaintShape> &shapes);
    int getPenMode() const;

    bridge *getBridge() const { return m_bridge; }
    // The drawing board over the page; it takes the pointer unless clicks go through to the lesson.
    OrvelPaintBoard *paintBoard() const { return m_board; }
    bool isBoardTakingInput() const { return m_boardTakesInput; }
    // The web view, null until the first load (or when the browser plugin cannot be loaded).
    IOrvelWebView *webView() const { return m_webView; }

signals:
    void sigWebTrigger(QString message);
    void sigUpdatePage(int totalPage);
    // Every accepted page turn, with the new 0-based page.
    void sigCoursewarePageChange(int page);
    // A shape drawn here, stamped with the current page.
    void onPaintShape(OrvelPaintShape paintObject);

public slots:
    void onLoadFinished(bool bSuccess);
    void onWebResourseLoadFinished();
    void onLoadProgress(int progress);
    void onPaintShapeFinish(OrvelPaintShape paintObject);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void logBand() const;
    int parseTotalPage(const QString &lessonPath);
    bool ensureWebView();
    void applyPointerRoute();

    IOrvelWebView *m_webView = nullptr;
    bridge *m_bridge = nullptr;
    int m_currentPage = 0;
    int m_pageCount = 0;
    float m_downloadProgress = 0.f;
    bool m_loaded = false;
    bool m_handControl = false;
    OrvelPaintBoard *m_board = nullptr;
    bool m_boardTakesInput = true;
};
