#pragma once

#include "model/OrvelModel.h"
#include "model/OrvelTeaClassDetailInfo.h"
#include "model/OrvelTeaClassInfo.h"
#include "utils/OrvelViewIds.h"

#include <QJsonObject>
#include <QMap>
#include <QVector>

// What the teacher's home window shows: the class list of the day, the details of every class
// looked at, the two token links (member centre, memo) and the clock-in state. Only the teacher
// schedule controller writes it; signing out and leaving a class keep everything. GUI thread only.
class OrvelTeaScheduleModel : public OrvelModel
{
    Q_OBJECT
public:
    // Clock-in states.
    static constexpr int CLOCKED_IN = 0;
    static constexpr int CLOCK_POSSIBLE = 1;
    static constexpr int CLOCK_NOT_AVAILABLE = 2;

    explicit OrvelTeaScheduleModel(const QString &name = OrvelViewIds::TEA_SCHEDULE);
    ~OrvelTeaScheduleModel() override;

    // Records from one element of the service's answers. Lenient: a missing key or a value of
    // another JSON type gives empty text or 0; an integer held in text gives 0 unless it is one.
    static OrvelTeaClassInfo parseClassInfo(const QJsonObject &object);
    static OrvelTeaClassDetailInfo parseClassDetail(const QJsonObject &object);

    void clearClassList();
    void addClassInfo(const OrvelTeaClassInfo &info);
    const QVector<OrvelTeaClassInfo> &getClassList() const;

    void setClassDetail(const OrvelTeaClassDetailInfo &info);
    // The stored details of a class, or an empty record.
    OrvelTeaClassDetailInfo getClassDetail(const QString &classId) const;
    int classDetailCount() const;

    int getClockStatus() const;
    void setClockStatus(int status);

    QString getMemberCenterUrl() const;
    void setMemberCenterUrl(const QString &url);
    // The memo link without its class id.
    QString getMemoUrl() const;
    void setMemoUrl(const QString &url);

signals:
    void onClassListUpdated();

private:
    QVector<OrvelTeaClassInfo> classList;
    QMap<QString, OrvelTeaClassDetailInfo> classDetails;
    QString memberCenterUrl;
    QString memoUrl;
    int clockStatus = CLOCK_NOT_AVAILABLE;
};
