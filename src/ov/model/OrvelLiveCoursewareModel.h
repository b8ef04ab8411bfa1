#pragma once

#include "model/OrvelMaterialBaseInfo.h"
#include "model/OrvelModel.h"
#include "model/OrvelPaintShape.h"
#include "utils/OrvelViewIds.h"

#include <QMap>
#include <QVector>

struct OrvelUserInfo;

// Courseware state of the class that outlives a view: the shapes of every page (apart for the PDF
// and the animated lesson), the current page of each material type, the current material type and
// the records of the running downloads. The courseware controller is its only writer.
class OrvelLiveCoursewareModel : public OrvelModel
{
    Q_OBJECT
public:
    // Shapes kept per page; further shapes of a full page are refused.
    static constexpr int kMaxShapesPerPage = 5000;

    explicit OrvelLiveCoursewareModel(const QString &name = OrvelViewIds::LIVE_COURSEWARE);
    ~OrvelLiveCoursewareModel() override;

    // Appends the shape to its own page of the current material type. False when the page is full
    // or the page is negative.
    bool addShape(const OrvelPaintShape &shape);
    // Undoes the user's last stroke on the page: the user's last shape together with the user's
    // earlier pieces chained to it (each piece starting where the user's previous one ended).
    // Other members' shapes are never taken along.
    void cancelPagePaint(const QString &userId, int page);
    void cancelPagePaint(const OrvelUserInfo &user, int page);
    // The undo on one vector of shapes.
    static void clearShapes(QVector<OrvelPaintShape> &shapes, const QString &userId);
    bool hasUserShapes(const QString &userId, int page) const;
    bool hasUserShapes(const OrvelUserInfo &user, int page) const;
    // Removes all of the user's strokes from the page.
    void clearUserShapes(const QString &userId, int page);
    void clearUserShapes(const OrvelUserInfo &user, int page);
    void clearPage(int page);

    QVector<OrvelPaintShape> getCurPageShapes() const;
    QVector<OrvelPaintShape> getPageShapes(int page) const;

    // The current page of the current material type, counting from 0; 0 when none is stored.
    int getCurCoursewarePage() const;
    void setCurCoursewarePage(int page);
    // 0 PDF, 1 animated lesson.
    int getCurMaterialType() const { return curMaterialType; }
    void setCurMaterialType(int type);
    int getMaterialType() const { return curMaterialType; }
    // Every stored current page becomes 0.
    void resetPages();

    // Records of the running downloads by URL.
    void addMaterial(const QString &url, const OrvelMaterialBaseInfo &info);
    // A copy of the record; an empty record (type PDF, status 0) when the URL is absent.
    OrvelMaterialBaseInfo getMaterial(const QString &url) const;
    void removeMaterial(const QString &url);
    int materialCount() const { return materials.size(); }

    bool isPaintEnabled() const { return paintEnabled; }

    // Drops the shapes of both material types; pages, material type and materials stay.
    void disponse() override;

private:
    using PageShapes = QMap<int, QVector<OrvelPaintShape>>;
    PageShapes &curShapes();
    const PageShapes &curShapes() const;

    PageShapes pdfShapes;
    PageShapes animationShapes;
    QMap<int, int> curPages; // material type -> page
    int curMaterialType = 0;
    QMap<QString, OrvelMaterialBaseInfo> materials;
    bool paintEnabled = true;
};
