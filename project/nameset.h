#pragma once
// The file names of one directory, kept as the bytes the directory gave them and found with
// ASCII letter case ignored, as the schematic editor finds a symbol or a schematic by name.
// Bytes beyond ASCII compare exactly. Memory: the names' bytes plus one, a 4-byte offset
// and at most three 4-byte slots a name.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The hash of a name with ASCII capitals made small; equal for names that compare equal.
std::uint32_t FoldedNameHash(std::string_view name);
// ASCII letter case ignored.
bool SameNameIgnoringCase(std::string_view a, std::string_view b);

class NameSet {
public:
    // Adds a name while the directory is read; names hold no NUL byte.
    void Add(std::string_view name);
    // Builds the look-up after the last Add and gives back what the reading grew beyond.
    void Finish();

    int Count() const { return static_cast<int>(m_offsets.size()); }
    // Whether two names differ only in letter case (Find gives the first of them).
    bool HasCaseTwins() const { return m_bTwins; }
    // Whether the name at index is the one Find gives for it (not a later case twin).
    bool IsFirstOfItsName(int index) const { return !m_bTwins || Find(At(index)) == index; }
    std::string_view At(int index) const;
    // The index of the first name equal to this one, letter case ignored; -1 when none.
    // Two names of one directory that differ only in letter case are both listed, and the
    // first read is the one found.
    int Find(std::string_view name) const { return Find(name, FoldedNameHash(name)); }
    int Find(std::string_view name, std::uint32_t hash) const;
    // The bytes the names take (their own bytes and one terminator each) and the bytes
    // the set takes beyond them.
    std::size_t NameBytes() const { return m_bytes.size(); }
    std::size_t OverheadBytes() const { return m_offsets.capacity() * 4 + m_slots.capacity() * 4; }

private:
    std::string m_bytes;                 // every name, each followed by a NUL
    std::vector<std::uint32_t> m_offsets; // where each name starts in m_bytes
    std::vector<std::uint32_t> m_slots;   // open addressing: name index + 1, 0 empty
    bool m_bTwins = false;
};
