// Reading a message source.
//
// The source is itself a C header: blank lines, comments ("//" lines, or "/* */" closed on
// their line) and definitions
//     #define NAME NUMBER /* "text" */
// NUMBER is a message number (1 to 2147483647, no leading zero), -1 for the version string
// ("5.0" or "5.0.1": the file's major, minor and patch, a missing patch counting 0) or -2
// for the product string. A text is a C string with the escapes of kvUnquote; it may go on
// over several lines with a backslash at the end of each, as the C preprocessor splices
// them. A message text begins with a severity tag: '[', one of E S I W F Z D, ']', and at
// least one character of text after it.
#include "msgsource.h"

#include <algorithm>
#include <climits>
#include <map>

namespace kvmsgc {

namespace {

// A line after splicing. Keeping the first physical line number lets an error in a text spread
// over several lines point at where its definition starts.
struct LogicalLine {
    std::string text;
    int line; // of its first physical line
};

// Physical lines joined where one ends with a backslash, as the C preprocessor does.
std::vector<LogicalLine> logicalLines(const std::string &source)
{
    // open tells whether current has started. An empty line leaves it false and is still pushed as
    // an empty entry, with current already carrying the right line number from the previous push.
    std::vector<LogicalLine> lines;
    LogicalLine current{"", 1};
    int line = 1;
    bool open = false;
    // Runs one step past the last character and treats that step as a newline, so a last line
    // without one is still delivered.
    for (std::size_t i = 0; i <= source.size(); ++i) {
        bool end = i == source.size();
        char c = end ? '\n' : source[i];
        // Drops the CR of a CR LF pair, so that a backslash before it is still the last character
        // of the line and splices.
        if (c == '\r' && i + 1 < source.size() && source[i + 1] == '\n')
            continue;
        if (c != '\n') {
            if (!open) {
                current = LogicalLine{"", line};
                open = true;
            }
            current.text.push_back(c);
            continue;
        }
        // A source that ends in a newline has nothing pending here, so no extra empty line is
        // added. An empty source gives no lines.
        if (end && !open)
            break;
        ++line;
        // Not done at the end of the source, where there is no next line to join: a final
        // backslash stays in the text. When joined, current keeps its first line number while line
        // goes on counting.
        if (!end && !current.text.empty() && current.text.back() == '\\') {
            current.text.pop_back();
            open = true;
            continue;
        }
        lines.push_back(current);
        current = LogicalLine{"", line};
        open = false;
    }
    return lines;
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool isNameStart(char c)
{
    return c == '_' || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Like isDigit, passed to Cursor::take. The tests are plain ASCII ranges, so the locale has no
// effect on them.
bool isNameChar(char c)
{
    return isNameStart(c) || isDigit(c);
}

// A cursor over one logical line.
struct Cursor {
    // Held by reference: the string must outlive the cursor. i stays at or below s.size(), which
    // compare and substr need, since they throw for a larger start.
    const std::string &s;
    std::size_t i = 0;

    bool atEnd() const { return i >= s.size(); }
    // The NUL given at the end fails the name, digit and '-' tests, so callers can peek without
    // checking for the end first.
    char peek() const { return atEnd() ? '\0' : s[i]; }
    // The result says whether anything was skipped. parseDefinition tests it where a blank is
    // required and ignores it where blanks are optional.
    bool blanks()
    {
        std::size_t start = i;
        while (!atEnd() && isBlank(s[i]))
            ++i;
        return i > start;
    }
    // Moves past the word only on a full match; otherwise the cursor stays put. It does not look
    // at what follows, so the caller must check that the word ends there.
    bool literal(const char *word)
    {
        std::string w(word);
        if (s.compare(i, w.size(), w) != 0)
            return false;
        i += w.size();
        return true;
    }
    std::string take(bool (*accept)(char))
    {
        std::size_t start = i;
        while (!atEnd() && accept(s[i]))
            ++i;
        return s.substr(start, i - start);
    }
};

struct Definition {
    std::string name;
    std::string number;
    std::string quoted; // the characters between the double quotes
};

// Parses "#define NAME NUMBER /* "text" */"; an empty result and a reason when it is not one.
std::optional<Definition> parseDefinition(const std::string &text, std::string &why)
{
    Cursor c{text};
    Definition d;
    c.blanks();
    if (!c.literal("#")) {
        why = "expected a #define line or a comment";
        return std::nullopt;
    }
    c.blanks();
    // The required blank is what rejects #defined or #defineX, which also begin with the word.
    if (!c.literal("define") || !c.blanks()) {
        why = "expected a #define line or a comment";
        return std::nullopt;
    }
    if (!isNameStart(c.peek())) {
        why = "expected a name after #define";
        return std::nullopt;
    }
    d.name = c.take(isNameChar);
    if (!c.blanks()) {
        why = "expected a number after the name " + d.name;
        return std::nullopt;
    }
    // The sign is accepted here for -1 and -2. Others such as -3 get through as text and are
    // refused later by messageNumber.
    if (c.peek() == '-')
        d.number = std::string(1, text[c.i++]);
    d.number += c.take(isDigit);
    if (d.number.empty() || d.number == "-" || !c.blanks()) {
        why = "expected a number and a blank after the name " + d.name;
        return std::nullopt;
    }
    if (!c.literal("/*")) {
        why = "expected the text as /* \"text\" */ after the number";
        return std::nullopt;
    }
    c.blanks();
    if (!c.literal("\"")) {
        why = "expected the text as /* \"text\" */ after the number";
        return std::nullopt;
    }
    std::size_t start = c.i;
    while (!c.atEnd() && c.peek() != '"') {
        // Steps over the escaped character too, so that \" does not end the text: a\"b" is read up
        // to the last quote. The bound keeps a backslash at the very end from moving the cursor
        // past the string.
        if (c.peek() == '\\' && c.i + 1 < text.size())
            ++c.i;
        ++c.i;
    }
    if (c.atEnd()) {
        why = "the text has no closing double quote";
        return std::nullopt;
    }
    d.quoted = text.substr(start, c.i - start);
    ++c.i;
    c.blanks();
    if (!c.literal("*/")) {
        why = "expected */ after the text";
        return std::nullopt;
    }
    c.blanks();
    if (!c.atEnd()) {
        why = "unexpected characters after */";
        return std::nullopt;
    }
    if (d.quoted.find("*/") != std::string::npos) {
        why = "the text holds */, which would end its comment in the header";
        return std::nullopt;
    }
    return d;
}

// A message number 1 .. INT32_MAX written without leading zeros (a C header reads 0... as
// octal).
std::optional<int32_t> messageNumber(const std::string &digits)
{
    // The limit of ten digits keeps stoll from overflowing; 2147483648 has ten digits too and is
    // refused by the range test below. The leading zero test also refuses 0 itself.
    if (digits.empty() || digits[0] == '-' || digits[0] == '0' || digits.size() > 10)
        return std::nullopt;
    long long v = std::stoll(digits);
    if (v > INT32_MAX)
        return std::nullopt;
    return static_cast<int32_t>(v);
}

bool wellFormedTag(const std::string &text)
{
    static const std::string letters = "ESIWFZD";
    // The length is tested first, so the indexes after it are valid. "[E]" has three characters
    // and fails; "[E]x" is the shortest form accepted.
    return text.size() > 3 && text[0] == '[' && letters.find(text[1]) != std::string::npos &&
           text[2] == ']';
}

// "5.0" or "5.0.1", each part at most five digits (the reader counts five).
bool parseVersion(const std::string &text, int32_t parts[3])
{
    parts[0] = parts[1] = parts[2] = 0;
    int count = 0;
    std::size_t i = 0;
    while (true) {
        std::size_t start = i;
        while (i < text.size() && isDigit(text[i]))
            ++i;
        // Refuses an empty part, as in "5." or "5..1", and a fourth part before it could be
        // written past parts[2]. Five digits give at most 99999, which fits int32_t.
        if (i == start || i - start > 5 || count == 3)
            return false;
        parts[count++] = static_cast<int32_t>(std::stol(text.substr(start, i - start)));
        // The text must end right after a part, and a single part is not enough: "5" fails while
        // "5.0" leaves the patch at 0.
        if (i == text.size())
            return count >= 2;
        if (text[i] != '.')
            return false;
        ++i;
    }
}

// Strings of the header are stored behind a 16-bit count that includes their terminator.
constexpr std::size_t kMaxHeaderString = 32766;

} // namespace

// Turns the raw characters between the quotes into the bytes to store. nul is reset on entry and
// set by an escape of value zero such as \0; the byte is still appended, and the caller decides
// whether to refuse it.
std::string unquote(const std::string &quoted, bool &nul)
{
    std::string out;
    nul = false;
    for (std::size_t i = 0; i < quoted.size(); ++i) {
        char c = quoted[i];
        // A backslash with nothing after it is kept as an ordinary character.
        if (c != '\\' || i + 1 == quoted.size()) {
            out.push_back(c);
            continue;
        }
        c = quoted[++i];
        switch (c) {
        case 'n': out.push_back('\n'); break;
        case 't': out.push_back('\t'); break;
        case 'r': out.push_back('\r'); break;
        case 'f': out.push_back('\f'); break;
        case 'v': out.push_back('\v'); break;
        case 'b': out.push_back('\b'); break;
        case '\n': break;
        default:
            if (c >= '0' && c <= '7') {
                int value = c - '0';
                // Takes up to two more octal digits, stopping before the value would pass 255.
                // \101 gives 65, 'A'; \400 stops at 040, which is 32, and leaves the last 0 as an
                // ordinary character.
                for (int more = 0; more < 2 && i + 1 < quoted.size(); ++more) {
                    char d = quoted[i + 1];
                    if (d < '0' || d > '7' || value * 8 + (d - '0') >= 256)
                        break;
                    value = value * 8 + (d - '0');
                    ++i;
                }
                if (value == 0)
                    nul = true;
                out.push_back(static_cast<char>(value));
            } else {
                out.push_back(c);
            }
        }
    }
    return out;
}

// Each logical line is skipped as blank or comment, or parsed, unquoted and checked. A bad line
// adds one error and the loop goes on, so a single run reports the problems of the whole source.
// The result is complete only when errors gains nothing.
MsgSource parseSource(const std::string &text, const std::string &fileName,
                      std::vector<std::string> &errors)
{
    MsgSource source;
    std::map<int32_t, int> numberLines;
    std::map<std::string, int> nameLines;
    int versionLine = 0, productLine = 0;
    auto error = [&](int line, const std::string &what) {
        errors.push_back(fileName + ":" + std::to_string(line) + ": " + what);
    };

    for (const LogicalLine &l : logicalLines(text)) {
        std::size_t first = l.text.find_first_not_of(" \t");
        if (first == std::string::npos || l.text.compare(first, 2, "//") == 0)
            continue;
        if (l.text.compare(first, 2, "/*") == 0) {
            std::size_t close = l.text.find("*/", first + 2);
            std::size_t last = l.text.find_last_not_of(" \t");
            // The first close must be the last thing on the line. This refuses a definition placed
            // after a comment, which would otherwise be skipped unnoticed.
            if (close == std::string::npos || close + 1 != last)
                error(l.line, "a /* comment must close at the end of its line");
            continue;
        }
        std::string why;
        std::optional<Definition> d = parseDefinition(l.text, why);
        if (!d) {
            error(l.line, why);
            continue;
        }
        if (auto seen = nameLines.find(d->name); seen != nameLines.end()) {
            error(l.line, "the name " + d->name + " is already defined at line " +
                              std::to_string(seen->second));
            continue;
        }
        // Recorded before the remaining checks, so a later use of the same name is reported even
        // if this definition is refused. Version and product names share this map with the
        // messages.
        nameLines[d->name] = l.line;
        bool nul = false;
        std::string unquoted = unquote(d->quoted, nul);
        if (nul) {
            error(l.line, "the text of " + d->name + " holds a NUL byte");
            continue;
        }

        if (d->number == "-1" || d->number == "-2") {
            bool isVersion = d->number == "-1";
            // Line numbers start at 1, so 0 means not seen yet. The reference lets one block keep
            // the count for both strings.
            int &seenAt = isVersion ? versionLine : productLine;
            const char *what = isVersion ? "version" : "product";
            if (seenAt) {
                error(l.line, std::string("the ") + what + " string is already defined at line " +
                                  std::to_string(seenAt));
                continue;
            }
            seenAt = l.line;
            // With its terminator the longest string counts 32767, the most that the signed 16-bit
            // length written by kmbImage can hold.
            if (unquoted.empty() || unquoted.size() > kMaxHeaderString) {
                error(l.line, std::string("the ") + what + " string must hold 1 to " +
                                  std::to_string(kMaxHeaderString) + " characters");
                continue;
            }
            if (isVersion) {
                int32_t parts[3];
                if (!parseVersion(unquoted, parts)) {
                    error(l.line, "the version string must read MAJOR.MINOR or MAJOR.MINOR.PATCH "
                                  "with at most five digits a part, not \"" + unquoted + "\"");
                    continue;
                }
                source.version = unquoted;
                source.major = parts[0];
                source.minor = parts[1];
                source.patch = parts[2];
            } else {
                source.product = unquoted;
            }
            continue;
        }

        std::optional<int32_t> number = messageNumber(d->number);
        if (!number) {
            error(l.line, "the number " + d->number + " of " + d->name +
                              " is out of range: 1 to 2147483647 without leading zeros, "
                              "-1 (version) or -2 (product)");
            continue;
        }
        if (auto seen = numberLines.find(*number); seen != numberLines.end()) {
            error(l.line, "message " + d->number + " is already defined at line " +
                              std::to_string(seen->second));
            continue;
        }
        // Set before the tag check, so a second message with this number is reported even when the
        // first has a bad tag.
        numberLines[*number] = l.line;
        if (!wellFormedTag(unquoted)) {
            error(l.line, "the text of message " + d->number +
                              " must begin with a severity tag [E], [S], [I], [W], [F], [Z] or "
                              "[D] followed by the text");
            continue;
        }
        source.messages.push_back(Message{*number, d->name, unquoted, l.line});
    }
    if (source.messages.size() > kMaxMessages)
        errors.push_back(fileName + ": more than " + std::to_string(kMaxMessages) + " messages");
    // kmbImage writes the index in this order, and the file format wants it sorted by number.
    // Duplicates were refused above, so the order is fully determined without a stable sort.
    std::sort(source.messages.begin(), source.messages.end(),
              [](const Message &a, const Message &b) { return a.number < b.number; });
    return source;
}

} // namespace kvmsgc
