#pragma once

#include "NxAny.h"

#include <utility>

// One content type per payload type: the value is copied in and freed with the content.
template <typename T>
class NxAnyContent : public NxBaseContent
{
public:
    explicit NxAnyContent(const T &v) : value(v) {}
    explicit NxAnyContent(T &&v) : value(std::move(v)) {}
    ~NxAnyContent() override = default;
    NxBaseContent *clone() const override { return new NxAnyContent<T>(value); }

    T value;
};

// Builds a box holding a copy of the value.
template <typename T>
NxAny makeNxAny(T &&value)
{
    using V = std::decay_t<T>;
    return NxAny(new NxAnyContent<V>(std::forward<T>(value)));
}

// Reads the value a handler expects. A box without content, or with content of another type, throws
// the text "error type"; the dispatcher catches it, so a wrong payload never takes the program down.
template <typename T>
const T &nxAnyValue(const NxAny &any)
{
    if (!any.content)
        throw "error type";
    auto *c = dynamic_cast<const NxAnyContent<T> *>(any.content);
    if (!c)
        throw "error type";
    return c->value;
}
