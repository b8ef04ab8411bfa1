/*
 * Builds a dialog frame in code: an image-bordered root, a 36 px title bar with two titles and a
 * close button, and below it an empty widget for the subclass's content. The constructor has Form
 * create the widget tree, then registers the title bar and its labels with the base class and
 * connects the close button. The other methods work on the widgets through Form's pointers, so
 * they rely on setup() having run.
 */
#include "view/common/OrvelBaseDialog.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

// Plain pointers that own nothing: the widgets belong to their Qt parents and are deleted with the
// dialog. The layouts' items are likewise owned by the layouts.
struct OrvelBaseDialog::Form
{
    QFrame *frmRootView = nullptr;
    QWidget *wdtTitleBar = nullptr;
    QFrame *frame = nullptr;
    QLabel *lblBigTitleName = nullptr;
    QLabel *lblSmallTitleName = nullptr;
    QPushButton *btnClose = nullptr;
    QWidget *wdtFunctionView = nullptr;

    void setup(QDialog *dialog)
    {
        dialog->setObjectName(QStringLiteral("OrvelBaseDialog"));
        dialog->resize(721, 477);
        // setTitles() replaces this with the big title.
        dialog->setWindowTitle(QStringLiteral("Form"));

        auto *outer = new QVBoxLayout(dialog);
        outer->setContentsMargins(0, 0, 0, 0);
        outer->setSpacing(0);

        frmRootView = new QFrame(dialog);
        frmRootView->setObjectName(QStringLiteral("frmRootView"));
        // The #frmRootView selector must match the object name. It also keeps the rule off the
        // descendants, since QLabel is a QFrame too and would otherwise take the same border
        // image.
        frmRootView->setStyleSheet(QStringLiteral(
            "QFrame#frmRootView\n{\n\tbackground-color:transparent;\n    border-image: "
            "url(:/image/background/background_mainframe.png) 17 20 16 18 stretch stretch;\n\tborder-width: 16px;\n}\n"));
        outer->addWidget(frmRootView);

        auto *root = new QVBoxLayout(frmRootView);
        root->setContentsMargins(0, 0, 0, 0);
        root->setSpacing(0);

        wdtTitleBar = new QWidget(frmRootView);
        wdtTitleBar->setObjectName(QStringLiteral("wdtTitleBar"));
        // The fixed height is also what resizeContent() adds to the content height.
        wdtTitleBar->setFixedHeight(36);
        wdtTitleBar->setAttribute(Qt::WA_StyledBackground, true);
        wdtTitleBar->setStyleSheet(QStringLiteral(
            "QWidget#wdtTitleBar{\n\tmax-height: 36px;\n\tborder-image: url(:/image/background/head-line.png);\n"
            "\tborder-top-left-radius: 6px;\n\tborder-top-right-radius: 6px;\n}"));
        auto *titleRow = new QHBoxLayout(wdtTitleBar);
        titleRow->setContentsMargins(0, 0, 10, 0);
        titleRow->setSpacing(0);
        // This spacer and its twin after the titles share the free width equally. The titles are
        // thus centred in the space left of the close button, 13 px left of the bar's middle: half
        // of the 16 px button plus the 10 px margin.
        titleRow->addItem(new QSpacerItem(241, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));

        frame = new QFrame(wdtTitleBar);
        frame->setObjectName(QStringLiteral("frame"));
        auto *titles = new QHBoxLayout(frame);
        titles->setContentsMargins(0, 0, 0, 0);
        titles->setSpacing(8);
        lblBigTitleName = new QLabel(QStringLiteral("Big Title"), frame);
        lblBigTitleName->setObjectName(QStringLiteral("lblBigTitleName"));
        lblBigTitleName->setStyleSheet(QStringLiteral("font-size: 19px;\ncolor: rgb(255, 255, 255);\nfont-weight: bold;"));
        lblBigTitleName->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        lblSmallTitleName = new QLabel(QStringLiteral("Small Title"), frame);
        lblSmallTitleName->setObjectName(QStringLiteral("lblSmallTitleName"));
        lblSmallTitleName->setStyleSheet(QStringLiteral("font-size: 10px;\ncolor: rgb(255, 255, 255);\nfont-weight: bold;"));
        titles->addWidget(lblBigTitleName);
        titles->addWidget(lblSmallTitleName);
        titleRow->addWidget(frame);

        titleRow->addItem(new QSpacerItem(241, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
        btnClose = new QPushButton(wdtTitleBar);
        btnClose->setObjectName(QStringLiteral("btnClose"));
        btnClose->setFixedSize(16, 16);
        btnClose->setCursor(Qt::PointingHandCursor);
        // Keeps clicks and Tab from moving the keyboard focus out of the content.
        btnClose->setFocusPolicy(Qt::NoFocus);
        btnClose->setStyleSheet(QStringLiteral("min-width:16px;\nmin-height:16px;\nmax-width: 16px;\nmax-height: "
                                               "16px;\nborder-image: url(:/image/class/common_close.png);"));
        titleRow->addWidget(btnClose);
        root->addWidget(wdtTitleBar);

        wdtFunctionView = new QWidget(frmRootView);
        wdtFunctionView->setObjectName(QStringLiteral("wdtFunctionView"));
        wdtFunctionView->setAttribute(Qt::WA_StyledBackground, true);
        wdtFunctionView->setStyleSheet(QStringLiteral(
            "QWidget#wdtFunctionView\n{\n\tbackground:rgba(251,253,255,1);\n\tborder-bottom-left-radius: 6px;\n"
            "\tborder-bottom-right-radius: 6px;\n}"));
        // Takes the height that the fixed title bar leaves.
        wdtFunctionView->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        root->addWidget(wdtFunctionView);
    }
};

OrvelBaseDialog::OrvelBaseDialog(QWidget *parent)
    : MBaseDialog(parent)
    , form(std::make_unique<Form>())
{
    // Must come first: the calls below use widgets that setup() creates.
    form->setup(this);
    setTitleBar(form->wdtTitleBar);
    addCaptionWidget(form->lblBigTitleName);
    addCaptionWidget(form->lblSmallTitleName);
    form->lblSmallTitleName->hide();
    // Lets what lies behind the dialog show through where the root picture and the rounded corners
    // leave pixels transparent.
    setAttribute(Qt::WA_TranslucentBackground);
    // reject() is virtual, so a subclass's override also runs for the close button.
    connect(form->btnClose, &QPushButton::clicked, this, &QDialog::reject);
}

// Defined here, where Form is complete, because unique_ptr needs the full type to delete it.
OrvelBaseDialog::~OrvelBaseDialog() = default;

// The widget comes without a layout, so a subclass can install its own. The dialog keeps
// ownership.
QWidget *OrvelBaseDialog::contentWidget() const
{
    return form->wdtFunctionView;
}

// With the 36 px title bar, a request for 600 x 400 resizes the dialog to 600 x 436.
void OrvelBaseDialog::resizeContent(int width, int height)
{
    resize(width, height + form->wdtTitleBar->height());
}

// After a call with "Exam" and "Part 1", a call with "Exam 2" and an empty string changes the big
// title and still shows "Part 1".
void OrvelBaseDialog::setTitles(const QString &big, const QString &small)
{
    form->lblBigTitleName->setText(big);
    setWindowTitle(big);
    if (!small.isEmpty()) {
        form->lblSmallTitleName->setText(small);
        form->lblSmallTitleName->show();
    }
}

QLabel *OrvelBaseDialog::bigTitleLabel() const
{
    return form->lblBigTitleName;
}

// Hidden at first; setting text directly on the label does not show it, as setTitles() does.
QLabel *OrvelBaseDialog::smallTitleLabel() const
{
    return form->lblSmallTitleName;
}

QPushButton *OrvelBaseDialog::closeButton() const
{
    return form->btnClose;
}
