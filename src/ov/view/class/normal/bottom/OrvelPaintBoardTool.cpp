/*
 * Builds a fixed-height bar with a font size box, a swatch of the current colour and a two-row
 * grid of colour buttons, and turns the user's choices into signals. One colour table feeds the
 * button styles, the static lookup and the click handler, so a button's place in the button list
 * is also its index in the table. The constructor picks the starting colour from the role of the
 * logged-in user. After that a colour click repaints the swatch and emits the colour, while a font
 * size change is stored and then emitted.
 */
#include "view/class/normal/bottom/OrvelPaintBoardTool.h"

#include "utils/OrvelRole.h"
#include "utils/OrvelSessionData.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace {
// Built at load time, before any window opens.
const QColor kColors[OrvelPaintBoardTool::kColorCount] = {
    QColor::fromRgba(0xfff54330), // red
    QColor::fromRgba(0xffbe4614), // brown
    QColor::fromRgba(0xffff7812), // orange
    QColor::fromRgba(0xffffde16), // yellow
    QColor::fromRgba(0xffbe6ee6), // purple
    QColor::fromRgba(0xff1e65f2), // blue
    QColor::fromRgba(0xff1edab4), // cyan
    QColor::fromRgba(0xff67e81f), // lime
    QColor::fromRgba(0xfffa8cbe), // pink
    QColor::fromRgba(0xff000000), // black
    QColor::fromRgba(0xff777777), // grey
    QColor::fromRgba(0xffffffff), // white
};
// Indexes into kColors: 0 is the red, 5 the blue. The constructor repeats both colours as literal
// text in the swatch styles, so a change here has to be made there as well.
constexpr int kTeacherColor = 0;
constexpr int kOtherColor = 5;
} // namespace

QColor OrvelPaintBoardTool::colorAt(int index)
{
    // Both ends are tested before the array is read: 11 still gives the last entry, while -1 and
    // 12 fall back to entry 0.
    return index >= 0 && index < kColorCount ? kColors[index] : kColors[0];
}

OrvelPaintBoardTool::OrvelPaintBoardTool(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("OrvelPaintBoardTool"));
    setFixedHeight(46);
    setMinimumWidth(29);
    resize(252, 46);
    auto *outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *rootView = new QFrame(this);
    rootView->setObjectName(QStringLiteral("rootView"));
    outer->addWidget(rootView);
    // Collects the rules for the whole bar; the loop below adds one rule per colour button, and
    // the sheet is applied once at the end.
    QString css = QStringLiteral(
        "QFrame#rootView { background-color: rgb(70, 68, 68); border-radius: 4px; border: 1px solid #cccccc; }\n"
        "QFrame#rootView QPushButton { border-radius: 2px; border: 1px solid #cccccc; }\n"
        "QFrame#rootView QPushButton:hover, QFrame#rootView QPushButton:checked { border: 2px solid #cccccc; }\n"
        "QComboBox#cbFontSize { background-color: #4a4a4a; color: white; border: none; border-radius: 2px;"
        " padding-left: 6px; }\n"
        "QComboBox#cbFontSize::drop-down { border: none; width: 16px; }\n"
        "QComboBox#cbFontSize::down-arrow { image: url(:/image/class/icon_down.png); }\n"
        "QComboBox#cbFontSize QAbstractItemView { background-color: #4a4a4a; color: white;"
        " selection-background-color: #5c5c5c; }\n"
        "QFrame#line { color: #777777; }\n");
    auto *row = new QHBoxLayout(rootView);
    row->setContentsMargins(6, 6, 6, 6);
    row->setSpacing(6);
    m_cbFontSize = new QComboBox(rootView);
    m_cbFontSize->setObjectName(QStringLiteral("cbFontSize"));
    m_cbFontSize->setFixedWidth(60);
    // Gives 14, 16 and so on up to 36, so "20", chosen further down, must stay one of the steps.
    for (int size = 14; size <= 36; size += 2)
        m_cbFontSize->addItem(QString::number(size));
    row->addWidget(m_cbFontSize);
    auto *line = new QFrame(rootView);
    line->setObjectName(QStringLiteral("line"));
    line->setFrameShape(QFrame::VLine);
    row->addWidget(line);
    m_lblCurColor = new QLabel(rootView);
    m_lblCurColor->setObjectName(QStringLiteral("lblCurColor"));
    m_lblCurColor->setFixedSize(32, 32);
    row->addWidget(m_lblCurColor);
    auto *grid = new QGridLayout();
    grid->setSpacing(2);
    for (int i = 0; i < kColorCount; ++i) {
        auto *b = new QPushButton(rootView);
        // Names count from 1 while the table counts from 0: index 0 becomes color_1. The style
        // rule below finds the button by this name, so both must use i + 1.
        b->setObjectName(QStringLiteral("color_%1").arg(i + 1));
        b->setFixedSize(16, 16);
        b->setFocusPolicy(Qt::NoFocus);
        b->setCursor(Qt::PointingHandCursor);
        // name() gives #rrggbb without alpha, which loses nothing because the table's colours are
        // opaque.
        css += QStringLiteral("QPushButton#color_%1 { background-color: %2; }\n").arg(i + 1).arg(kColors[i].name());
        // Six to a row: index 7 lands in row 1, column 1.
        grid->addWidget(b, i / 6, i % 6);
        m_colorButtons.append(b);
    }
    row->addLayout(grid);
    setStyleSheet(css);

    // Without a known user the pointer is null, and the start colour is then the blue one, as for
    // the other roles.
    const OrvelUserInfo *self = OrvelSessionData::instance().getSelfUser();
    if (self && self->role == OrvelRole::TEACHER) {
        m_color = kColors[kTeacherColor];
        m_lblCurColor->setStyleSheet(QStringLiteral(
            "QLabel#lblCurColor{background-color: #fff54330;border-radius: 6px;border: 2px solid #cccccc;}"));
    } else {
        m_color = kColors[kOtherColor];
        m_lblCurColor->setStyleSheet(QStringLiteral(
            "QLabel#lblCurColor{background-color: #ff1e65f2; border-radius: 6px;border: 2px solid #cccccc;}"));
    }
    // Set before connecting, so the start size is not reported.
    m_cbFontSize->setCurrentText(QStringLiteral("20"));
    for (QPushButton *b : qAsConst(m_colorButtons))
        connect(b, &QPushButton::clicked, this, &OrvelPaintBoardTool::onColorClicked);
    // The slot takes the size as text, so the index is turned back into the entry's text. Choosing
    // the size already shown changes no index and reports nothing.
    connect(m_cbFontSize, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            [this](int index) { onFontSizeComboBoxClicked(m_cbFontSize->itemText(index)); });
}

void OrvelPaintBoardTool::onColorClicked()
{
    // indexOf gives -1 when the slot was not called by one of the buttons; qMax lifts that to 0,
    // so such a call reports red.
    const int index = qMax(0, m_colorButtons.indexOf(qobject_cast<QPushButton *>(sender())));
    const QColor color = kColors[index];
    // The colour is written as eight hex digits with alpha first, the order style sheets read: the
    // blue entry becomes #ff1e65f2.
    m_lblCurColor->setStyleSheet(
        QStringLiteral("QLabel#lblCurColor{background-color: #%1; border-radius: 6px;border: 2px solid #cccccc;}")
            .arg(color.rgba(), 8, 16, QLatin1Char('0')));
    emit sigColorSelected(color);
}

void OrvelPaintBoardTool::onFontSizeComboBoxClicked(const QString &strFontSize)
{
    m_fontSize = strFontSize.toInt();
    emit sigFontSizeSelected(m_fontSize);
}
