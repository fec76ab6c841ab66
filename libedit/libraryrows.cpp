#include "libedit/libraryrows.h"

#include <algorithm>

#include "libedit/clibop.h"
#include "project/cquondeldoc.h"

std::vector<LibraryRow> LibraryRowsOf(const CQuondelDoc &document)
{
    std::vector<LibraryRow> rows;
    const auto &entries = document.GetLibraries().Entries();
    rows.reserve(entries.size());
    for (const auto &entry : entries)
        rows.push_back(LibraryRow{entry->GetPath(), entry->GetAlias(), entry->GetType()});
    return rows;
}

namespace {

// Marks in keepFrom and keepTo the rows of one longest common subsequence of a and b.
void MarkCommonRows(const LibraryRow *a, size_t na, const LibraryRow *b, size_t nb, std::vector<bool> &keepFrom,
                    std::vector<bool> &keepTo)
{
    keepFrom.assign(na, false);
    keepTo.assign(nb, false);
    if (na == 0 || nb == 0 || na * nb > kMaxCompared)
        return;
    // length[i][j]: the longest common subsequence of a[i..] and b[j..].
    const size_t width = nb + 1;
    std::vector<unsigned> length((na + 1) * width, 0);
    for (size_t i = na; i-- > 0;)
        for (size_t j = nb; j-- > 0;)
            length[i * width + j] = a[i] == b[j] ? length[(i + 1) * width + j + 1] + 1
                                                 : std::max(length[(i + 1) * width + j], length[i * width + j + 1]);
    for (size_t i = 0, j = 0; i < na && j < nb;) {
        if (a[i] == b[j]) {
            keepFrom[i++] = true;
            keepTo[j++] = true;
        } else if (length[(i + 1) * width + j] >= length[i * width + j + 1]) {
            ++i;
        } else {
            ++j;
        }
    }
}

} // namespace

std::unique_ptr<CLibOpList> OperationsBetween(const std::vector<LibraryRow> &from, const std::vector<LibraryRow> &to)
{
    auto operations = std::make_unique<CLibOpList>();
    const size_t shorter = std::min(from.size(), to.size());
    size_t head = 0;
    while (head < shorter && from[head] == to[head])
        ++head;
    size_t tail = 0;
    while (tail < shorter - head && from[from.size() - 1 - tail] == to[to.size() - 1 - tail])
        ++tail;
    const size_t na = from.size() - head - tail;
    const size_t nb = to.size() - head - tail;
    std::vector<bool> keepFrom;
    std::vector<bool> keepTo;
    MarkCommonRows(from.data() + head, na, to.data() + head, nb, keepFrom, keepTo);
    // From the back, so that each index still names the row it was taken for.
    for (size_t i = na; i-- > 0;)
        if (!keepFrom[i])
            operations->Append(std::make_unique<CLibDelete>(static_cast<int>(head + i)));
    // What is left is to's rows without those missing; each missing row goes to its place
    // in to, where all rows before it stand already.
    for (size_t j = 0; j < nb; ++j) {
        if (keepTo[j])
            continue;
        const LibraryRow &row = to[head + j];
        operations->Append(std::make_unique<CLibAdd>(row.path, row.alias, row.type, static_cast<int>(head + j)));
    }
    return operations;
}
