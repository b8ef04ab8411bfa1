#pragma once

#include <QWidget>

// The class-video list popup; a plain panel until the list is built.
class OrvelMaterialVideoView : public QWidget
{
    Q_OBJECT
public:
    explicit OrvelMaterialVideoView(QWidget *parent = nullptr);
};
