#pragma once

#include "model/OrvelModel.h"
#include "utils/OrvelViewIds.h"

// Courseware state of the current class: starts empty, with painting enabled and PDF as the kind.
class OrvelLiveCoursewareModel : public OrvelModel
{
    Q_OBJECT
public:
    explicit OrvelLiveCoursewareModel(const QString &name = OrvelViewIds::LIVE_COURSEWARE);
    ~OrvelLiveCoursewareModel() override;

    bool isPaintEnabled() const { return paintEnabled; }
    int getMaterialType() const { return materialType; }
    // The page shown, counting from 0.
    int getCurCoursewarePage() const { return curPage; }
    void setCurCoursewarePage(int page) { curPage = page; }

private:
    bool paintEnabled = true;
    int materialType = 0; // MATERIAL_PDF
    int curPage = 0;
};
