/*
 * Holds only the constructor; moc generates the signals' bodies.
 */
#include "OvLiveImObject.h"

OvLiveImObject::OvLiveImObject(QObject *parent)
    : QObject(parent)
{ }
