/*
 * Holds the chat lines and announces each change through the Qt model signals, so attached views
 * follow. Lines are added at the end and dropped together by a reset; a finished download finds
 * its line by comparing chatContent with the URL.
 */
#include "model/OrvelLiveChatModel.h"

OrvelLiveChatModel::OrvelLiveChatModel(const QString &name)
    : QAbstractListModel(nullptr)
    , name(name)
{
    OrvelChatInfo::metaTypeId();
}

OrvelLiveChatModel::~OrvelLiveChatModel() = default;

const QString &OrvelLiveChatModel::getName() const
{
    return name;
}

void OrvelLiveChatModel::disponse()
{
    if (lines.isEmpty())
        return;
    beginResetModel();
    lines.clear();
    endResetModel();
}

void OrvelLiveChatModel::destroy()
{
    // Needs an object made with new; no pointer to it may be used afterwards.
    delete this;
}

int OrvelLiveChatModel::rowCount(const QModelIndex &parent) const
{
    // The list is flat: a valid parent is itself a line and has no children.
    return parent.isValid() ? 0 : lines.size();
}

QVariant OrvelLiveChatModel::data(const QModelIndex &index, int role) const
{
    if (role != Qt::UserRole || !index.isValid() || index.row() < 0 || index.row() >= lines.size())
        return QVariant();
    return QVariant(OrvelChatInfo::metaTypeId(), &lines.at(index.row()));
}

Qt::ItemFlags OrvelLiveChatModel::flags(const QModelIndex &) const
{
    return Qt::ItemIsSelectable | Qt::ItemIsEditable;
}

void OrvelLiveChatModel::appendLine(const OrvelChatInfo &info)
{
    // With 3 lines the new one is row 3; views must hear of the range before the list grows.
    beginInsertRows(QModelIndex(), lines.size(), lines.size());
    lines.append(info);
    endInsertRows();
}

void OrvelLiveChatModel::updateImagePath(const QString &url, const QString &filePath)
{
    for (int row = 0; row < lines.size(); ++row) {
        if (lines[row].chatContent != url)
            continue;
        lines[row].filePath = filePath;
        const QModelIndex changed = index(row);
        emit dataChanged(changed, changed);
        return;
    }
}

void OrvelLiveChatModel::refreshAll()
{
    if (lines.isEmpty())
        return;
    emit dataChanged(index(0), index(lines.size() - 1));
}
