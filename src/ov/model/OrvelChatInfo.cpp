/*
 * Registers the chat record's meta type through a thread-safe function-local static.
 */
#include "model/OrvelChatInfo.h"

int OrvelChatInfo::metaTypeId()
{
    static const int id = qRegisterMetaType<OrvelChatInfo>("OrvelChatInfo");
    return id;
}
