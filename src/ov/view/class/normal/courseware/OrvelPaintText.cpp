/*
 * Holds a plain-text QTextEdit inside a hand-drawn dotted frame and turns its content into a text
 * shape. m_font and m_color serve the editor, the measuring that grows it and the shape alike, so
 * size and colour have to go through setFontSize and setColor to keep the three in step.
 */
#include "view/class/normal/courseware/OrvelPaintText.h"

#include <QFontMetrics>
#include <QPainter>
#include <QTextEdit>

namespace {
constexpr int kTextType = 100;
constexpr int kEditorInset = 10; // the editor's distance from the box's frame
} // namespace

OrvelPaintText::OrvelPaintText(QWidget *parent)
    : QWidget(parent)
{
    resize(m_minWidth, m_minHeight);
    m_editor = new QTextEdit(this);
    m_editor->setObjectName(QStringLiteral("paintTextEdit"));
    // Shapes carry plain text only.
    m_editor->setAcceptRichText(false);
    m_editor->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_editor->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_editor->document()->setDocumentMargin(0);
    m_editor->setContentsMargins(0, 0, 0, 0);
    m_editor->setFrameShape(QFrame::NoFrame);
    m_editor->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_editor->setWordWrapMode(QTextOption::WrapAnywhere);
    m_editor->setStyleSheet(QStringLiteral("QTextEdit{background-color: rgba(255, 0, 0, 0%);border: 0px dotted black;}"));
    m_editor->move(kEditorInset, kEditorInset);
    m_editor->resize(width() - 2 * kEditorInset, height() - 2 * kEditorInset);
    m_font.setPixelSize(m_fontSize);
    m_editor->setFont(m_font);
    m_editor->document()->setDefaultFont(m_font);
    // Connected after the set-up above, so the changes made there do not reach onContentsChanged.
    connect(m_editor->document(), &QTextDocument::contentsChanged, this, &OrvelPaintText::onContentsChanged);
    // Focus given to the box goes on to the editor; the layer calls setFocus on the box.
    setFocusProxy(m_editor);
    m_editor->setFocus();
}

void OrvelPaintText::setColor(const QColor &color)
{
    m_color = color;
    QPalette palette = m_editor->palette();
    palette.setColor(QPalette::Text, color);
    m_editor->setPalette(palette);
    m_editor->setTextColor(color);
}

void OrvelPaintText::setFontSize(int pixels)
{
    // QFont does not accept a pixel size of 0 or less.
    m_fontSize = qMax(1, pixels);
    m_font.setPixelSize(m_fontSize);
    m_editor->setFont(m_font);
    m_editor->document()->setDefaultFont(m_font);
}

void OrvelPaintText::onContentsChanged()
{
    const QFontMetrics metrics(m_font);
    // Measured at the box's inner width, not the editor's: in a box 700 wide the editor can grow
    // from 180 up to 680.
    const QRect measured = metrics.boundingRect(QRect(0, 0, width() - 2 * kEditorInset, INT_MAX / 2),
                                                Qt::AlignLeft | Qt::AlignTop | Qt::TextWrapAnywhere,
                                                m_editor->toPlainText());
    m_editor->resize(qMax(m_editor->width(), measured.width()), qMax(m_editor->height(), measured.height()));
    update();
}

OrvelPaintShape OrvelPaintText::toPaintShape() const
{
    // Points and size are still in pixels here; the layer's commitText converts both to stored
    // form.
    OrvelPaintShape shape;
    shape.type = kTextType;
    shape.size = m_fontSize;
    shape.color = m_color;
    shape.text = m_editor->toPlainText();
    const QPoint topLeft = pos() + m_editor->pos();
    shape.points = {topLeft, topLeft + QPoint(m_editor->width(), m_editor->height())};
    return shape;
}

void OrvelPaintText::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
    // The frame follows the editor, not the box, which may reach on to the layer's edges.
    painter.drawRect(QRect(0, 0, m_editor->width() + 2 * kEditorInset, m_editor->height() + 2 * kEditorInset));
}
