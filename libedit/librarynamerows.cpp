/*
 * Presents the names of one kind from one source of a resolution index as sorted rows, with
 * dimming and a tooltip for names that an earlier place hides. Text, Dimmed and ToolTip first turn
 * the row into the index's own name number through NameIndexAt, which sorts on first use and keeps
 * the order. Rebind swaps the index but not that order, so ShowsAsUnder has to confirm beforehand
 * that the new index shows the same.
 */
#include "libedit/librarynamerows.h"

#include <QCoreApplication>
#include <QFile>

#include <algorithm>
#include <numeric>

namespace {

// Names are raw file name bytes, so they are decoded the way Qt decodes file names. The size is
// passed along because a string_view need not end in a zero.
QString FileText(std::string_view bytes)
{
    return QFile::decodeName(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
}

// Folds ASCII letters only and ignores the locale, so the bytes of multi-byte characters stay as
// they are.
char Folded(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// The order the editor's comparison gives, ties (case twins) by their bytes.
bool NameBefore(std::string_view a, std::string_view b)
{
    const bool before = std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                                     [](char x, char y) {
                                                         // Without the unsigned casts, bytes from 0x80 up
                                                         // would sort before ASCII where char is signed.
                                                         return static_cast<unsigned char>(Folded(x)) <
                                                                static_cast<unsigned char>(Folded(y));
                                                     });
    // Only case twins go on to the byte comparison, which puts "ABC" before "abc" and so gives
    // them a fixed order.
    if (before || !SameNameIgnoringCase(a, b))
        return before;
    return a < b;
}

} // namespace

QString SourceLabel(const ResolutionIndex &index, int source)
{
    return FileText(index.Source(source).Label());
}

QString HiddenByText(const ResolutionIndex &index, int winner)
{
    return QCoreApplication::translate("CLibraryNameRows", "hidden by %1").arg(SourceLabel(index, winner));
}

QString MayBeHiddenText(const ResolutionIndex &index, int megafile)
{
    return QCoreApplication::translate("CLibraryNameRows", "may be hidden by the Megafile %1")
        .arg(SourceLabel(index, megafile));
}

CLibraryNameRows::CLibraryNameRows(std::shared_ptr<const ResolutionIndex> index, int source, NameKind kind)
    : m_index(std::move(index)), m_source(source), m_kind(kind)
{
}

int CLibraryNameRows::Count() const
{
    return m_index->Source(m_source).names->names[static_cast<int>(m_kind)].Count();
}

// Gives the name number behind a row, or -1 for a row out of range. For the names b, A, c the
// order becomes 1, 0, 2, so row 0 is name 1. The first call fills m_order although the method is
// const, so simultaneous first calls from several threads would need a lock.
int CLibraryNameRows::NameIndexAt(int row) const
{
    if (m_order.empty() && Count() > 0) {
        const NameSet &set = m_index->Source(m_source).names->names[static_cast<int>(m_kind)];
        m_order.resize(static_cast<std::size_t>(set.Count()));
        std::iota(m_order.begin(), m_order.end(), 0);
        std::sort(m_order.begin(), m_order.end(), [&set](int a, int b) { return NameBefore(set.At(a), set.At(b)); });
    }
    return row >= 0 && row < static_cast<int>(m_order.size()) ? m_order[static_cast<std::size_t>(row)] : -1;
}

QString CLibraryNameRows::Text(int row) const
{
    const int name = NameIndexAt(row);
    return name < 0 ? QString() : FileText(m_index->Name(m_source, m_kind, name));
}

bool CLibraryNameRows::Dimmed(int row) const
{
    const int name = NameIndexAt(row);
    return name >= 0 && m_index->IsShadowed(m_source, m_kind, name);
}

QString CLibraryNameRows::ToolTip(int row) const
{
    const int name = NameIndexAt(row);
    if (name < 0)
        return {};
    int winner = -1;
    if (m_index->IsShadowed(m_source, m_kind, name, &winner))
        return HiddenByText(*m_index, winner);
    // Reached only when no certain winner is known. With the first opaque source at 2, a name in
    // source 5 gets the text, while names in source 2 itself or source 1 get none.
    const int megafile = m_index->FirstOpaque(m_kind);
    if (megafile >= 0 && megafile < m_source)
        return MayBeHiddenText(*m_index, megafile);
    return {};
}

// True when each row would look and explain itself the same under the other index. Labels are
// compared and not source numbers, so a winner that moved from place 2 to place 3 still matches if
// its label is unchanged.
bool CLibraryNameRows::ShowsAsUnder(const ResolutionIndex &index, int source) const
{
    // The same names in the same order (a directory read again may give them anew).
    const NameSet &names = m_index->Source(m_source).names->names[static_cast<int>(m_kind)];
    const NameSet &other = index.Source(source).names->names[static_cast<int>(m_kind)];
    // When both indexes share one name set, the comparison name by name is not needed.
    if (&names != &other) {
        if (names.Count() != other.Count())
            return false;
        for (int name = 0; name < names.Count(); ++name)
            if (names.At(name) != other.At(name))
                return false;
    }
    // What a name no earlier place holds says: the Megafile before the library, if any.
    const auto megafileLabel = [this](const ResolutionIndex &in, int at) {
        const int megafile = in.FirstOpaque(m_kind);
        return megafile >= 0 && megafile < at ? SourceLabel(in, megafile) : QString();
    };
    const bool sameMegafile = megafileLabel(*m_index, m_source) == megafileLabel(index, source);
    // The same names: only their shadowing and what it says can differ.
    for (int name = 0; name < Count(); ++name) {
        int winner = -1, otherWinner = -1;
        const bool shadowed = m_index->IsShadowed(m_source, m_kind, name, &winner);
        if (shadowed != index.IsShadowed(source, m_kind, name, &otherWinner))
            return false;
        // A shadowed name depends on its winner's label, any other on the Megafile text. A changed
        // Megafile therefore makes no difference when all names are shadowed.
        if (shadowed ? SourceLabel(*m_index, winner) != SourceLabel(index, otherWinner) : !sameMegafile)
            return false;
    }
    return true;
}

// m_order is kept, so the new source must hold the same names under the same numbers. Call it only
// after ShowsAsUnder has returned true for this index and source.
void CLibraryNameRows::Rebind(std::shared_ptr<const ResolutionIndex> index, int source)
{
    m_index = std::move(index);
    m_source = source;
}
