/*
 * Builds the courseware pane and carries traffic between the tool strip, the two views, the tips
 * pane and the controller. Local actions travel outwards: a strip or view signal reaches a lambda
 * or slot wired in connectParts, which calls the controller. Requests from outside enter through
 * the public methods and end in the views or the strip. m_materialType (0 PDF, otherwise animated)
 * picks the view that page turns and incoming shapes go to, so it has to be set before the page
 * number is read again.
 */
#include "view/class/normal/courseware/OrvelLiveCoursewareWidget.h"

#include "app/OrvelAppFacade.h"
#include "controller/OrvelLiveCoursewareController.h"
#include "http/OrvelHttpApi.h"
#include "model/OrvelUserInfo.h"
#include "utils/OrvelHelper.h"
#include "utils/OrvelMessageType.h"
#include "utils/OrvelRole.h"
#include "utils/OrvelSessionData.h"
#include "utils/OrvelViewIds.h"
#include "view/class/normal/courseware/OrvelAnimationCoursewareView.h"
#include "view/class/normal/courseware/OrvelCoursewareView.h"
#include "view/class/normal/courseware/OrvelLiveCoursewareTool.h"
#include "view/class/normal/courseware/OrvelPaintBoard.h"
#include "view/class/normal/courseware/OrvelTeacherCourseTips.h"
#include "view/common/OrvelMessagePresenter.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScrollArea>
#include <QSplitter>
#include <QTimer>
#include <QVBoxLayout>

namespace {
// The pen mode that locks the zoom and page buttons; -1 is the mode the animated view gets when
// another member's mask ends.
constexpr int kMaskPen = 10;
constexpr int kNoPen = -1;
} // namespace

OrvelLiveCoursewareWidget::OrvelLiveCoursewareWidget(QWidget *parent)
    : QWidget(parent)
    , OrvelView(OrvelViewIds::LIVE_COURSEWARE)
{
    // Has to run first: the steps below use the scroll area, the main pane and the layout of the
    // tips pane that it creates.
    buildForm();
    m_scrollArea->hide();

    m_pdfView = new OrvelCoursewareView(this);
    m_pdfView->setViewSize(m_mainWidget->size());
    // QScrollArea deletes the widget it held when it gets another, so the placeholder from
    // buildForm goes here. The animated view stays a hidden child of this widget until
    // applyMaterialView swaps it in.
    m_scrollArea->setWidget(m_pdfView);

    m_animationView = new OrvelAnimationCoursewareView(this);
    m_animationView->hide();

    m_tips = new OrvelTeacherCourseTips(m_tipsWidget);
    m_tipsWidget->layout()->addWidget(m_tips);

    m_tool = new OrvelLiveCoursewareTool(this);
    // The strip is in no layout, so its width is set by hand here and again in resizeEvent.
    m_tool->resize(width(), m_tool->height());

    // The tips pane opens with the tips button (the class view presses it for the teacher).
    m_tipsWidget->hide();
    // The division comes first and drops the remainder: at the starting height of 483 a quarter is
    // 120, which gives 360 for the courseware and 120 for the tips.
    if (OrvelHelper::getRoleType() == OrvelRole::TEACHER)
        m_splitter->setSizes({height() / 4 * 3, height() / 4});

    // Needs the strip, both views and the tips to exist, since connect takes their pointers as
    // they are now.
    connectParts();

    // The scroll area stays hidden for the first second; the PDF view is then fitted again,
    // because the size given above was taken before the pane was laid out. With this as context,
    // the call is dropped if the widget is destroyed earlier.
    QTimer::singleShot(kShowDelayMs, this, [this] {
        m_scrollArea->show();
        fitPdfView();
    });

    // Comes last so that a controller calling back from setupView finds the parts built and
    // connected.
    if (IOrvelCtroller *c = getController())
        c->setupView(this);
}

// Nothing is freed by hand: the parts belong to Qt's parent tree, and applyMaterialView gives the
// view it takes out of the scroll area a parent again.
OrvelLiveCoursewareWidget::~OrvelLiveCoursewareWidget() = default;

void OrvelLiveCoursewareWidget::buildForm()
{
    setObjectName(QStringLiteral("OrvelLiveCoursewareWidget"));
    setWindowTitle(QStringLiteral("Form"));
    resize(865, 483);
    setAttribute(Qt::WA_StyledBackground, true);
    setStyleSheet(QStringLiteral("#OrvelLiveCoursewareWidget { background-color: #ffffff; }"));

    auto *verticalLayout = new QVBoxLayout(this);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setSpacing(0);
    verticalLayout->setContentsMargins(0, 0, 0, 0);

    m_splitter = new QSplitter(Qt::Vertical, this);
    m_splitter->setObjectName(QStringLiteral("splitter"));
    m_splitter->setOpaqueResize(true);
    m_splitter->setHandleWidth(1);
    // Dragging the handle stops at the minimum heights, 200 for the courseware and 150 for the
    // tips, and cannot fold a pane away.
    m_splitter->setChildrenCollapsible(false);
    verticalLayout->addWidget(m_splitter);

    m_mainWidget = new QWidget(m_splitter);
    m_mainWidget->setObjectName(QStringLiteral("mainWidget"));
    m_mainWidget->setMinimumHeight(200);
    auto *horizontalLayout = new QHBoxLayout(m_mainWidget);
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    horizontalLayout->setSpacing(0);
    horizontalLayout->setContentsMargins(0, 0, 0, 0);

    m_scrollArea = new QScrollArea(m_mainWidget);
    m_scrollArea->setObjectName(QStringLiteral("scrollArea"));
    m_scrollArea->setStyleSheet(QStringLiteral("QScrollArea{\n\tborder : none;\n\tbackground : transparent;\n}"));
    m_scrollArea->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    m_scrollArea->setWidgetResizable(true);
    m_scrollArea->setAlignment(Qt::AlignCenter);
    // Only fills the scroll area until the constructor puts the PDF view in its place.
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("scrollAreaContent"));
    content->resize(865, 332);
    content->setStyleSheet(QStringLiteral("QWidget#scrollAreaContent{\n\tbackground : transparent;\n}"));
    m_scrollArea->setWidget(content);
    horizontalLayout->addWidget(m_scrollArea);
    // The order of the two addWidget calls fixes the pane order, courseware on top and tips below,
    // which the sizes set in the constructor rely on.
    m_splitter->addWidget(m_mainWidget);

    m_tipsWidget = new QWidget(m_splitter);
    m_tipsWidget->setObjectName(QStringLiteral("tipsWidget"));
    m_tipsWidget->setMinimumHeight(150);
    m_tipsWidget->setStyleSheet(QStringLiteral("background-color: transparent;"));
    auto *tipsLayout = new QVBoxLayout(m_tipsWidget);
    tipsLayout->setObjectName(QStringLiteral("tipsLayout"));
    tipsLayout->setSpacing(0);
    tipsLayout->setContentsMargins(0, 0, 0, 0);
    m_splitter->addWidget(m_tipsWidget);
}

// Null when no controller is attached or it is of another type, so callers test the result. It is
// looked up on each use and not stored, which lets the signal handlers work with a controller that
// is attached later.
OrvelLiveCoursewareController *OrvelLiveCoursewareWidget::controller() const
{
    return dynamic_cast<OrvelLiveCoursewareController *>(getController());
}

void OrvelLiveCoursewareWidget::connectParts()
{
    connect(m_tool, &OrvelLiveCoursewareTool::onNextPage, this, &OrvelLiveCoursewareWidget::onNextPage);
    connect(m_tool, &OrvelLiveCoursewareTool::onPrePage, this, &OrvelLiveCoursewareWidget::onPrePage);
    // Zooming stays between the strip and the PDF view; the controller is not told.
    connect(m_tool, &OrvelLiveCoursewareTool::onScaleToMax, m_pdfView, &OrvelCoursewareView::zoomIn);
    connect(m_tool, &OrvelLiveCoursewareTool::onScaleToMin, m_pdfView, &OrvelCoursewareView::zoomOut);
    connect(m_tool, &OrvelLiveCoursewareTool::onResetSize, m_pdfView, &OrvelCoursewareView::resetZoom);
    connect(m_tool, &OrvelLiveCoursewareTool::onCountDownStart, this, [this](int seconds) {
        if (OrvelLiveCoursewareController *c = controller())
            c->sendCountDownStart(seconds);
    });
    connect(m_tool, &OrvelLiveCoursewareTool::onCountDownStop, this, [this] {
        if (OrvelLiveCoursewareController *c = controller())
            c->sendCountDownStop();
    });
    connect(m_tool, &OrvelLiveCoursewareTool::sigSwitchMaterial, this, &OrvelLiveCoursewareWidget::onSwitchMaterial);
    connect(m_tool, &OrvelLiveCoursewareTool::sigCompleteTesting, this, &OrvelLiveCoursewareWidget::onCompleteTesting);

    // Shapes drawn in either view take the same way out, with no check of the material type,
    // unlike the page changes below.
    connect(m_pdfView, &OrvelCoursewareView::onPaintShape, this, [this](const OrvelPaintShape &shape) {
        if (OrvelLiveCoursewareController *c = controller())
            c->sendPaintShape(shape);
    });
    connect(m_animationView, &OrvelAnimationCoursewareView::onPaintShape, this, [this](const OrvelPaintShape &shape) {
        if (OrvelLiveCoursewareController *c = controller())
            c->sendPaintShape(shape);
    });
    connect(m_pdfView, &OrvelCoursewareView::onCoursewarePageChange, this, [this](int page) {
        if (m_materialType != 0)
            return; // the hidden view turns only when a file opens; the shown one owns the page
        if (OrvelLiveCoursewareController *c = controller())
            c->onCoursewarePageChange(page);
    });
    // The counterpart of the PDF handler: the animated view's page is reported only while that
    // view is the current one.
    connect(m_animationView, &OrvelAnimationCoursewareView::sigCoursewarePageChange, this, [this](int page) {
        if (m_materialType != 1)
            return;
        if (OrvelLiveCoursewareController *c = controller())
            c->onCoursewarePageChange(page);
    });
    connect(m_pdfView, &OrvelCoursewareView::sigPaintMask, this, [this](OrvelMaskData mask, int page) {
        // The mask is taken by value so that its on flag can be filled in here: true while the PDF
        // view's pen mode is 10, false in any other mode.
        mask.isOn = m_pdfView->getPenMode() == kMaskPen;
        if (OrvelLiveCoursewareController *c = controller())
            c->sendPaintMask(mask, page);
    });
    connect(m_animationView, &OrvelAnimationCoursewareView::sigWebTrigger, this, [this](const QString &message) {
        if (OrvelLiveCoursewareController *c = controller())
            c->onWebTrigger(message, m_animationView->getCurrentPage());
    });
    connect(m_animationView, &OrvelAnimationCoursewareView::sigUpdatePage, this, [this](int total) {
        m_tool->setPageNumber(m_animationView->getCurrentPage(), total);
    });
    connect(m_tips, &OrvelTeacherCourseTips::sigSaveTips, this, &OrvelLiveCoursewareWidget::onSaveTips);
    // Moving the handle changes the pane's height but not this widget's, so resizeEvent does not
    // run and the fit has to be done here.
    connect(m_splitter, &QSplitter::splitterMoved, this, [this] {
        fitPdfView();
        update();
    });
}

// Takes the size of the upper pane, not of the whole widget, so the height used by the tips is
// left out. Call it after anything that changes the pane's size.
void OrvelLiveCoursewareWidget::fitPdfView()
{
    m_pdfView->setViewSize(m_mainWidget->size());
}

int OrvelLiveCoursewareWidget::currentPage() const
{
    return m_materialType == 0 ? m_pdfView->curPage() : m_animationView->getCurrentPage();
}

int OrvelLiveCoursewareWidget::pageCount() const
{
    return m_materialType == 0 ? m_pdfView->pageCount() : m_animationView->getPageCount();
}

void OrvelLiveCoursewareWidget::updatePageNumber()
{
    m_tool->setPageNumber(currentPage(), pageCount());
}

// Holds back the page buttons for an admin while the teacher is in the channel. With no teacher,
// or one who is not in the channel, the admin may turn pages. Calls that go straight to gotoPage
// are not held back.
static bool adminWhileTeacherInClass()
{
    if (OrvelHelper::getRoleType() != OrvelRole::ADMIN)
        return false;
    const OrvelUserInfo *teacher = OrvelSessionData::instance().getTeacherUser();
    if (!teacher || !teacher->inChannel)
        return false;
    qInfo() << "teahcer is in class";
    return true;
}

void OrvelLiveCoursewareWidget::onNextPage()
{
    if (adminWhileTeacherInClass())
        return;
    gotoPage(currentPage() + 1);
}

void OrvelLiveCoursewareWidget::onPrePage()
{
    if (adminWhileTeacherInClass())
        return;
    gotoPage(currentPage() - 1);
}

// The strip is refreshed from the view after the turn, not from the argument, so it shows the page
// the view reports.
void OrvelLiveCoursewareWidget::gotoPage(int page)
{
    if (m_materialType == 0)
        m_pdfView->gotoPage(page);
    else
        m_animationView->gotoPage(page);
    updatePageNumber();
}

void OrvelLiveCoursewareWidget::openMaterial(const QString &path, bool isPdf)
{
    if (isPdf) {
        // A loaded view keeps its document, so a repeated call for the same kind only turns the
        // page.
        if (!m_pdfView->isLoaded()) {
            m_pdfView->openDocument(path);
            fitPdfView();
        }
    } else {
        m_lessonPath = path;
        if (!m_animationView->isLoaded())
            m_animationView->loadWeb(path);
    }
    gotoPage(0);
}

void OrvelLiveCoursewareWidget::showNoMaterial(bool show)
{
    // Only true acts; false leaves the document as it is.
    if (show)
        m_pdfView->openDocument(QString());
}

// Shared by the local switch and by showMaterialView. Calling it for the material already shown
// moves no widget but still refreshes the page number, the buttons and the session's type.
void OrvelLiveCoursewareWidget::applyMaterialView(bool showPdf)
{
    m_materialType = showPdf ? 0 : 1;
    // The type is stored before updatePageNumber below, which would otherwise read the page and
    // count of the view being left.
    OrvelSessionData::instance().setCurMaterialType(m_materialType);
    QWidget *shown = showPdf ? static_cast<QWidget *>(m_pdfView) : m_animationView;
    QWidget *hidden = showPdf ? static_cast<QWidget *>(m_animationView) : m_pdfView;
    if (m_scrollArea->widget() != shown) {
        // takeWidget hands the old view back undeleted, whereas setWidget alone would delete it
        // and leave m_pdfView or m_animationView dangling. A widget that is neither view is of no
        // more use and is deleted.
        QWidget *previous = m_scrollArea->takeWidget();
        if (previous && previous != m_pdfView && previous != m_animationView)
            previous->deleteLater();
        hidden->hide();
        // The view taken out has no parent now; this makes it a child again, so it is destroyed
        // with the pane and does not become a window of its own.
        hidden->setParent(this);
        m_scrollArea->setWidget(shown);
    }
    hidden->hide();
    // Reparenting hides a widget, so the incoming view has to be shown explicitly.
    shown->show();
    updatePageNumber();
    m_tool->setZoomAndPageVisible(showPdf);
    // A reparented child lands on top of its siblings and could cover the strip.
    m_tool->raise();
}

// Changes the view without telling the controller; onSwitchMaterial is the path that also sends
// the new type.
void OrvelLiveCoursewareWidget::showMaterialView(bool showPdf)
{
    applyMaterialView(showPdf);
}

void OrvelLiveCoursewareWidget::onSwitchMaterial()
{
    // The target is the opposite of the present type: 1 leads to the PDF, 0 to the animation.
    const bool toPdf = m_materialType != 0;
    qInfo() << (toPdf ? "onSwitchMaterial MATERIAL_PDF" : "onSwitchMaterial MATERIAL_ANIMATION");
    applyMaterialView(toPdf);
    if (OrvelLiveCoursewareController *c = controller())
        c->sendMaterialType(toPdf);
}

void OrvelLiveCoursewareWidget::setSwitchMaterialEnabled(bool enabled)
{
    m_switchEnabled = enabled;
    m_tool->setSwitchMaterialEnabled(enabled);
}

// The PDF view serves as the reference for the mode, also when the animated view is shown.
int OrvelLiveCoursewareWidget::getPenMode() const
{
    return m_pdfView->getPenMode();
}

void OrvelLiveCoursewareWidget::setPenMode(int mode)
{
    m_pdfView->setPenMode(mode);
    m_animationView->setPenMode(mode);
    // Mode 10 disables the buttons; any other mode, such as -1, enables them again.
    m_tool->setZoomAndPageEnabled(mode != kMaskPen);
    m_tool->update();
}

// Like the font size and pen width below, the colour goes to both views so that it survives a
// switch of material; the copy here serves the getter.
void OrvelLiveCoursewareWidget::setPenColor(const QColor &color)
{
    m_penColor = color;
    m_pdfView->setPenColor(color);
    m_animationView->setPenColor(color);
}

void OrvelLiveCoursewareWidget::setFontSize(int size)
{
    m_fontSize = size;
    m_pdfView->setFontSize(size);
    m_animationView->setFontSize(size);
}

void OrvelLiveCoursewareWidget::setPenWidth(int width)
{
    m_penWidth = width;
    m_pdfView->setPenWidth(width);
    m_animationView->setPenWidth(width);
}

// Mask size and mask position go to the PDF view alone.
void OrvelLiveCoursewareWidget::setMaskSize(int size)
{
    m_maskSize = size;
    m_pdfView->setMaskSize(size);
}

void OrvelLiveCoursewareWidget::showMask(float x, float y, float width, float height)
{
    m_pdfView->showMask(x, y, width, height);
}

// The PDF view takes the whole message, the animated view only the resulting pen mode: 10 for a
// mask that is on, -1 for one that has ended. The strip's buttons follow the same mode.
void OrvelLiveCoursewareWidget::applyMaskMessage(const OrvelMaskData &mask)
{
    m_pdfView->applyMaskMessage(mask);
    const int mode = mask.isOn ? kMaskPen : kNoPen;
    if (mask.isOn || m_animationView)
        m_animationView->setPenMode(mode);
    m_tool->setZoomAndPageEnabled(mode != kMaskPen);
    m_tool->update();
}

// Removes nothing from the views itself; the controller does the work. The count goes up even when
// there is no controller, as it does in clearPagePaint.
void OrvelLiveCoursewareWidget::cancelPagePaint()
{
    ++m_undos;
    if (OrvelLiveCoursewareController *c = controller())
        c->cancelPagePaint();
}

void OrvelLiveCoursewareWidget::clearPagePaint()
{
    ++m_clears;
    if (OrvelLiveCoursewareController *c = controller())
        c->clearPagePaint();
}

// Incoming shapes go to the current view only and are not passed to the controller, so they are
// not sent out again from here.
void OrvelLiveCoursewareWidget::addShape(const OrvelPaintShape &shape)
{
    if (m_materialType == 0)
        m_pdfView->addShape(shape);
    else
        m_animationView->addShape(shape);
}

void OrvelLiveCoursewareWidget::setPageShapes(const QVector<OrvelPaintShape> &shapes)
{
    if (m_materialType == 0)
        m_pdfView->setPageShapes(shapes);
    else
        m_animationView->setPageShapes(shapes);
}

// Goes by the kind of file and not by the view shown, so a download for the hidden view is tracked
// too.
void OrvelLiveCoursewareWidget::setDownloadProgress(float progress, bool isPdf)
{
    if (isPdf)
        m_pdfView->setProgress(progress);
    else
        m_animationView->setDownloadProgress(progress);
}

// Enters below the strip's own start signal, so a count-down received from the teacher is not sent
// back through sendCountDownStart.
void OrvelLiveCoursewareWidget::startCountDown(int seconds)
{
    m_tool->startCountDown(seconds);
}

void OrvelLiveCoursewareWidget::stopCountDown()
{
    m_tool->stopCountDown();
}

void OrvelLiveCoursewareWidget::onRcvH5Sync(const QVariantMap &data)
{
    m_animationView->sendH5Message(OrvelMessageType::IM_H5_SYNC, data);
}

void OrvelLiveCoursewareWidget::setHandControl(bool on)
{
    m_animationView->setHandControl(on);
}

// Draws from the PDF view even while the animation is shown. The caller owns the returned image
// and has to delete it.
QImage *OrvelLiveCoursewareWidget::renderCurrentPage(int width, int height)
{
    const QImage image = m_pdfView->renderPage(width, height);
    return image.isNull() ? nullptr : new QImage(image);
}

bool OrvelLiveCoursewareWidget::isTipsShown() const
{
    // isHidden reads the pane's own flag, so the answer holds even while the window around it is
    // not on screen.
    return !m_tipsWidget->isHidden();
}

void OrvelLiveCoursewareWidget::onTipsClicked()
{
    const bool open = m_tipsWidget->isHidden();
    m_tipsWidget->setVisible(open);
    // The splitter shares out the height only after this call returns to the event loop; fitting
    // at once would use the old pane size.
    QTimer::singleShot(1, this, [this] {
        fitPdfView();
        update();
    });
    OrvelSessionData &session = OrvelSessionData::instance();
    const QJsonObject classObject{{QStringLiteral("class_id"), session.getClassId()}};
    OrvelHttpApi::requestEventCollect(open ? 100 : 101, 1,
                                      QString::fromUtf8(QJsonDocument(classObject).toJson(QJsonDocument::Compact)));
    if (!open)
        return;
    // Tips are stored under pages counted from 1, so page 0 of the view looks up key 1. A page
    // without tips gives an empty list, which is still passed on and replaces the previous page's
    // tips.
    const int page = currentPage() + 1;
    QList<OrvelTeachcherTip> tips;
    for (const OrvelTeachcherTip &tip : session.getClassMaterial(session.getClassId()).tips.value(page)) {
        if (tip.flag == m_materialType)
            tips.append(tip);
    }
    m_tips->setTipsInfo(tips, page);
}

// Edits a copy of the class material, so the session stays unchanged when replaceOwnNotes returns
// false. After a change the copy has to be written back before the signal, so that listeners and
// the next opening of the pane find the new text.
void OrvelLiveCoursewareWidget::onSaveTips(const QString &text, int page)
{
    OrvelSessionData &session = OrvelSessionData::instance();
    const QString classId = session.getClassId();
    OrvelClassMaterial material = session.getClassMaterial(classId);
    QList<OrvelTeachcherTip> &tips = material.tips[page];
    if (!OrvelTeacherCourseTips::replaceOwnNotes(tips, m_materialType, text))
        return;
    session.setClassMaterial(classId, material);
    emit sigSaveTips(text, page, material.mid, m_materialType);
}

void OrvelLiveCoursewareWidget::onCompleteTesting(bool test)
{
    // Only false leads to a message; true needs nothing from this widget.
    if (!test)
        OrvelMessagePresenter::information(this, QStringLiteral("提示"), QStringLiteral("课程内容上完后才可进行出门测！"),
                                           QStringLiteral("OK"));
}

void OrvelLiveCoursewareWidget::resetView()
{
    m_pdfView->openDocument(QString());
    // Addresses the PDF view directly, because this class's own setPageShapes would go to the
    // animated view while that one is shown.
    m_pdfView->setPageShapes({});
}

void OrvelLiveCoursewareWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    fitPdfView();
    m_tool->resize(width(), m_tool->height());
}
