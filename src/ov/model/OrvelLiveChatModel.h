#pragma once

#include "model/IOrvelModel.h"
#include "model/OrvelChatInfo.h"
#include "utils/OrvelViewIds.h"

#include <QAbstractListModel>
#include <QList>

// The chat's line list. A list model first (a QObject can have only one QObject base), with the
// model interface beside it. The chat window draws its own rows; the controller keeps the picture
// paths here current as downloads finish.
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
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    void appendLine(const OrvelChatInfo &info);
    // The first line showing url gets its downloaded file.
    void updateImagePath(const QString &url, const QString &filePath);
    void refreshAll();

private:
    const QString name;
    QList<OrvelChatInfo> lines;
};
