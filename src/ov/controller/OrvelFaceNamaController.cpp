/*
 * Applies a chosen beauty filter to the model and the live engine, then saves the choice over
 * HTTP, one save at a time. m_pendingSave is the gate: while it is set, onBeautySwitch refuses new
 * choices and puts the panel back on the model's filter, and either outcome of the request opens
 * it again.
 */
#include "controller/OrvelFaceNamaController.h"

#include "http/OrvelHttpApi.h"
#include "http/OrvelRequest.h"
#include "model/OrvelFaceNamaModel.h"
#include "view/faceNama/OrvelFaceNamaWidget.h"

#include "IOvLiveEngine.h"
#include "OvLiveEngineManager.h"

#include <QDebug>

OrvelFaceNamaController::OrvelFaceNamaController(const QString &name)
    : OrvelController(name)
{
    model = dynamic_cast<OrvelFaceNamaModel *>(getModel());
}

OrvelFaceNamaController::~OrvelFaceNamaController() = default;

void OrvelFaceNamaController::onBeautySwitch(const QString &filterName)
{
    if (!model)
        return;
    if (m_pendingSave) {
        // The last choice is still being saved: this one is not applied, so the panel must not
        // show it as if it were.
        qInfo().noquote() << "beauty filter" << filterName << "refused while a save runs; applied:" << model->getFilter();
        if (m_panel)
            m_panel->setSelectedFilter(model->getFilter());
        return;
    }
    model->setFilter(filterName);
    // The parameters come from the model, so setFilter has to run first. The filter takes effect
    // before the save is known to succeed, and a failed save does not undo it.
    if (IOvLiveEngine *engine = OvLiveEngineManager::instance().getLiveEngine())
        engine->setBeautyParams(model->getBeautyParams());
    OrvelRequest *request = OrvelHttpApi::requestSaveFaceBeautySelected(filterName);
    if (!request)
        return;
    m_pendingSave = request;
    const auto done = [this, request]() {
        // The captured pointer is only compared, never followed, so a late signal from an earlier
        // request cannot open the gate for a newer one.
        if (m_pendingSave == request)
            m_pendingSave = nullptr;
    };
    connect(request, &OrvelRequest::onSuccess, this, done);
    connect(request, &OrvelRequest::onFail, this, done);
}

void OrvelFaceNamaController::setupView(IOrvelView *v)
{
    OrvelController::setupView(v);
    m_panel = dynamic_cast<OrvelFaceNamaWidget *>(v);
    if (m_panel && model)
        m_panel->setSelectedFilter(model->getFilter());
}

void OrvelFaceNamaController::releaseView()
{
    OrvelController::releaseView();
    m_panel = nullptr;
}
