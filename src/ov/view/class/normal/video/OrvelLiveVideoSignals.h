#pragma once

#include <QObject>
#include <QString>

// The buttons of a video tile, as signals the video controller listens to. Every tile owns one;
// its lifetime is the tile's, so a guarded pointer to it tells whether the tile still exists.
class OrvelLiveVideoSignals : public QObject
{
    Q_OBJECT
public:
    explicit OrvelLiveVideoSignals(QObject *parent = nullptr)
        : QObject(parent)
    {
    }

signals:
    void onMicphoneMuteChanged(QString userId, bool mute);
    void onCameraMuteChanged(QString userId, bool mute);
    void onPaintMuteChanged(QString userId, bool mute);
    void sigVideoWidgetCut(QString userId, bool bVideoCut);
    void sigHandControlMuteChanged(QString userId, bool mute);
};
