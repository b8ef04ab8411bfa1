#pragma once

#include "model/OrvelVoiceInfo.h"
#include "utils/OrvelViewIds.h"
#include "view/common/OrvelView.h"

#include <QList>
#include <QWidget>

class OrvelLiveVoiceItem;
class QLabel;
class QListWidget;

// The teaching-audio panel: one row per voice file of the class, or "no voices".
class OrvelLiveVoiceView : public QWidget, public OrvelView
{
    Q_OBJECT
public:
    explicit OrvelLiveVoiceView(QWidget *parent = nullptr);
    ~OrvelLiveVoiceView() override;

    void setVoiceList(const QList<OrvelVoiceInfo> &voices);
    void setVoiceDownloaded(const QString &url);
    // Every row lets go of the old engine's mixer.
    void resetAudioMixer();

    QList<OrvelLiveVoiceItem *> rows() const { return m_items; }
    QLabel *emptyLabel() const { return m_lblEmpty; }

public slots:
    void onItemDownload(const QString &url);
    void onItemAudioPlay();

protected:
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void buildForm();
    void logPlaces();

    QList<OrvelLiveVoiceItem *> m_items;
    QListWidget *m_listWidget = nullptr;
    QLabel *m_lblEmpty = nullptr;
    QLabel *m_lblTitle = nullptr;
};
