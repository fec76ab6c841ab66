/*
 * Keeps names in one byte buffer and finds them through an open-addressed hash table, ASCII case
 * ignored. Add extends only the buffer and the offsets; Finish builds the table, so Find needs a
 * Finish after the last Add. A slot holds index plus one, and zero means free. The hash given to
 * Find must be FoldedNameHash of the same name.
 */
#include "project/nameset.h"

#include <cstring>

namespace {

inline unsigned char Folded(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c + ('a' - 'A')) : c;
}

// A power of two at least one and a half times the count, so that a probe ends soon.
std::size_t SlotCount(std::size_t names)
{
    // 100 names need 150 slots and get 256. Some slot stays free, which ends the probing in Find.
    std::size_t slots = 8;
    while (slots < names + names / 2)
        slots *= 2;
    return slots;
}

} // namespace

std::uint32_t FoldedNameHash(std::string_view name)
{
    std::uint32_t hash = 2166136261u; // FNV-1a
    for (char c : name) {
        hash ^= Folded(static_cast<unsigned char>(c));
        hash *= 16777619u;
    }
    return hash;
}

bool SameNameIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (Folded(static_cast<unsigned char>(a[i])) != Folded(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

void NameSet::Add(std::string_view name)
{
    m_offsets.push_back(static_cast<std::uint32_t>(m_bytes.size()));
    m_bytes.append(name);
    m_bytes.push_back('\0');
}

std::string_view NameSet::At(int index) const
{
    const char *start = m_bytes.data() + m_offsets[static_cast<std::size_t>(index)];
    // The next offset less one drops the NUL: "ab" and "inv" start at 0 and 3, so "ab" ends at 2.
    // The index is not checked.
    const std::size_t end = static_cast<std::size_t>(index) + 1 < m_offsets.size()
                                ? m_offsets[static_cast<std::size_t>(index) + 1] - 1
                                : m_bytes.size() - 1;
    return {start, end - m_offsets[static_cast<std::size_t>(index)]};
}

void NameSet::Finish()
{
    m_bytes.shrink_to_fit();
    m_offsets.shrink_to_fit();
    m_slots.assign(SlotCount(m_offsets.size()), 0);
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t i = 0; i < m_offsets.size(); ++i) {
        const std::string_view name = At(static_cast<int>(i));
        std::size_t slot = FoldedNameHash(name) & mask;
        bool twin = false;
        while (m_slots[slot] != 0) {
            if (SameNameIgnoringCase(At(static_cast<int>(m_slots[slot] - 1)), name)) {
                twin = true;
                break;
            }
            slot = (slot + 1) & mask;
        }
        // A twin stays reachable through At, but Find returns the name added first.
        if (twin)
            m_bTwins = true;
        else
            m_slots[slot] = static_cast<std::uint32_t>(i + 1);
    }
}

int NameSet::Find(std::string_view name, std::uint32_t hash) const
{
    // Without a table the mask below would wrap around.
    if (m_slots.empty())
        return -1;
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t slot = hash & mask; m_slots[slot] != 0; slot = (slot + 1) & mask) {
        const int index = static_cast<int>(m_slots[slot] - 1);
        if (SameNameIgnoringCase(At(index), name))
            return index;
    }
    return -1;
}
