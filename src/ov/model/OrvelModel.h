#pragma once

#include "model/IOrvelModel.h"

#include <QObject>

// Default implementation of the model interface; base of every feature model.
class OrvelModel : public QObject, public IOrvelModel
{
    Q_OBJECT
public:
    explicit OrvelModel(const QString &name);
    ~OrvelModel() override;

    const QString &getName() const final;
    void disponse() override;
    void destroy() final;

protected:
    const QString name;
};
