/*
 * Turns the "dir" lines of a search order into libraries and adds them to a document.
 * ParseSearchOrder works on text alone: a line yields a library, is counted as skipped, or is
 * passed over uncounted when its first word is not "dir". ImportSearchOrder parses the whole file
 * before it hands the first library to AddLib, and goes on in file order.
 */
#include "project/searchorderimport.h"

#include <kvlib/kvstr.h>

#include "framework/core/cleantext.h"
#include "framework/core/documentfile.h"
#include "framework/core/iuserprompt.h"
#include "project/projectmessages.h"
#include "framework/core/textlines.h"
#include "project/cquondeldoc.h"

namespace {

// The widest token of each kind the format has room for.
constexpr size_t kMaxKeyword = 254;
// The longest tags TypeOfTag knows, "[rm]" and "[pw]", have exactly four characters with their
// brackets.
constexpr size_t kMaxTag = 4;
constexpr size_t kMaxPath = 255;
constexpr size_t kMaxAlias = 255;

constexpr std::string_view kDelimiters = " \t\n";

// The type a tag names; false for a tag that names none. The primary tags name a
// library only when the line has an alias.
bool TypeOfTag(const std::string &tag, bool hasAlias, LibraryType &type)
{
    const char *text = tag.c_str();
    if (kvStrCaseEqual(text, "[r]")) {
        type = LibReadonly;
        return true;
    }
    if (kvStrCaseEqual(text, "[rm]") || kvStrCaseEqual(text, "[m]")) {
        type = LibMegafile;
        return true;
    }
    if (kvStrCaseEqual(text, "[w]")) {
        type = LibWriteable;
        return true;
    }
    // So "dir [p] /work" names no library and is counted as skipped, while "dir [p] /work (main)"
    // gives a Writeable one with the alias main.
    if ((kvStrCaseEqual(text, "[p]") || kvStrCaseEqual(text, "[pw]")) && hasAlias) {
        type = LibWriteable;
        return true;
    }
    return false;
}

// Drops every parenthesis, inner ones too: "(a(b))" becomes "ab".
std::string WithoutParentheses(std::string_view alias)
{
    std::string out;
    for (char c : alias)
        if (c != '(' && c != ')')
            out += c;
    return out;
}

} // namespace

SearchOrderLines ParseSearchOrder(std::string_view text)
{
    SearchOrderLines result;
    ForEachTextLine(text, [&result](std::string_view line) {
        TextTokens tokens(line, kDelimiters);
        const std::string_view keyword = tokens.Next();
        if (keyword.size() > kMaxKeyword || !kvStrCaseEqual(std::string(keyword).c_str(), "dir"))
            return;
        const std::string_view tag = tokens.Next();
        const std::string_view path = tokens.Next();
        const std::string_view aliasToken = tokens.Next();
        const bool hasAlias = !aliasToken.empty();
        LibraryType type = LibReadonly;
        // The limits are inclusive, and the alias is measured with its parentheses still on: "("
        // and ")" around 253 characters just fit. A missing tag fails in TypeOfTag.
        if (tag.size() > kMaxTag || path.empty() || path.size() > kMaxPath || aliasToken.size() > kMaxAlias
            || !TypeOfTag(std::string(tag), hasAlias, type)) {
            ++result.skipped;
            return;
        }
        ImportedLibrary library{std::string(path), WithoutParentheses(aliasToken), type};
        if (!IsCleanText(library.path) || !IsCleanText(library.alias)) {
            ++result.skipped;
            return;
        }
        result.libraries.push_back(std::move(library));
    });
    return result;
}

bool ImportSearchOrder(CQuondelDoc &document, const char *path, SearchOrderLines *imported)
{
    document.SetModifiedFlag(true);
    std::string bytes;
    std::string error;
    if (path == nullptr || !ReadWholeFile(path, bytes, error)) {
        document.UserPrompt().Show(kSearchOrderUnreadableMessage, PromptIcon::Error);
        return false;
    }
    const SearchOrderLines lines = ParseSearchOrder(bytes);
    // The count is overwritten, whereas the libraries below are appended to what the caller's list
    // already holds.
    if (imported != nullptr)
        imported->skipped = lines.skipped;
    for (const ImportedLibrary &library : lines.libraries) {
        // A library AddLib turns down is left out of imported but does not raise skipped, stop the
        // loop or change the result.
        if (document.AddLib(library.path.c_str(), library.alias.c_str(), library.type, -1) && imported != nullptr)
            imported->libraries.push_back(library);
    }
    return true;
}
