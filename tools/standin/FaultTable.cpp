/*
 * Each method holds the one mutex for its whole run and hands out copies, so a caller never keeps
 * a reference into the list.
 */
#include "FaultTable.h"

int FaultTable::add(Fault fault)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    fault.id = m_nextId++;
    m_faults.push_back(fault);
    return fault.id;
}

void FaultTable::clear()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_faults.clear();
}

std::optional<Fault> FaultTable::take(const std::string& path, const std::string& scheme)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    for (auto it = m_faults.rbegin(); it != m_faults.rend(); ++it) {
        const bool matches = it->prefix ? path.compare(0, it->path.size(), it->path) == 0 : path == it->path;
        if (!matches || (!it->scheme.empty() && it->scheme != scheme))
            continue;
        // Copied before the count drops, as erase destroys the entry. With remaining 1 this caller
        // still gets the fault and the next does not; 0 is never counted down.
        Fault fault = *it;
        // A reverse iterator's base() is one element further on, hence the step before it.
        if (it->remaining > 0 && --it->remaining == 0)
            m_faults.erase(std::next(it).base());
        return fault;
    }
    return std::nullopt;
}

std::vector<Fault> FaultTable::list() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_faults;
}
