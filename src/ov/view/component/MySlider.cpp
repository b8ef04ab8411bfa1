#include "view/component/MySlider.h"

#include <QMouseEvent>

MySlider::MySlider(QWidget *parent)
    : QSlider(parent)
{
}

MySlider::MySlider(Qt::Orientation orientation, QWidget *parent)
    : QSlider(orientation, parent)
{
}

void MySlider::mousePressEvent(QMouseEvent *event)
{
    if (width() > 0) {
        const double fraction = double(event->pos().x()) / width();
        setValue(int(minimum() + (maximum() - minimum()) * fraction));
    }
    // Listeners seek on release; a click is a whole seek.
    emit sliderReleased();
    QSlider::mousePressEvent(event);
}
