#pragma once

#include "Fault.h"

#include <mutex>
#include <optional>
#include <vector>

// The fault knobs set at run time. The knob added last wins when several match.
class FaultTable
{
public:
    int add(Fault fault);
    void clear();
    // The knob for this path on the listener of this scheme, counted as used once; none when no
    // knob matches.
    std::optional<Fault> take(const std::string& path, const std::string& scheme);
    std::vector<Fault> list() const;

private:
    mutable std::mutex m_mutex;
    std::vector<Fault> m_faults;
    int m_nextId = 1;
};
