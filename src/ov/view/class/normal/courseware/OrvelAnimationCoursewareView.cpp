/*
 * Stacks a drawing board over a web lesson player and carries messages between the class and the
 * page. loadWeb creates the browser on first use, counts the lesson's pages and then loads the
 * player; gotoPage checks against that count, so it refuses every page before a load. Shapes drawn
 * on the board leave through onPaintShapeFinish, which adds the page number. m_boardTakesInput
 * decides whether the mouse reaches the board or the page beneath it.
 */
#include "view/class/normal/courseware/OrvelAnimationCoursewareView.h"

#include "http/OrvelHttpApi.h"
#include "http/OrvelRequest.h"
#include "model/OrvelUserInfo.h"
#include "utils/OrvelHelper.h"
#include "utils/OrvelMessageType.h"
#include "utils/OrvelSessionData.h"
#include "view/class/normal/courseware/IOrvelWebView.h"
#include "view/class/normal/courseware/OrvelPaintBoard.h"
#include "view/class/normal/courseware/OrvelWebViewLoader.h"
#include "view/class/normal/courseware/bridge.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QResizeEvent>
#include <QUrl>
#include <QUuid>
#include <QtDebug>

namespace {

const double kBoardAspect = 1.931; // width : height of the lesson stage and its drawing band

QString currentMid()
{
    OrvelSessionData &session = OrvelSessionData::instance();
    return session.getClassMaterial(session.getClassId()).mid;
}

} // namespace

OrvelAnimationCoursewareView::OrvelAnimationCoursewareView(QWidget *parent)
    : QWidget(parent)
    , m_bridge(new bridge(this))
    , m_board(new OrvelPaintBoard(this))
{
    m_board->setObjectName(QStringLiteral("paintBoard"));
    connect(m_board, &OrvelPaintBoard::onPaintShape, this, &OrvelAnimationCoursewareView::onPaintShapeFinish);
    connect(m_bridge, &bridge::sigWebTrigger, this, &OrvelAnimationCoursewareView::sigWebTrigger);
    connect(m_bridge, &bridge::sigWebResourseLoadFinished, this, &OrvelAnimationCoursewareView::onWebResourseLoadFinished);
}

OrvelAnimationCoursewareView::~OrvelAnimationCoursewareView() = default;

bool OrvelAnimationCoursewareView::ensureWebView()
{
    // One browser serves every later lesson. A failed creation leaves the pointer null, so the
    // next loadWeb tries again.
    if (m_webView)
        return true;
    m_webView = OrvelWebViewLoader::createWebView(this);
    if (!m_webView)
        return false;
    QWidget *web = m_webView->widget();
    web->hide();
    web->setGeometry(rect());
    m_bridge->setPage(m_webView);
    m_webView->setChannelObject(QStringLiteral("jsBridge"), m_bridge);
    // The interface hands out a plain QWidget, whose type does not declare these signals, so they
    // are connected by name and a misspelling shows only at run time.
    connect(web, SIGNAL(loadFinished(bool)), this, SLOT(onLoadFinished(bool)));
    connect(web, SIGNAL(loadProgress(int)), this, SLOT(onLoadProgress(int)));
    // The browser is created after the board and so would lie above it, hiding the drawings and
    // taking the mouse.
    m_board->raise();
    return true;
}

void OrvelAnimationCoursewareView::loadWeb(const QString &lessonPath)
{
    if (!ensureWebView()) {
        // Without a browser the load ends like a failed page load: sigUpdatePage still goes out,
        // with 0 pages, since the count is only set once a browser exists.
        onLoadFinished(false);
        return;
    }
    m_webView->widget()->show();
    m_board->raise();
    qInfo() << "start initBridge()";
    m_bridge->initBridge();
    qInfo() << "start parseTotalPage";
    // Counted before the load starts, because onLoadFinished reports this number.
    m_pageCount = parseTotalPage(lessonPath);
    qInfo() << "start load webview";
    // From the path itself: a URL built as text breaks on '#' or '%' in a folder name.
    m_webView->load(QUrl::fromLocalFile(OrvelHelper::getAnimationIndex()));
    qInfo() << "finish load webview";
}

int OrvelAnimationCoursewareView::parseTotalPage(const QString &lessonPath)
{
    // Broken JSON or a missing key gives empty objects here instead of an error, and the count
    // becomes 0. A text like {"pages":{"items":[{},{},{}]}} gives 3.
    const QString text = m_bridge->parseResourceJson(lessonPath, currentMid());
    const QJsonObject lesson = QJsonDocument::fromJson(text.toUtf8()).object();
    const QJsonValue items = lesson.value(QStringLiteral("pages")).toObject().value(QStringLiteral("items"));
    return items.isArray() ? items.toArray().size() : 0;
}

void OrvelAnimationCoursewareView::gotoPage(int page)
{
    if (page < 0 || page >= m_pageCount)
        return;
    m_currentPage = page;
    QVariantMap data;
    data.insert(QStringLiteral("classid"), OrvelSessionData::instance().getClassId());
    data.insert(QStringLiteral("mtlid"), currentMid());
    // Both numbers come from the new page, not from the page being left: a turn to page 4 sends
    // prePage 4 and toPage 5.
    data.insert(QStringLiteral("prePage"), page);
    data.insert(QStringLiteral("toPage"), page + 1);
    const QString message = buildH5Message(301, data);
    // Until the bridge reports the page ready, the message is handed over for caching instead of
    // being called into the page.
    if (m_bridge->isPageReady())
        m_bridge->TesselSignalCall(message);
    else
        m_bridge->setCachedMessage(message);
    // Sent even when the message was only cached; m_currentPage already holds the new page when
    // listeners run.
    emit sigCoursewarePageChange(page);
}

void OrvelAnimationCoursewareView::sendH5Message(int type, const QVariantMap &data)
{
    m_bridge->TesselSignalCall(buildH5Message(type, data));
}

QString OrvelAnimationCoursewareView::buildH5Message(int type, const QVariantMap &data) const
{
    OrvelSessionData &session = OrvelSessionData::instance();
    // Without a user record the role comes from the helper and the sender stays empty.
    const OrvelUserInfo *self = session.getSelfUser();
    const int role = self ? self->role : OrvelHelper::getRoleType();
    QJsonObject message;
    message.insert(QStringLiteral("version"), 2);
    message.insert(QStringLiteral("sequence"), 0);
    message.insert(QStringLiteral("type"), type);
    // src knows only 0 and 1, while userType below keeps the full role: role 2 gives src 1 and
    // userType 2.
    message.insert(QStringLiteral("src"), role == 0 ? 0 : 1);
    message.insert(QStringLiteral("sender"), self ? self->uid : QString());
    message.insert(QStringLiteral("uuid"), QUuid::createUuid().toString(QUuid::WithoutBraces));
    message.insert(QStringLiteral("classId"), session.getClassId());
    message.insert(QStringLiteral("video_local_play_capability"), 1);
    message.insert(QStringLiteral("data"), QJsonObject::fromVariantMap(data));
    message.insert(QStringLiteral("userType"), role);
    return QString::fromUtf8(QJsonDocument(message).toJson(QJsonDocument::Compact));
}

void OrvelAnimationCoursewareView::addShape(const OrvelPaintShape &shape)
{
    m_board->addShape(shape);
}

void OrvelAnimationCoursewareView::setPageShapes(const QVector<OrvelPaintShape> &shapes)
{
    m_board->setShapes(shapes);
}

void OrvelAnimationCoursewareView::onPaintShapeFinish(OrvelPaintShape paintObject)
{
    // The argument is a copy, so the page is set on the shape passed on and not on the board's
    // own.
    paintObject.page = m_currentPage;
    emit onPaintShape(paintObject);
}

int OrvelAnimationCoursewareView::getPenMode() const
{
    return m_board->getPenMode();
}

// The mouse goes through to the lesson only for mode -1 with hand control on; any other mode, or
// hand control off, gives it to the board.
void OrvelAnimationCoursewareView::setPenMode(int mode)
{
    m_board->setPenMode(mode);
    // With hand control the lesson gets the clicks unless a drawing tool is chosen.
    m_boardTakesInput = !(mode == -1 && m_handControl);
    applyPointerRoute();
    update();
}

// Sets the route without looking at the pen mode, so of setHandControl and setPenMode the later
// call decides who gets the mouse.
void OrvelAnimationCoursewareView::setHandControl(bool on)
{
    m_handControl = on;
    m_boardTakesInput = !on;
    applyPointerRoute();
}

void OrvelAnimationCoursewareView::applyPointerRoute()
{
    // Only mouse events pass through; the board stays visible and goes on showing its shapes.
    m_board->setAttribute(Qt::WA_TransparentForMouseEvents, !m_boardTakesInput);
}

void OrvelAnimationCoursewareView::setPenColor(const QColor &color)
{
    m_board->setPenColor(color);
}

void OrvelAnimationCoursewareView::setFontSize(int size)
{
    m_board->setFontSize(size);
}

void OrvelAnimationCoursewareView::setPenWidth(int width)
{
    m_board->setPenWidth(width);
}

void OrvelAnimationCoursewareView::setDownloadProgress(float progress)
{
    m_downloadProgress = qBound(0.f, progress, 1.f);
    update();
}

void OrvelAnimationCoursewareView::onLoadFinished(bool bSuccess)
{
    // A failed load leaves m_loaded as it was, but the pointer route below is reset after either
    // outcome: hand control off, the mouse to the board.
    if (bSuccess)
        m_loaded = true;
    m_handControl = false;
    m_boardTakesInput = true;
    applyPointerRoute();
    emit sigUpdatePage(m_pageCount);
}

void OrvelAnimationCoursewareView::onWebResourseLoadFinished()
{
    QJsonObject data;
    data.insert(QStringLiteral("class_id"), OrvelSessionData::instance().getClassId());
    const QString text = QString::fromUtf8(QJsonDocument(data).toJson(QJsonDocument::Compact));
    qInfo().noquote() << "event collect 103:" << text;
    OrvelHttpApi::requestEventCollect(103, 2, text);
}

void OrvelAnimationCoursewareView::onLoadProgress(int progress)
{
    qInfo() << "OrvelAnimationCoursewareView::onLoadProgress: " << progress;
}

// Seen only while the browser does not cover the widget. The percentage is cut, not rounded, so
// 0.999 shows 99% and 100% appears only at the full value.
void OrvelAnimationCoursewareView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(90, 90, 90));
    QFont font = painter.font();
    font.setPixelSize(24);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(rect(), Qt::AlignCenter,
                     tr("Download...[%1%]").arg(int(m_downloadProgress * 100)));
}

void OrvelAnimationCoursewareView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_webView)
        m_webView->widget()->setGeometry(rect());
    // A view of 800 by 600 gives a band 414 high starting at y 93. In a view only 300 high the
    // band starts at -57, so its top and bottom are clipped equally.
    const int h = int(width() / kBoardAspect);
    m_board->setGeometry(0, (height() - h) / 2, width(), h);
    // A hidden widget has no useful screen position yet; showEvent logs it once the view appears.
    if (isVisible())
        logBand();
}

void OrvelAnimationCoursewareView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    logBand();
}

// Where the lesson's stage (the board's band) lies on the screen, for support and for tests that
// click into the lesson from outside.
void OrvelAnimationCoursewareView::logBand() const
{
    const QPoint at = m_board->mapToGlobal(QPoint(0, 0));
    qInfo().noquote() << QStringLiteral("lesson band on screen: %1,%2 %3x%4")
                             .arg(at.x())
                             .arg(at.y())
                             .arg(m_board->width())
                             .arg(m_board->height());
}
