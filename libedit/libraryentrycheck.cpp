/*
 * Puts a candidate entry through its checks in a fixed order and stops at the first refusal: path
 * and type, text, duplicates in the document, duplicates among the pending entries, then the
 * alias's first character. Both duplicate loops follow one rule: same path, alias and type is
 * refused outright, while a different type needs the user's OK unless the match is the entry being
 * changed.
 */
#include "libedit/libraryentrycheck.h"

#include "framework/core/iuserprompt.h"
#include "libedit/libraryfields.h"
#include "project/cplotvanelibrary.h"
#include "project/cquondeldoc.h"
#include "project/libraryrules.h"

bool CheckLibraryEntry(CQuondelDoc &document, IUserPrompt &prompt, const std::string &path, std::string &alias,
                       ChosenLibraryType type, int ownIndex, const std::vector<CLibInfo> &pending, int ownPending)
{
    // The type is dereferenced further down, so this test has to come first.
    if (path.empty() || !type) {
        prompt.Show(kEmptyPathOrTypeMessage, PromptIcon::Error);
        return false;
    }
    // The document refuses such text anyway; the user learns why before anything is
    // recorded.
    const AliasVerdict verdict = JudgeAlias(alias);
    if (!CPlotvaneLibrary::IsCleanText(path) || verdict.controlCharacter) {
        prompt.Show(kControlCharacterMessage, PromptIcon::Error);
        return false;
    }
    // Compared as they will be stored: "(std)" and "std " name the entry std.
    const std::string stored = NormalizeAlias(alias);
    for (int i = 0; i < document.GetNumLibraries(); ++i) {
        if (!SameLibrary(document.GetLibraryPath(i), NormalizeAlias(document.GetLibraryAlias(i)), path, stored))
            continue;
        // Tested before ownIndex is looked at, so a change that leaves path, alias and type as
        // they were is refused as a duplicate of itself.
        if (document.GetLibraryType(i) == *type) {
            prompt.Show(kDuplicateEntryMessage, PromptIcon::Exclamation);
            return false;
        }
        // Changing only the type of entry 3 matches entry 3 itself and goes on without the
        // question.
        if (i != ownIndex &&
            prompt.Show(kDuplicateOtherTypeQuestion, PromptIcon::Question, PromptButtons::OkCancel) != PromptAnswer::Ok)
            return false;
    }
    for (size_t i = 0; i < pending.size(); ++i) {
        const CLibInfo &entry = pending[i];
        if (!SameLibrary(entry.m_strPath, NormalizeAlias(entry.m_strAlias), path, stored))
            continue;
        if (entry.m_nType == *type) {
            prompt.Show(kDuplicateEntryMessage, PromptIcon::Exclamation);
            return false;
        }
        if (static_cast<int>(i) != ownPending &&
            prompt.Show(kDuplicateOtherTypeQuestion, PromptIcon::Question, PromptButtons::OkCancel) != PromptAnswer::Ok)
            return false;
    }
    // From here on the caller's alias is changed, even when the digit test below refuses the
    // entry.
    alias = stored;
    if (verdict.leadingDigit) {
        prompt.Show(kLeadingDigitMessage, PromptIcon::Error);
        return false;
    }
    return true;
}
