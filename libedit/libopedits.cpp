/*
 * Walks the recorded operations depth first and turns each add, delete and move into a preview
 * edit. Positions and indexes are copied unchanged, so the edits have to keep this order.
 */
#include "libedit/libopedits.h"

namespace {

void Flatten(const CLibOp &op, std::vector<LibraryEdit> &edits)
{
    // Null entries of a list are skipped, and an operation of some other kind adds no edit; a new
    // kind needs its own branch here to appear in the preview.
    if (const auto *list = dynamic_cast<const CLibOpList *>(&op)) {
        for (const auto &inner : list->m_ops)
            if (inner)
                Flatten(*inner, edits);
    } else if (const auto *add = dynamic_cast<const CLibAdd *>(&op)) {
        edits.push_back(LibraryEdit::Adding(add->m_strPath, add->m_strAlias, add->m_nType, add->m_nPosition));
    } else if (const auto *del = dynamic_cast<const CLibDelete *>(&op)) {
        edits.push_back(LibraryEdit::Deleting(del->m_nIndex));
    } else if (const auto *move = dynamic_cast<const CLibMove *>(&op)) {
        edits.push_back(LibraryEdit::Moving(move->m_nFrom, move->m_nTo));
    }
}

} // namespace

std::vector<LibraryEdit> LibraryEditsOf(const CLibOpList &operations)
{
    std::vector<LibraryEdit> edits;
    Flatten(operations, edits);
    return edits;
}
