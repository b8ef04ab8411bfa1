#pragma once

#include "model/IOrvelModel.h"
#include "utils/OrvelViewIds.h"

#include <QAbstractListModel>

// The chat's message list. A list model first (a QObject can have only one QObject base), with the
// model interface beside it.
class OrvelLiveChatModel : public QAbstractListModel, public IOrvelModel
{
    Q_OBJECT
public:
    explicit OrvelLiveChatModel(const QString &name = OrvelViewIds::LIVE_CHAT);
    ~OrvelLiveChatModel() override;

    const QString &getName() const final;
    void disponse() override;
    void destroy() final;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
    const QString name;
    int messageCount = 0;
};
