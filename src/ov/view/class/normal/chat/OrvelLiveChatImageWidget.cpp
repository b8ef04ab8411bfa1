/*
 * Shows one picture out of a list in a frameless window, with buttons to step, zoom, minimise,
 * maximise and close. The constructor builds the form before anything else, since the title bar
 * and the connections need its widgets. showImages then supplies the list and the position; the
 * step slots move that shared index, load the picture and switch the step buttons off at either
 * end of the list. Zooming is handed on to the image view.
 */
#include "view/class/normal/chat/OrvelLiveChatImageWidget.h"

#include "utils/OrvelHelper.h"
#include "view/component/MImageViewer.h"

#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {

// Button pictures are strips of states: normal, hover, pressed and (24-wide buttons) disabled.
QString stripStyle(const QString &image, int step, bool withDisabled)
{
    // The number of states in the strip, from which the cut on the right of each slice is worked
    // out.
    const int n = withDisabled ? 4 : 3;
    auto slice = [&](int index) {
        // The two numbers are the widths cut from the right and the left, leaving one step in
        // between. For four states of 24 px, index 1 cuts (4 - 1 - 1) * 24 = 48 on the right and
        // 24 on the left, which keeps pixels 24 to 48 of a 96 px strip.
        return QStringLiteral("border-image: url(%1) 0 %2 0 %3;").arg(image).arg((n - 1 - index) * step).arg(index * step);
    };
    QString style = QStringLiteral("QPushButton { border: none; %1 } QPushButton:hover { %2 } QPushButton:pressed { %3 }")
                        .arg(slice(0), slice(1), slice(2));
    // Only a four-state strip has a slice 3. With three states of 34 px the right cut would be (3
    // - 1 - 3) * 34 = -34.
    if (withDisabled)
        style += QStringLiteral(" QPushButton:disabled { %1 }").arg(slice(3));
    return style;
}

// The parent owns the button, but it is in no layout yet; the caller has to add it to one.
QPushButton *makeButton(QWidget *parent, const char *name, const QSize &size, const QString &style)
{
    auto *button = new QPushButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setFixedSize(size);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(style);
    return button;
}

} // namespace

OrvelLiveChatImageWidget::OrvelLiveChatImageWidget(QWidget *parent)
    : MFramelessWindow(parent)
{
    setObjectName(QStringLiteral("OrvelLiveChatImageWidget"));
    // Has to come first: until it has run, the widget pointers used below are null.
    buildForm();
    setTitleBar(wdtTitle);
    // Lets whatever lies behind the window show through outside the panel's rounded corners.
    setAttribute(Qt::WA_TranslucentBackground, true);
    // The style of btnMax has rules only for the status values "normal" and "max", so it needs one
    // of them from the start. A style sheet does not look at a changed property again by itself,
    // hence the repolish.
    btnMax->setProperty("status", "normal");
    OrvelHelper::repolish(btnMax);
    connect(btnPreImage, &QPushButton::clicked, this, &OrvelLiveChatImageWidget::onBtnPreImage);
    connect(btnNextImage, &QPushButton::clicked, this, &OrvelLiveChatImageWidget::onBtnNextImage);
    connect(btnZoomIn, &QPushButton::clicked, this, &OrvelLiveChatImageWidget::onBtnZoomIn);
    connect(btnZoomOut, &QPushButton::clicked, this, &OrvelLiveChatImageWidget::onBtnZoomOut);
    connect(btnZoomReset, &QPushButton::clicked, this, &OrvelLiveChatImageWidget::onBtnZoomReset);
    connect(btnClose, &QPushButton::clicked, this, &QWidget::close);
    connect(btnMin, &QPushButton::clicked, this, &QWidget::showMinimized);
    connect(btnMax, &QPushButton::clicked, this, &OrvelLiveChatImageWidget::toggleMaximised);
}

void OrvelLiveChatImageWidget::buildForm()
{
    setWindowTitle(tr("Form"));
    resize(1049, 563);
    const QString panelStyle = QStringLiteral("border-radius: 12px; background-color: rgba(46, 49, 68, 0.9);"
                                              " border: 1px solid #2f3244;");
    setStyleSheet(QStringLiteral("QWidget#OrvelLiveChatImageWidget { %1 } QWidget#wdtChatImage { %1 }").arg(panelStyle));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("wdtChatImage"));
    panel->setAttribute(Qt::WA_StyledBackground, true);
    outer->addWidget(panel);
    auto *column = new QVBoxLayout(panel);

    wdtTitle = new QWidget(panel);
    wdtTitle->setObjectName(QStringLiteral("wdtTitle"));
    wdtTitle->setFixedHeight(52);
    auto *title = new QHBoxLayout(wdtTitle);
    title->setSpacing(16);
    title->addStretch();
    btnMin = makeButton(wdtTitle, "btnMin", QSize(24, 24), stripStyle(":/image/class/image_min.png", 24, true));
    btnMin->setFocusPolicy(Qt::NoFocus);
    // Does not use stripStyle because it switches between two pictures, chosen by the status
    // property that toggleMaximised sets.
    btnMax = makeButton(wdtTitle, "btnMax", QSize(24, 24),
                        QStringLiteral("QPushButton[status=\"normal\"] { border: none; border-image: url(:/image/class/image_max.png) 0 72 0 0; }"
                                       "QPushButton[status=\"normal\"]:hover { border-image: url(:/image/class/image_max.png) 0 48 0 24; }"
                                       "QPushButton[status=\"max\"] { border: none; border-image: url(:/image/class/image_resume.png) 0 72 0 0; }"
                                       "QPushButton[status=\"max\"]:hover { border-image: url(:/image/class/image_resume.png) 0 48 0 24; }"));
    btnClose = makeButton(wdtTitle, "btnClose", QSize(24, 24), stripStyle(":/image/class/close2.png", 24, true));
    title->addWidget(btnMin);
    title->addWidget(btnMax);
    title->addWidget(btnClose);
    column->addWidget(wdtTitle);

    auto *centre = new QFrame(panel);
    centre->setObjectName(QStringLiteral("frmCentre"));
    auto *centreLayout = new QHBoxLayout(centre);
    centreLayout->setContentsMargins(0, 0, 0, 0);
    // Returns the frame for the caller to place and hands the button back through the pointer,
    // which is how btnPreImage and btnNextImage get set. The stretches above and below keep the
    // button at mid-height.
    auto sideFrame = [&](const char *name, QPushButton **button, const char *buttonName, const char *image) {
        auto *frame = new QFrame(centre);
        frame->setObjectName(QLatin1String(name));
        frame->setFixedWidth(72);
        auto *layout = new QVBoxLayout(frame);
        layout->addStretch();
        *button = makeButton(frame, buttonName, QSize(24, 42), stripStyle(QLatin1String(image), 24, true));
        layout->addWidget(*button, 0, Qt::AlignHCenter);
        layout->addStretch();
        return frame;
    };
    centreLayout->addWidget(sideFrame("frmLeft", &btnPreImage, "btnPreImage", ":/image/class/image_pre.png"));
    wdtImageView = new MImageViewer(centre);
    wdtImageView->setObjectName(QStringLiteral("wdtImageView"));
    wdtImageView->setStyleSheet(QStringLiteral("background-color: rgba(46, 49, 68, 0.9); border: none; border-radius: 0px;"));
    // With a stretch of 1 the view takes the width that the two 72 px side frames leave over.
    centreLayout->addWidget(wdtImageView, 1);
    centreLayout->addWidget(sideFrame("frmRight", &btnNextImage, "btnNextImage", ":/image/class/nextImage.png"));
    column->addWidget(centre, 1);

    auto *buttons = new QFrame(panel);
    buttons->setObjectName(QStringLiteral("frmButtons"));
    buttons->setFixedHeight(62);
    auto *row = new QHBoxLayout(buttons);
    row->setSpacing(24);
    row->addStretch();
    btnZoomIn = makeButton(buttons, "btnZoomIn", QSize(34, 34), stripStyle(":/image/class/image_zoomIn.png", 34, false));
    btnZoomReset
        = makeButton(buttons, "btnZoomReset", QSize(34, 34), stripStyle(":/image/class/image_reset.png", 34, false));
    btnZoomOut = makeButton(buttons, "btnZoomOut", QSize(34, 34), stripStyle(":/image/class/image_zoomOut.png", 34, false));
    row->addWidget(btnZoomIn);
    row->addWidget(btnZoomReset);
    row->addWidget(btnZoomOut);
    row->addStretch();
    column->addWidget(buttons);
}

void OrvelLiveChatImageWidget::showImages(const QStringList &images, int index)
{
    m_images = images;
    m_index = index;
    // An index outside the list loads nothing. The size is then QSize(), which is -1 by -1, and
    // the sums below fall to 1044 by 600.
    const QSize size = (index >= 0 && index < images.size()) ? wdtImageView->loadImage(images.at(index)) : QSize();
    // 144 is the width of the two side frames. Pictures up to 900 wide share one window width, 900
    // + 144 = 1044; one of 1000 gives 1144.
    int width = size.width() <= 900 ? 1044 : size.width() + 144;
    // The height never goes below 600 at this point: a picture 400 high gives 600, one 700 high
    // gives 824.
    int height = size.height() + 124 > 600 ? size.height() + 124 : 600;
    // Keeps the window within the space the desktop leaves free: a 1500 px wide picture asks for
    // 1644, which becomes 1280 when only 1280 is available.
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        width = qMin(width, screen->availableGeometry().width());
        height = qMin(height, screen->availableGeometry().height());
    }
    // resize() respects the minimum, so on a screen smaller than 900 by 600 the minimum wins over
    // the limit above.
    setMinimumSize(900, 600);
    resize(width, height);
    // A list with a single picture switches both buttons off: the index is 0, and 0 + 1 equals the
    // size.
    btnPreImage->setEnabled(index != 0);
    btnNextImage->setEnabled(index + 1 != images.size());
}

void OrvelLiveChatImageWidget::onBtnNextImage()
{
    // Also covers the state before any list was set: the index is -1 and the size 0, so -1 >= -1
    // returns before at() is reached.
    if (m_index >= m_images.size() - 1)
        return;
    // Tested before the index moves, because the first picture is the one at which the previous
    // button was off.
    if (m_index == 0)
        btnPreImage->setEnabled(true);
    ++m_index;
    wdtImageView->loadImage(m_images.at(m_index));
    // With two pictures, one step from 0 to 1 switches the previous button on and this one off.
    if (m_index == m_images.size() - 1)
        btnNextImage->setEnabled(false);
}

void OrvelLiveChatImageWidget::onBtnPreImage()
{
    // Stops at the first picture and also at the starting index of -1.
    if (m_index <= 0)
        return;
    // Mirrors onBtnNextImage: leaving the last picture makes the next button usable again, so the
    // test must precede the decrement.
    if (m_index == m_images.size() - 1)
        btnNextImage->setEnabled(true);
    --m_index;
    wdtImageView->loadImage(m_images.at(m_index));
    if (m_index == 0)
        btnPreImage->setEnabled(false);
}

void OrvelLiveChatImageWidget::onBtnZoomIn()
{
    wdtImageView->zoomIn();
}

void OrvelLiveChatImageWidget::onBtnZoomOut()
{
    wdtImageView->zoomOut();
}

void OrvelLiveChatImageWidget::onBtnZoomReset()
{
    wdtImageView->zoomReset();
}

void OrvelLiveChatImageWidget::toggleMaximised()
{
    // The state is read before it is switched. The text written to the property must match the
    // selectors in buildForm exactly, or no rule applies and the button loses its picture.
    if (isMaximized()) {
        showNormal();
        btnMax->setProperty("status", "normal");
    } else {
        showMaximized();
        btnMax->setProperty("status", "max");
    }
    OrvelHelper::repolish(btnMax);
}
