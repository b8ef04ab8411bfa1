#include "model/OrvelLiveChatModel.h"

OrvelLiveChatModel::OrvelLiveChatModel(const QString &name)
    : QAbstractListModel(nullptr)
    , name(name)
{
}

OrvelLiveChatModel::~OrvelLiveChatModel() = default;

const QString &OrvelLiveChatModel::getName() const
{
    return name;
}

void OrvelLiveChatModel::disponse()
{
    if (messageCount == 0)
        return;
    beginResetModel();
    messageCount = 0;
    endResetModel();
}

void OrvelLiveChatModel::destroy()
{
    delete this;
}

int OrvelLiveChatModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : messageCount;
}

QVariant OrvelLiveChatModel::data(const QModelIndex &, int) const
{
    return QVariant();
}
