#include "view/schedule/student/OrvelMaxNoticeView.h"

#include "utils/OrvelRichTextFilter.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTextBrowser>
#include <QTextDocument>
#include <QVBoxLayout>

OrvelMaxNoticeView::OrvelMaxNoticeView(QWidget *parent)
    : MBaseDialog(parent)
{
    setObjectName(QStringLiteral("OrvelMaxNoticeView"));
    resize(453, 385);
    setAttribute(Qt::WA_TranslucentBackground);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(1, 1, 1, 1);
    auto *root = new QWidget(this);
    root->setObjectName(QStringLiteral("maxNoticeRootView"));
    root->setAttribute(Qt::WA_StyledBackground);
    root->setStyleSheet(QStringLiteral("QWidget#maxNoticeRootView{border-radius: 10px; background: rgb(241, 248, 254);"
                                       " border: 1px solid #cccccc;}"));
    outer->addWidget(root);
    auto *column = new QVBoxLayout(root);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *titleWidget = new QWidget(root);
    titleWidget->setObjectName(QStringLiteral("titleWidget"));
    titleWidget->setAttribute(Qt::WA_StyledBackground);
    titleWidget->setFixedHeight(40);
    titleWidget->setStyleSheet(QStringLiteral("QWidget#titleWidget{background: rgb(85, 170, 245);"
                                              " border-top-left-radius: 10px; border-top-right-radius: 10px;}"));
    auto *titleRow = new QHBoxLayout(titleWidget);
    titleRow->setContentsMargins(27, 0, 10, 0);
    auto *label = new QLabel(QStringLiteral("通知"), titleWidget);
    label->setObjectName(QStringLiteral("label"));
    label->setStyleSheet(QStringLiteral("font-size: 14pt; font-weight: bold; color: #ffffff;"));
    titleRow->addWidget(label);
    titleRow->addStretch(1);
    btnClose = new QPushButton(titleWidget);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnClose->setFixedSize(20, 20);
    btnClose->setCursor(Qt::PointingHandCursor);
    btnClose->setStyleSheet(QStringLiteral("QPushButton{border-image: url(:/image/schedule/close.png);}"
                                           "QPushButton:hover{border-image: url(:/image/schedule/close_hover.png);}"));
    titleRow->addWidget(btnClose);
    column->addWidget(titleWidget);

    auto *body = new QVBoxLayout();
    body->setContentsMargins(40, 0, 40, 0);
    labelTitle = new QLabel(QStringLiteral("通知title"), root);
    labelTitle->setObjectName(QStringLiteral("labelTitle"));
    labelTitle->setFixedHeight(60);
    labelTitle->setAlignment(Qt::AlignCenter);
    labelTitle->setStyleSheet(QStringLiteral("font-size: 18px; color: rgb(63, 169, 245);"));
    labelTitle->setTextFormat(Qt::PlainText);
    textBrowser = new QTextBrowser(root);
    textBrowser->setObjectName(QStringLiteral("textBrowser"));
    textBrowser->setOpenLinks(false);
    textBrowser->setStyleSheet(QStringLiteral("QTextBrowser{background: #ffffff; border: 1px solid #dde6ef;"
                                              " border-radius: 4px; font-size: 14px; color: #444444; padding: 6px;}"));
    body->addWidget(labelTitle);
    body->addWidget(textBrowser, 1);
    column->addLayout(body, 1);

    auto *buttonRow = new QWidget(root);
    buttonRow->setFixedHeight(75);
    auto *buttons = new QHBoxLayout(buttonRow);
    btnYes = new QPushButton(QStringLiteral("我知道了"), buttonRow);
    btnYes->setObjectName(QStringLiteral("btnYes"));
    btnYes->setFixedSize(100, 30);
    btnYes->setCursor(Qt::PointingHandCursor);
    btnYes->setStyleSheet(QStringLiteral("QPushButton{color: #ffffff; font-size: 14px; background: #eb71a4;"
                                         " border-radius: 5px; border: none;}"
                                         "QPushButton:hover{background: #3ea2f1;}"
                                         "QPushButton:pressed{background: #c6c6c6;}"));
    buttons->addStretch(1);
    buttons->addWidget(btnYes);
    buttons->addStretch(1);
    column->addWidget(buttonRow);

    setTitleBar(titleWidget);
    addCaptionWidget(label);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnYes, &QPushButton::clicked, this, &QDialog::accept);
}

OrvelMaxNoticeView::~OrvelMaxNoticeView() = default;

void OrvelMaxNoticeView::setNoticeId(const QString &value)
{
    id = value;
}

void OrvelMaxNoticeView::setTitle(const QString &title)
{
    labelTitle->setText(title);
}

void OrvelMaxNoticeView::setContent(const QString &content)
{
    // A notice may carry formatting; only the harmless part of it is interpreted, never pictures,
    // links, scripts or styles from outside. A text without markup is shown as typed.
    if (Qt::mightBeRichText(content))
        textBrowser->setHtml(OrvelRichTextFilter::sanitize(content));
    else
        textBrowser->setPlainText(content);
}
