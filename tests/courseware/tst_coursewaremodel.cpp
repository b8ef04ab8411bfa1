// The courseware model: the undo of a member's stroke, pages per material type, the download
// records and what leaving a class drops.

#include "model/OrvelLiveCoursewareModel.h"

#include <QtTest>

namespace {

// A shape labelled through its text, drawn by `user` through the points.
OrvelPaintShape piece(const QString &label, const QString &user, const QVector<QPoint> &points, int page = 0)
{
    // Type is fixed at 1, and colour and size keep their defaults, because these tests tell shapes
    // apart by text, user, points and page alone.
    OrvelPaintShape shape;
    shape.userId = user;
    shape.type = 1;
    shape.text = label;
    shape.points = points;
    shape.page = page;
    return shape;
}

// Order is kept, so a comparison checks both which shapes are left and the order in which they are
// stored.
QStringList labels(const QVector<OrvelPaintShape> &shapes)
{
    QStringList out;
    for (const OrvelPaintShape &s : shapes)
        out << s.text;
    return out;
}

} // namespace

// Test slots share no state: a fresh model is built in each, so they can run alone or in another
// order.
class TestCoursewareModel : public QObject
{
    Q_OBJECT
private slots:
    void undoTakesTheOwnStroke_data();
    void undoTakesTheOwnStroke();
    void clearUserShapesLeavesOthers();
    void pagesPerMaterialType();
    void shapesPerMaterialType();
    void materials();
    void disponseDropsShapesOnly();
    void fullPageRefusesShapes();
};

// Each row gives shapes in drawing order, the user who undoes, and the labels that must be left.
// Pieces of one stroke are chained where a piece starts at the point at which the same user's
// previous piece ends.
void TestCoursewareModel::undoTakesTheOwnStroke_data()
{
    QTest::addColumn<QVector<OrvelPaintShape>>("shapes");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QStringList>("left");

    const QString a = QStringLiteral("a");
    const QString b = QStringLiteral("b");
    // Going back from a3: it starts at (30, 30) where a2 ends, and a2 starts at (20, 20) where a1
    // ends. a1 starts at (10, 10) but a0 ends at (6, 6), so the chain stops and a0 stays.
    QTest::newRow("three chained pieces")
        << QVector<OrvelPaintShape>{piece("a0", a, {{5, 5}, {6, 6}}), piece("a1", a, {{10, 10}, {20, 20}}),
                                    piece("a2", a, {{20, 20}, {30, 30}}), piece("a3", a, {{30, 30}, {40, 40}})}
        << a << QStringList{"a0"};
    // b1 is passed over when the chain is followed: a2 still links to a1 at (20, 20), although b1
    // lies between them and starts at the same point.
    QTest::newRow("another's piece between")
        << QVector<OrvelPaintShape>{piece("a1", a, {{10, 10}, {20, 20}}), piece("b1", b, {{20, 20}, {50, 50}}),
                                    piece("a2", a, {{20, 20}, {30, 30}})}
        << a << QStringList{"b1"};
    QTest::newRow("another's shape touching the stroke stays")
        << QVector<OrvelPaintShape>{piece("b1", b, {{0, 0}, {10, 10}}), piece("a1", a, {{10, 10}, {20, 20}})}
        << a << QStringList{"b1"};
    QTest::newRow("none own")
        << QVector<OrvelPaintShape>{piece("b1", b, {{0, 0}, {10, 10}}), piece("b2", b, {{10, 10}, {20, 20}})}
        << a << QStringList{"b1", "b2"};
    QTest::newRow("separate strokes: the last only")
        << QVector<OrvelPaintShape>{piece("a1", a, {{0, 0}, {10, 10}}), piece("a2", a, {{11, 11}, {20, 20}})}
        << a << QStringList{"a1"};
    // a2 goes as the last own piece. a1 has no end point to compare with, so the search has to
    // cope with an empty point list and stop there.
    QTest::newRow("a piece without points ends the chain")
        << QVector<OrvelPaintShape>{piece("a1", a, {}), piece("a2", a, {{0, 0}, {20, 20}})}
        << a << QStringList{"a1"};
    QTest::newRow("others' later shapes stay")
        << QVector<OrvelPaintShape>{piece("a1", a, {{0, 0}, {10, 10}}), piece("b1", b, {{10, 10}, {20, 20}})}
        << a << QStringList{"b1"};
}

void TestCoursewareModel::undoTakesTheOwnStroke()
{
    QFETCH(QVector<OrvelPaintShape>, shapes);
    QFETCH(QString, user);
    QFETCH(QStringList, left);

    OrvelLiveCoursewareModel model;
    for (OrvelPaintShape shape : shapes) {
        // The loop variable is a copy, so the row's shapes keep page 0 for the second half of the
        // test. Page 3 instead of the default shows that the page argument is used.
        shape.page = 3;
        QVERIFY(model.addShape(shape));
    }
    // Read before the undo, which may take the user's last shape.
    const bool had = model.hasUserShapes(user, 3);
    model.cancelPagePaint(user, 3);
    QCOMPARE(labels(model.getPageShapes(3)), left);
    // An undo takes at least one shape whenever the user has one. With three chained pieces 4
    // shapes become 1, so had is true; with none own 2 stay 2, so it is false.
    QCOMPARE(had, shapes.size() != left.size());
    // The undo on the vector itself gives the same.
    QVector<OrvelPaintShape> direct = shapes;
    // Changes the vector in place and takes no page, so a caller passes the shapes of a single
    // page.
    OrvelLiveCoursewareModel::clearShapes(direct, user);
    QCOMPARE(labels(direct), left);
}

// Unlike the undo, clearUserShapes ignores chains: a1 ends at (10, 10) and a2 starts at (50, 50),
// yet both go in one call.
void TestCoursewareModel::clearUserShapesLeavesOthers()
{
    OrvelLiveCoursewareModel model;
    model.addShape(piece("a1", "a", {{0, 0}, {10, 10}}));
    model.addShape(piece("b1", "b", {{10, 10}, {20, 20}}));
    model.addShape(piece("a2", "a", {{50, 50}, {60, 60}}));
    model.addShape(piece("a3", "a", {{60, 60}, {70, 70}}));
    model.addShape(piece("a4", "a", {{1, 1}, {2, 2}}, 1));
    model.clearUserShapes(QStringLiteral("a"), 0);
    QCOMPARE(labels(model.getPageShapes(0)), QStringList{"b1"});
    QCOMPARE(labels(model.getPageShapes(1)), QStringList{"a4"});
    QVERIFY(!model.hasUserShapes(QStringLiteral("a"), 0));
    // Clears the page whoever drew on it, here the remaining b1, and leaves page 1 alone.
    model.clearPage(0);
    QVERIFY(model.getPageShapes(0).isEmpty());
    QCOMPARE(labels(model.getPageShapes(1)), QStringList{"a4"});
}

// The current page is remembered per material type: 4 under type 0 and 7 under type 1, and
// switching the type brings back the page of that type.
void TestCoursewareModel::pagesPerMaterialType()
{
    OrvelLiveCoursewareModel model;
    QCOMPARE(model.getCurMaterialType(), 0);
    QCOMPARE(model.getCurCoursewarePage(), 0);
    model.setCurCoursewarePage(4);
    model.setCurMaterialType(1);
    QCOMPARE(model.getCurCoursewarePage(), 0); // no page stored for the lesson yet
    model.setCurCoursewarePage(7);
    model.setCurMaterialType(0);
    QCOMPARE(model.getCurCoursewarePage(), 4);
    // Called while type 0 is current, yet the 7 stored for type 1 must be gone too, which the
    // switch below checks.
    model.resetPages();
    QCOMPARE(model.getCurCoursewarePage(), 0);
    model.setCurMaterialType(1);
    QCOMPARE(model.getCurCoursewarePage(), 0);
}

// Both shapes lie on page 2, so the material type alone keeps them apart. addShape stores under
// the type that is current at the call, so the type must be set first.
void TestCoursewareModel::shapesPerMaterialType()
{
    OrvelLiveCoursewareModel model;
    model.setCurCoursewarePage(2);
    model.addShape(piece("pdf", "a", {{1, 1}}, 2));
    model.setCurMaterialType(1);
    // Type 1 starts at page 0. Without this line the emptiness check would look at page 0 and
    // prove nothing about page 2.
    model.setCurCoursewarePage(2);
    QVERIFY(model.getCurPageShapes().isEmpty());
    model.addShape(piece("lesson", "a", {{1, 1}}, 2));
    QCOMPARE(labels(model.getCurPageShapes()), QStringList{"lesson"});
    model.setCurMaterialType(0);
    QCOMPARE(labels(model.getCurPageShapes()), QStringList{"pdf"});
}

void TestCoursewareModel::materials()
{
    OrvelLiveCoursewareModel model;
    // Looking up an unknown address returns a default record instead of failing; a caller
    // recognises it by the NONE status and the empty address.
    const OrvelMaterialBaseInfo absent = model.getMaterial(QStringLiteral("http://x/none.zip"));
    QCOMPARE(absent.type, MATERIAL_PDF);
    QCOMPARE(absent.status, DOWNLOAD_STATUS_NONE);
    QVERIFY(absent.mainUrl.isEmpty() && absent.localPath.isEmpty());

    OrvelMaterialBaseInfo info;
    info.mainUrl = QStringLiteral("http://x/a.zip");
    info.type = MATERIAL_ANIMATION;
    info.status = DOWNLOAD_STATUS_DOWNLOADING;
    model.addMaterial(info.mainUrl, info);
    info.status = DOWNLOAD_STATUS_DOWNLOADED;
    model.addMaterial(info.mainUrl, info); // overwrites
    QCOMPARE(model.materialCount(), 1);
    // The count of 1 would also hold if the second add were ignored; the new status shows that the
    // record was replaced.
    QCOMPARE(model.getMaterial(info.mainUrl).status, DOWNLOAD_STATUS_DOWNLOADED);
    QCOMPARE(model.getMaterial(info.mainUrl).type, MATERIAL_ANIMATION);
    model.removeMaterial(info.mainUrl);
    QCOMPARE(model.materialCount(), 0);
}

// After disponse the shapes of both material types are gone, while the current type, its page and
// the material records survive.
void TestCoursewareModel::disponseDropsShapesOnly()
{
    OrvelLiveCoursewareModel model;
    model.setCurCoursewarePage(3);
    model.addShape(piece("p", "a", {{1, 1}}, 3));
    model.setCurMaterialType(1);
    model.setCurCoursewarePage(3);
    model.addShape(piece("l", "a", {{1, 1}}, 3));
    OrvelMaterialBaseInfo info;
    model.addMaterial(QStringLiteral("u"), info);

    model.disponse();
    QVERIFY(model.getCurPageShapes().isEmpty());
    QCOMPARE(model.getCurCoursewarePage(), 3);
    QCOMPARE(model.getCurMaterialType(), 1);
    QCOMPARE(model.materialCount(), 1);
    // Disponse ran while type 1 was current, so the shapes of type 0 need their own check.
    model.setCurMaterialType(0);
    QVERIFY(model.getCurPageShapes().isEmpty());
}

void TestCoursewareModel::fullPageRefusesShapes()
{
    OrvelLiveCoursewareModel model;
    // Fills page 0 exactly to the limit; a single point per shape is enough, as the limit counts
    // shapes and not points.
    for (int i = 0; i < OrvelLiveCoursewareModel::kMaxShapesPerPage; ++i)
        QVERIFY(model.addShape(piece(QString(), "a", {{i, i}})));
    QVERIFY(!model.addShape(piece("over", "a", {{1, 1}})));
    QCOMPARE(model.getPageShapes(0).size(), OrvelLiveCoursewareModel::kMaxShapesPerPage);
    // The limit holds per page, so page 1 still accepts a shape while page 0 is full. A negative
    // page is refused whatever room there is.
    QVERIFY(model.addShape(piece("next page", "a", {{1, 1}}, 1)));
    QVERIFY(!model.addShape(piece("negative page", "a", {{1, 1}}, -1)));
}

// The model needs no window system, so the test runs on a core application without a display.
QTEST_GUILESS_MAIN(TestCoursewareModel)
#include "tst_coursewaremodel.moc"
