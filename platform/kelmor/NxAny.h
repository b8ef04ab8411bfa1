#pragma once

#include "NxBaseContent.h"

// A polymorphic value box holding one content object. The box owns the content: copies clone it,
// the destructor frees it. `content` is public because callers build the box in place and read the
// pointer directly.
class NxAny
{
public:
    NxAny() = default;
    explicit NxAny(NxBaseContent *c) : content(c) {}
    NxAny(const NxAny &other);
    NxAny(NxAny &&other) noexcept;
    NxAny &operator=(const NxAny &other);
    NxAny &operator=(NxAny &&other) noexcept;
    virtual ~NxAny();

    bool isEmpty() const { return content == nullptr; }

    NxBaseContent *content = nullptr;
};
