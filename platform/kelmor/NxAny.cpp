/*
 * Implements copying and moving so that one box at a time owns a content object; a move leaves its
 * source empty.
 */
#include "NxAny.h"

#include <utility>

NxAny::NxAny(const NxAny &other)
    : content(other.content ? other.content->clone() : nullptr)
{
}

NxAny::NxAny(NxAny &&other) noexcept
    : content(std::exchange(other.content, nullptr))
{
}

NxAny &NxAny::operator=(const NxAny &other)
{
    if (this != &other) {
        // Cloning comes before the delete, so a clone that throws leaves the old content in place.
        NxBaseContent *copy = other.content ? other.content->clone() : nullptr;
        delete content;
        content = copy;
    }
    return *this;
}

NxAny &NxAny::operator=(NxAny &&other) noexcept
{
    if (this != &other) {
        delete content;
        content = std::exchange(other.content, nullptr);
    }
    return *this;
}

NxAny::~NxAny()
{
    delete content;
}
