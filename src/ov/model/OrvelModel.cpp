/*
 * Stores the model's name and gives subclasses a disponse that does nothing unless overridden.
 */
#include "model/OrvelModel.h"

OrvelModel::OrvelModel(const QString &name)
    : QObject(nullptr)
    , name(name)
{
}

OrvelModel::~OrvelModel() = default;

const QString &OrvelModel::getName() const
{
    return name;
}

void OrvelModel::disponse()
{
}

void OrvelModel::destroy()
{
    // The model must have been made with new.
    delete this;
}
