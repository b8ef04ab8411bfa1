#pragma once

// The content of an NxAny: any value type, owned by the box that holds it.
class NxBaseContent
{
public:
    virtual ~NxBaseContent() = default;
    virtual NxBaseContent *clone() const = 0;
};
