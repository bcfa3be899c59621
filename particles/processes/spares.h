// The elements that ended in one list, kept whole, so that the list's
// births take their memory instead of the heap's.
#pragma once

#include <iterator>
#include <list>

template <class T>
class Spares {
public:
    using List = std::list<T>;

    Spares() = default;
    // Spares are memory, not elements: a copy starts without any.
    Spares(const Spares&) {}
    Spares& operator=(const Spares&) = delete;

    // Takes the element out of its list; returns the one after it.
    typename List::iterator Keep(List& list, typename List::iterator ended)
    {
        const auto next = std::next(ended);
        m_kept.splice(m_kept.end(), list, ended);
        return next;
    }
    // Moves the element that ended last (the likeliest still in the cache)
    // to the end of the list, as it was, for the caller to start again;
    // null when none is kept.
    T* Reuse(List& list)
    {
        if (m_kept.empty())
            return nullptr;
        list.splice(list.end(), m_kept, std::prev(m_kept.end()));
        return &list.back();
    }
    const List& Kept() const { return m_kept; }

private:
    List m_kept;
};
