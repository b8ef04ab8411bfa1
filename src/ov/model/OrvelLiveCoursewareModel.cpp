/*
 * Keeps drawn shapes by page in two maps, one for material type 0 and one for the rest. The shape
 * methods reach them through curShapes(), so setCurMaterialType decides which map a later add,
 * undo, query or clear works on. Undo removes one chained stroke at a time, and clearing a user
 * repeats that undo until none of the user's shapes is left. Current pages are stored per material
 * type, and material records by URL, apart from the shapes.
 */
#include "model/OrvelLiveCoursewareModel.h"

#include "model/OrvelUserInfo.h"

#include <QDebug>

OrvelLiveCoursewareModel::OrvelLiveCoursewareModel(const QString &name)
    : OrvelModel(name)
{
    // The static makes the registration run once, however many models are created.
    static const int shapeType = qRegisterMetaType<OrvelPaintShape>("OrvelPaintShape");
    Q_UNUSED(shapeType);
}

OrvelLiveCoursewareModel::~OrvelLiveCoursewareModel() = default;

OrvelLiveCoursewareModel::PageShapes &OrvelLiveCoursewareModel::curShapes()
{
    return curMaterialType == 0 ? pdfShapes : animationShapes;
}

const OrvelLiveCoursewareModel::PageShapes &OrvelLiveCoursewareModel::curShapes() const
{
    return curMaterialType == 0 ? pdfShapes : animationShapes;
}

bool OrvelLiveCoursewareModel::addShape(const OrvelPaintShape &shape)
{
    if (shape.page < 0)
        return false;
    // The shape's own page counts here, not the current one; operator[] creates the page on its
    // first shape.
    QVector<OrvelPaintShape> &shapes = curShapes()[shape.page];
    if (shapes.size() >= kMaxShapesPerPage) {
        qWarning() << "OrvelLiveCoursewareModel: page" << shape.page << "is full, shape dropped";
        return false;
    }
    shapes.append(shape);
    return true;
}

void OrvelLiveCoursewareModel::clearShapes(QVector<OrvelPaintShape> &shapes, const QString &userId)
{
    // Example: for A1, B, A2, where A2 starts at A1's last point, undoing A gives j = 2, collects
    // 2 and 0, and leaves B alone.
    int j = shapes.size() - 1;
    while (j >= 0 && shapes.at(j).userId != userId)
        --j;
    if (j < 0)
        return;
    // The stroke: the user's shapes from j backwards as long as each one starts where the user's
    // previous shape ended. Shapes of others in between are passed over and kept.
    QVector<int> stroke{j};
    int current = j;
    for (int k = j - 1; k >= 0; --k) {
        const OrvelPaintShape &prev = shapes.at(k);
        if (prev.userId != userId)
            continue;
        const OrvelPaintShape &cur = shapes.at(current);
        // Emptiness is tested first because first() and last() need at least one point; a shape
        // without points ends the chain.
        if (prev.points.isEmpty() || cur.points.isEmpty() || prev.points.last() != cur.points.first())
            break;
        stroke.append(k);
        current = k;
    }
    qInfo().nospace() << "OrvelLiveCoursewareModel::cancelPagePaint j: " << j << ", i: " << current;
    for (int index : stroke) // descending, so earlier indexes stay valid
        shapes.remove(index);
}

void OrvelLiveCoursewareModel::cancelPagePaint(const QString &userId, int page)
{
    PageShapes &pages = curShapes();
    // find() rather than operator[], so undoing on a page without shapes adds no empty entry.
    auto it = pages.find(page);
    if (it != pages.end())
        clearShapes(it.value(), userId);
}

void OrvelLiveCoursewareModel::cancelPagePaint(const OrvelUserInfo &user, int page)
{
    cancelPagePaint(user.uid, page);
}

bool OrvelLiveCoursewareModel::hasUserShapes(const QString &userId, int page) const
{
    const PageShapes &pages = curShapes();
    auto it = pages.constFind(page);
    if (it == pages.constEnd())
        return false;
    for (const OrvelPaintShape &shape : it.value()) {
        if (shape.userId == userId)
            return true;
    }
    return false;
}

bool OrvelLiveCoursewareModel::hasUserShapes(const OrvelUserInfo &user, int page) const
{
    return hasUserShapes(user.uid, page);
}

void OrvelLiveCoursewareModel::clearUserShapes(const QString &userId, int page)
{
    // Each pass removes at least the user's last shape, so the loop ends; three unconnected
    // strokes take three passes.
    while (hasUserShapes(userId, page))
        cancelPagePaint(userId, page);
}

void OrvelLiveCoursewareModel::clearUserShapes(const OrvelUserInfo &user, int page)
{
    clearUserShapes(user.uid, page);
}

void OrvelLiveCoursewareModel::clearPage(int page)
{
    curShapes().remove(page);
}

QVector<OrvelPaintShape> OrvelLiveCoursewareModel::getCurPageShapes() const
{
    return getPageShapes(getCurCoursewarePage());
}

QVector<OrvelPaintShape> OrvelLiveCoursewareModel::getPageShapes(int page) const
{
    // Returns the page's shapes by value, or an empty vector for an unknown page, so callers can't
    // change the stored ones.
    return curShapes().value(page);
}

int OrvelLiveCoursewareModel::getCurCoursewarePage() const
{
    return curPages.value(curMaterialType, 0);
}

void OrvelLiveCoursewareModel::setCurCoursewarePage(int page)
{
    // Stored under the current type, so switching material and back finds the earlier page again.
    curPages[curMaterialType] = page;
}

void OrvelLiveCoursewareModel::setCurMaterialType(int type)
{
    curMaterialType = type;
}

void OrvelLiveCoursewareModel::resetPages()
{
    for (auto it = curPages.begin(); it != curPages.end(); ++it)
        it.value() = 0;
}

void OrvelLiveCoursewareModel::addMaterial(const QString &url, const OrvelMaterialBaseInfo &info)
{
    // A second insert with the same URL replaces the earlier record.
    materials.insert(url, info);
}

OrvelMaterialBaseInfo OrvelLiveCoursewareModel::getMaterial(const QString &url) const
{
    return materials.value(url);
}

void OrvelLiveCoursewareModel::removeMaterial(const QString &url)
{
    materials.remove(url);
}

void OrvelLiveCoursewareModel::disponse()
{
    pdfShapes.clear();
    animationShapes.clear();
}
