#include "view/component/OrvelElidedLabel.h"

#include <QEvent>

OrvelElidedLabel::OrvelElidedLabel(QWidget *parent)
    : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

void OrvelElidedLabel::setFullText(const QString &text)
{
    // Line breaks would make a second line the tile has no room for.
    m_fullText = text.simplified();
    elide();
}

QSize OrvelElidedLabel::minimumSizeHint() const
{
    return QSize(0, QLabel::minimumSizeHint().height());
}

QSize OrvelElidedLabel::sizeHint() const
{
    const QSize hint = QLabel::sizeHint();
    return QSize(qMin(hint.width(), fontMetrics().horizontalAdvance(m_fullText) + 4), hint.height());
}

void OrvelElidedLabel::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    elide();
}

void OrvelElidedLabel::changeEvent(QEvent *event)
{
    QLabel::changeEvent(event);
    // The style sheet's font arrives when the label is polished.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        elide();
}

void OrvelElidedLabel::elide()
{
    const QString shown = fontMetrics().elidedText(m_fullText, Qt::ElideRight, qMax(0, contentsRect().width()));
    if (shown != text())
        QLabel::setText(shown);
}
