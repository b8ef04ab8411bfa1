#pragma once

#include "controller/OrvelController.h"
#include "model/OrvelVoiceInfo.h"
#include "utils/OrvelViewIds.h"

#include <QList>
#include <QPointer>

class NxAny;
class OrvelLiveVoiceView;

// The class's voice files: the list is built when a class is entered, a file is downloaded when
// its row asks; the rows play them on the live engine's audio mixer.
class OrvelLiveVoiceController : public OrvelController
{
    Q_OBJECT
public:
    explicit OrvelLiveVoiceController(const QString &name = OrvelViewIds::LIVE_VOICE);
    ~OrvelLiveVoiceController() override;

    void onInvalidated() override;
    void setupView(IOrvelView *view) override;
    void releaseView() override;

    // Starts the download of the first voice with this URL.
    void downloadVoice(const QString &url);
    QList<OrvelVoiceInfo> voiceList() const { return m_voices; }
    int downloadsInFlight() const { return m_downloads; }

    // Where a voice of this URL is kept: the voice cache, named by the URL's hash.
    static QString localPathOf(const QString &url);

public slots:
    void onVoiceDownloaded(const QString &url);

private:
    void onSwitchEngine(const QString &event, const NxAny &data);

    QList<OrvelVoiceInfo> m_voices;
    QPointer<OrvelLiveVoiceView> m_view;
    int m_downloads = 0;
};
