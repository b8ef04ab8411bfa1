/*
 * Joins the student schedule window to its controller. The constructor builds the form, places the
 * week strip, banner, class cards and notice popup in it, connects their signals and then lets the
 * controller deliver its data. That data arrives through the setters, which mostly hand it on to
 * the child that shows it. Download progress takes another way: it comes from the event dispatcher
 * and goes to the class cards.
 */
#include "view/schedule/student/OrvelStuScheduleWidget.h"

#include "app/OrvelEvents.h"
#include "controller/OrvelStuScheduleController.h"
#include "http/OrvelImageUtils.h"
#include "utils/OrvelSessionData.h"
#include "utils/OrvelViewIds.h"
#include "view/schedule/OrvelPlainText.h"
#include "view/schedule/student/OrvelBannerLabel.h"
#include "view/schedule/student/OrvelClassDetailWidget.h"
#include "view/schedule/student/OrvelNotice.h"
#include "view/schedule/student/OrvelStuScheduleForm.h"
#include "view/schedule/student/OrvelTimeLabelList.h"

#include <QEvent>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

OrvelStuScheduleWidget::OrvelStuScheduleWidget(QWidget *parent)
    : OrvelScheduleWidget(parent, OrvelViewIds::STU_SCHEDULE)
    , form(std::make_unique<OrvelStuScheduleForm>())
{
    // The cast gives null when the base has no controller of this type. The window still opens
    // then, but the controller's connections and setupView are skipped.
    controller = dynamic_cast<OrvelStuScheduleController *>(getController());
    form->setupUi(this);
    resize(1056, 682);
    setAttribute(Qt::WA_TranslucentBackground);

    // The strip keeps a raw pointer to the form and gets no QObject parent, so the destructor has
    // to detach and delete it.
    weekStrip = new OrvelTimeLabelList(form.get());
    banner = new OrvelBannerLabel(form->bannerWidget);
    form->bannerLayout->addWidget(banner);
    updateUserName();
    classDetail = new OrvelClassDetailWidget(this);
    form->classDetailArea->setWidget(classDetail);
    notice = new OrvelNotice(this);
    placeNotice();
    notice->hide();

    connect(form->btnClose, &QPushButton::clicked, this, &OrvelScheduleWidget::onBtnCloseClicked);
    connect(form->btnMinisize, &QPushButton::clicked, this, &QWidget::showMinimized);
    connect(form->btnMsg, &QPushButton::clicked, this, [this] {
        // isHidden tells the popup's own state, so each click switches between shown and hidden.
        notice->setVisible(notice->isHidden());
        if (notice->isVisible())
            notice->raise();
    });
    connect(form->btnSetting, &QPushButton::clicked, this, [this] {
        OrvelEvents::dispatch(OrvelEvents::SHOW_SETTING_WIDGET, static_cast<QWidget *>(this));
    });
    connect(classDetail, &OrvelClassDetailWidget::sigDownload, this, [](const OrvelMaterialBaseInfo &info) {
        OrvelEvents::dispatch(OrvelEvents::DOWNLOAD_ANIMATION_MATERIAL, info);
    });
    if (controller) {
        OrvelStuScheduleController *c = controller;
        // The controller is the receiver, so Qt drops these connections by itself if it is
        // destroyed first.
        connect(form->btnRefresh, &QPushButton::clicked, c, &OrvelStuScheduleController::requestDateList);
        connect(form->btnOrder, &QPushButton::clicked, c, &OrvelStuScheduleController::openBookClasses);
        connect(form->btnOnlineService, &QPushButton::clicked, c, &OrvelStuScheduleController::openOnlineService);
        connect(form->btnHelpCenter, &QPushButton::clicked, c, &OrvelStuScheduleController::openHelpCenter);
        connect(form->btnPersonCenter, &QPushButton::clicked, c, &OrvelStuScheduleController::openPersonCenter);
        connect(weekStrip, &OrvelTimeLabelList::onDateClassSelected, c, &OrvelStuScheduleController::requestClassDetail);
        connect(weekStrip, &OrvelTimeLabelList::signal_updateClassNum, c, &OrvelStuScheduleController::requestDateList);
        connect(classDetail, &OrvelClassDetailWidget::onJoinClass, c, &OrvelStuScheduleController::joinClass);
        connect(classDetail, &OrvelClassDetailWidget::onPreviewClass, c, &OrvelStuScheduleController::openPreview);
        connect(classDetail, &OrvelClassDetailWidget::onOverviewClass, c, &OrvelStuScheduleController::openMemo);
        connect(classDetail, &OrvelClassDetailWidget::onWatchRecord, c, &OrvelStuScheduleController::openPlayback);
        connect(classDetail, &OrvelClassDetailWidget::sigMicroClass, c, &OrvelStuScheduleController::openMicroClass);
        // Every component exists now: the controller may hand its data over at once.
        controller->setupView(this);
    }

    setTitleBar(form->widgetTitleBar);
    addCaptionWidget(form->labelLogo);
    // The destructor removes the handler with the same event, method and object; keep the two
    // calls in step.
    NxEventDispatcher::instance().registEventHandle(OrvelEvents::ANIMATION_DOWNLOAD_STATUS,
                                                    &OrvelStuScheduleWidget::onAnimationDownloadStatus, this);
}

OrvelStuScheduleWidget::~OrvelStuScheduleWidget()
{
    // Goes first, so that no download status can reach a window that is being taken apart.
    NxEventDispatcher::instance().removeEventHandle(OrvelEvents::ANIMATION_DOWNLOAD_STATUS,
                                                    &OrvelStuScheduleWidget::onAnimationDownloadStatus, this);
    // The strip outlives the form until its deferred deletion; it must not touch the form then.
    weekStrip->detach();
    // Deletion waits for the event loop, so the strip is not freed while one of its own methods
    // may still be running.
    weekStrip->deleteLater();
}

void OrvelStuScheduleWidget::onAnimationDownloadStatus(const QString &, const NxAny &data)
{
    const OrvelMaterialBaseInfo info = nxAnyValue<OrvelMaterialBaseInfo>(data);
    classDetail->onDownloadStatus(info);
}

// Shows the picture as a circle of 80 pixels. Proportions are ignored, so a picture of 200 by 100
// is squeezed to 80 by 80. If no picture could be read, the result is fully transparent and the
// label's default avatar remains visible.
void OrvelStuScheduleWidget::setUserAvatar(const QString &path)
{
    QPixmap picture = QPixmap::fromImage(OrvelImageUtils::readImage(path));
    if (!picture.isNull())
        picture = picture.scaled(80, 80, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QImage round(80, 80, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels, so it must be cleared before anything is drawn.
    round.fill(Qt::transparent);
    {
        // The enclosing block ends the painter before the image is converted to a pixmap below.
        QPainter painter(&round);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath clip;
        clip.addEllipse(0, 0, 80, 80);
        painter.setClipPath(clip);
        if (!picture.isNull())
            painter.drawPixmap(0, 0, picture);
    }
    form->labelUserHead->setPixmap(QPixmap::fromImage(round));
}

void OrvelStuScheduleWidget::setBannerList(const QVector<OrvelBannerInfo> &list)
{
    banner->setBannerList(list, form->bannerWidget);
}

void OrvelStuScheduleWidget::setDateList(const QVector<OrvelClassDayInfo> &list, uint selectedDate)
{
    weekStrip->setDateList(list, selectedDate);
}

void OrvelStuScheduleWidget::setClassList(const QVector<OrvelStuClassInfo> &list)
{
    classDetail->setClassList(list);
}

void OrvelStuScheduleWidget::setNoticeList(const QVector<OrvelNoticeInfo> &list)
{
    notice->setNoticeList(list);
}

// Shortens the nickname to the label's present width and font, and keeps the full name in the
// tooltip. It has to run again whenever the text, font or width changes. Without a logged-in user
// the name is empty.
void OrvelStuScheduleWidget::updateUserName()
{
    const OrvelUserInfo *self = OrvelSessionData::instance().getSelfUser();
    const QString name = self ? self->nickname : QString();
    QLabel *label = form->labelUserName;
    label->setText(label->fontMetrics().elidedText(name, Qt::ElideRight, label->width()));
    label->setToolTip(OrvelPlainText::toolTip(name));
}

void OrvelStuScheduleWidget::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        // Must come before updateUserName, because it overwrites the name with the placeholder.
        form->retranslateUi(this);
        updateUserName();
    }
    OrvelScheduleWidget::changeEvent(event);
}

void OrvelStuScheduleWidget::placeNotice()
{
    // The position is relative to this window: 5 pixels from the right edge and 5 below the title
    // bar. With a window 1056 wide, a popup 300 wide and a bar 40 high, that is x = 751, y = 45.
    notice->move(width() - notice->width() - 5, form->widgetTitleBar->height() + 5);
}

void OrvelStuScheduleWidget::resizeEvent(QResizeEvent *event)
{
    // Keeps the popup in its corner. The resize in the constructor comes before notice exists, but
    // a hidden widget gets its resize event only when it is shown.
    placeNotice();
    OrvelScheduleWidget::resizeEvent(event);
}

void OrvelStuScheduleWidget::showEvent(QShowEvent *event)
{
    // The name label gets its style sheet font when it is first polished; elide again with it.
    ensurePolished();
    form->labelUserName->ensurePolished();
    updateUserName();
    OrvelScheduleWidget::showEvent(event);
}
