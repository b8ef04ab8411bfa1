/*
 * Passes the parent to QObject, which deletes this object with it.
 */
#include "OvLiveObject.h"

OvLiveObject::OvLiveObject(QObject *parent)
    : QObject(parent)
{
}
