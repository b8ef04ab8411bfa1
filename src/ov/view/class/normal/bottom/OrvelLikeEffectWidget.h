#pragma once

#include <QWidget>

// The like picker: six effects to send; a plain panel until they are drawn.
class OrvelLikeEffectWidget : public QWidget
{
    Q_OBJECT
public:
    explicit OrvelLikeEffectWidget(QWidget *parent = nullptr);

    // Reloads the effect pictures before the picker shows.
    void loadEffects() { ++m_loads; }
    int loadCount() const { return m_loads; }

signals:
    void sigEffectClicked(int type);

private:
    int m_loads = 0;
};
