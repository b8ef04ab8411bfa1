#pragma once

#include "controller/OrvelController.h"
#include "utils/OrvelViewIds.h"
#include "view/faceNama/OrvelFaceNamaWidget.h"

#include <QPointer>

class OrvelFaceNamaModel;
class OrvelRequest;

// Applies the colour filter chosen in the beauty panel to the live engine and stores the choice on
// the service. While a save is pending further choices are refused, and the panel is set back to
// the filter that is applied.
class OrvelFaceNamaController : public OrvelController
{
    Q_OBJECT
public:
    explicit OrvelFaceNamaController(const QString &name = OrvelViewIds::BEAUTY);
    ~OrvelFaceNamaController() override;

    // Called by the panel with the chosen filter's name.
    void onBeautySwitch(const QString &filterName);
    bool isSavePending() const { return !m_pendingSave.isNull(); }

    void setupView(IOrvelView *view) override;
    void releaseView() override;

private:
    OrvelFaceNamaModel *model = nullptr;
    QPointer<OrvelFaceNamaWidget> m_panel;
    QPointer<OrvelRequest> m_pendingSave;
};
