// Regular expressions: a two-pass compiler to a byte program of nodes, and a backtracking
// matcher over that program.
//
// Program layout: the magic byte, then nodes. A node is its opcode, a 16-bit offset to the
// next node (high byte first; 0 means none; BACK counts backwards) and, for EXACTLY, ANYOF and
// ANYBUT, a NUL-terminated operand. The first pass only measures the program, the second
// writes it. x* and x+ of a single-character operand become STAR and PLUS nodes; of anything
// else they become loops of BRANCH and BACK nodes, and x? becomes a BRANCH with an empty
// alternative.
//
// Bounds: the compiler recurses once per group (at most ten levels, groups being limited to
// nine). The matcher recurses at groups, alternatives and repetitions; its depth and the
// number of steps of one kvRegexec are limited (kMaxDepth, kMaxSteps), and a match that
// would need more is given up as no match. No pattern of this system comes near either.
#include <kvlib/kverr.h>
#include <kvlib/kvmem.h>
#include <kvlib/kvregexp.h>

#include <cstring>

namespace {

enum Opcode : unsigned char {
    END = 0,     // end of the program
    BOL = 1,     // start of the text
    EOL = 2,     // end of the text
    ANY = 3,     // any one character
    ANYOF = 4,   // one character of the operand
    ANYBUT = 5,  // one character not in the operand
    BRANCH = 6,  // an alternative: its operand, else the next BRANCH
    BACK = 7,    // a link back to the head of a loop
    EXACTLY = 8, // the operand text
    NOTHING = 9, // the empty text
    STAR = 10,   // the single-character operand repeated 0 or more times
    PLUS = 11,   // the same, 1 or more times
    OPEN = 20,   // OPEN + n: start of group n
    CLOSE = 30,  // CLOSE + n: end of group n
};

constexpr unsigned char kMagic = 0234;
constexpr int kGroups = 10; // the whole match and nine groups
constexpr long kMaxProgram = 32767;
constexpr int kMaxDepth = 4000;
constexpr long kMaxSteps = 10000000;
constexpr const char *kMeta = "^$.[()|?+*\\";

// What a piece of the pattern may match.
enum Flags {
    kWorst = 0,
    kHasWidth = 1, // never matches the empty text
    kSimple = 2,   // a single character: STAR and PLUS can take it
    kSpStart = 4,  // starts with a repetition
};

[[noreturn]] void fail(const char *text)
{
    kvErrThrowText(kvErrClassData, "kvRegexp", kvErrSevT::Error, text);
}

bool isRepeat(char c)
{
    return c == '*' || c == '+' || c == '?';
}

unsigned char op(const unsigned char *node)
{
    return node[0];
}

const unsigned char *operand(const unsigned char *node)
{
    return node + 3;
}

const unsigned char *nextNode(const unsigned char *node)
{
    int offset = (node[1] << 8) | node[2];
    if (offset == 0)
        return nullptr;
    return op(node) == BACK ? node - offset : node + offset;
}

// One compilation: the pattern still to read and the program being measured or written.
class Compiler {
public:
    Compiler(const char *pattern, unsigned char *program)
        : parse_(pattern), program_(program), code_(program ? program : &dummy_)
    {
    }

    long size() const { return size_; }
    int flags() const { return flags_; }

    void compile()
    {
        emit(kMagic);
        group(false, &flags_);
    }

private:
    bool measuring() const { return program_ == nullptr; }

    void emit(unsigned char c)
    {
        if (measuring()) {
            ++size_;
            if (size_ >= kMaxProgram)
                fail("regexp too big");
        } else {
            *code_++ = c;
        }
    }

    unsigned char *node(unsigned char opcode)
    {
        unsigned char *at = code_;
        if (measuring()) {
            size_ += 3;
            if (size_ >= kMaxProgram)
                fail("regexp too big");
            return at;
        }
        *code_++ = opcode;
        *code_++ = 0;
        *code_++ = 0;
        return at;
    }

    // Puts a node in front of an operand already written.
    void insert(unsigned char opcode, unsigned char *at)
    {
        if (measuring()) {
            size_ += 3;
            if (size_ >= kMaxProgram)
                fail("regexp too big");
            return;
        }
        std::memmove(at + 3, at, code_ - at);
        code_ += 3;
        at[0] = opcode;
        at[1] = 0;
        at[2] = 0;
    }

    // Links the last node of the chain starting at p to target.
    void tail(unsigned char *p, const unsigned char *target)
    {
        if (measuring())
            return;
        for (;;) {
            const unsigned char *next = nextNode(p);
            if (!next)
                break;
            p = const_cast<unsigned char *>(next);
        }
        long offset = op(p) == BACK ? p - target : target - p;
        p[1] = static_cast<unsigned char>((offset >> 8) & 0377);
        p[2] = static_cast<unsigned char>(offset & 0377);
    }

    // tail() on the operand of a BRANCH; nothing for other nodes.
    void operandTail(unsigned char *p, const unsigned char *target)
    {
        if (measuring() || op(p) != BRANCH)
            return;
        tail(p + 3, target);
    }

    // A whole pattern, or the inside of a group: alternatives separated by '|'.
    unsigned char *group(bool paren, int *flagp)
    {
        *flagp = kHasWidth;
        unsigned char *ret = nullptr;
        int number = 0;
        if (paren) {
            if (groups_ >= kGroups)
                fail("too many ()");
            number = groups_++;
            ret = node(static_cast<unsigned char>(OPEN + number));
        }

        int flags;
        unsigned char *br = branch(&flags);
        if (ret)
            tail(ret, br);
        else
            ret = br;
        if (!(flags & kHasWidth))
            *flagp &= ~kHasWidth;
        *flagp |= flags & kSpStart;
        while (*parse_ == '|') {
            ++parse_;
            br = branch(&flags);
            tail(ret, br);
            if (!(flags & kHasWidth))
                *flagp &= ~kHasWidth;
            *flagp |= flags & kSpStart;
        }

        unsigned char *ender = node(static_cast<unsigned char>(paren ? CLOSE + number : END));
        tail(ret, ender);
        if (!measuring())
            for (unsigned char *b = ret; b; b = const_cast<unsigned char *>(nextNode(b)))
                operandTail(b, ender);

        if (paren) {
            if (*parse_ != ')')
                fail("unmatched ()");
            ++parse_;
        } else if (*parse_ != '\0') {
            fail(*parse_ == ')' ? "unmatched ()" : "junk on end");
        }
        return ret;
    }

    // One alternative: a concatenation of pieces.
    unsigned char *branch(int *flagp)
    {
        *flagp = kWorst;
        unsigned char *ret = node(BRANCH);
        unsigned char *chain = nullptr;
        while (*parse_ != '\0' && *parse_ != '|' && *parse_ != ')') {
            int flags;
            unsigned char *latest = piece(&flags);
            *flagp |= flags & kHasWidth;
            if (!chain)
                *flagp |= flags & kSpStart;
            else
                tail(chain, latest);
            chain = latest;
        }
        if (!chain)
            node(NOTHING);
        return ret;
    }

    // An atom with an optional '*', '+' or '?'.
    unsigned char *piece(int *flagp)
    {
        int flags;
        unsigned char *ret = atom(&flags);
        char c = *parse_;
        if (!isRepeat(c)) {
            *flagp = flags;
            return ret;
        }
        if (!(flags & kHasWidth) && c != '?')
            fail("*+ operand could be empty");
        *flagp = c != '+' ? (kWorst | kSpStart) : (kWorst | kHasWidth);

        if (c == '*' && (flags & kSimple)) {
            insert(STAR, ret);
        } else if (c == '*') {
            // (x BACK-to-branch | NOTHING)
            insert(BRANCH, ret);
            operandTail(ret, node(BACK));
            operandTail(ret, ret);
            tail(ret, node(BRANCH));
            tail(ret, node(NOTHING));
        } else if (c == '+' && (flags & kSimple)) {
            insert(PLUS, ret);
        } else if (c == '+') {
            // x (BRANCH BACK-to-x | BRANCH NOTHING)
            unsigned char *next = node(BRANCH);
            tail(ret, next);
            tail(node(BACK), ret);
            tail(next, node(BRANCH));
            tail(ret, node(NOTHING));
        } else {
            // (x | NOTHING)
            insert(BRANCH, ret);
            tail(ret, node(BRANCH));
            unsigned char *next = node(NOTHING);
            tail(ret, next);
            operandTail(ret, next);
        }
        ++parse_;
        if (isRepeat(*parse_))
            fail("nested *?+");
        return ret;
    }

    unsigned char *atom(int *flagp)
    {
        *flagp = kWorst;
        unsigned char *ret;
        char c = *parse_++;
        switch (c) {
        case '^':
            return node(BOL);
        case '$':
            return node(EOL);
        case '.':
            *flagp |= kHasWidth | kSimple;
            return node(ANY);
        case '[':
            ret = bracket();
            *flagp |= kHasWidth | kSimple;
            return ret;
        case '(': {
            int flags;
            ret = group(true, &flags);
            *flagp |= flags & (kHasWidth | kSpStart);
            return ret;
        }
        case '\0':
        case '|':
        case ')':
            fail("internal urp"); // branch() stops before these
        case '?':
        case '+':
        case '*':
            fail("?+* follows nothing");
        case '\\':
            if (*parse_ == '\0')
                fail("trailing \\");
            ret = node(EXACTLY);
            emit(static_cast<unsigned char>(*parse_++));
            emit('\0');
            *flagp |= kHasWidth | kSimple;
            return ret;
        default: {
            --parse_;
            std::size_t len = std::strcspn(parse_, kMeta);
            if (len == 0)
                fail("internal disaster");
            // The last character of a run belongs to a repetition that follows it.
            if (len > 1 && isRepeat(parse_[len]))
                --len;
            *flagp |= kHasWidth;
            if (len == 1)
                *flagp |= kSimple;
            ret = node(EXACTLY);
            for (std::size_t i = 0; i < len; ++i)
                emit(static_cast<unsigned char>(*parse_++));
            emit('\0');
            return ret;
        }
        }
    }

    // A bracket expression; parse_ is just after the '['.
    unsigned char *bracket()
    {
        unsigned char *ret;
        if (*parse_ == '^') {
            ret = node(ANYBUT);
            ++parse_;
        } else {
            ret = node(ANYOF);
        }
        int previous = -1;
        if (*parse_ == ']' || *parse_ == '-') {
            previous = static_cast<unsigned char>(*parse_++);
            emit(static_cast<unsigned char>(previous));
        }
        while (*parse_ != '\0' && *parse_ != ']') {
            if (*parse_ == '-' && previous >= 0 && parse_[1] != ']' && parse_[1] != '\0') {
                int last = static_cast<unsigned char>(parse_[1]);
                if (last < previous)
                    fail("invalid [] range");
                for (int ch = previous + 1; ch <= last; ++ch)
                    emit(static_cast<unsigned char>(ch));
                parse_ += 2;
                previous = last;
            } else {
                previous = static_cast<unsigned char>(*parse_++);
                emit(static_cast<unsigned char>(previous));
            }
        }
        emit('\0');
        if (*parse_ != ']')
            fail("unmatched []");
        ++parse_;
        return ret;
    }

    const char *parse_;
    unsigned char *program_; // null while measuring
    unsigned char dummy_ = 0;
    unsigned char *code_;
    long size_ = 0;
    int flags_ = kWorst; // of the whole pattern
    int groups_ = 1; // group 0 is the whole match
};

// One match: the text, the caller's positions and the budget of the attempt.
class Matcher {
public:
    Matcher(const char *text, const char **positions) : bol_(text), positions_(positions) {}

    bool attempt(const char *at, const unsigned char *program)
    {
        for (int i = 0; i < 2 * kGroups; ++i)
            positions_[i] = nullptr;
        input_ = at;
        if (!match(program, 0)) {
            for (int i = 0; i < 2 * kGroups; ++i)
                positions_[i] = nullptr;
            return false;
        }
        positions_[0] = at;
        positions_[kGroups] = input_;
        return true;
    }

    bool exhausted() const { return steps_ > kMaxSteps; }

private:
    bool spend(long n)
    {
        steps_ += n;
        return steps_ <= kMaxSteps;
    }

    // Matches the program from node onwards at input_; on success input_ is past the match.
    bool match(const unsigned char *scan, int depth)
    {
        if (depth > kMaxDepth) {
            steps_ = kMaxSteps + 1; // give the whole match up
            return false;
        }
        while (scan) {
            if (!spend(1))
                return false;
            const unsigned char *next = nextNode(scan);
            unsigned char code = op(scan);
            switch (code) {
            case BOL:
                if (input_ != bol_)
                    return false;
                break;
            case EOL:
                if (*input_ != '\0')
                    return false;
                break;
            case ANY:
                if (*input_ == '\0')
                    return false;
                ++input_;
                break;
            case EXACTLY: {
                const char *text = reinterpret_cast<const char *>(operand(scan));
                if (*text != *input_)
                    return false;
                std::size_t len = std::strlen(text);
                if (len > 1 && std::strncmp(text, input_, len) != 0)
                    return false;
                input_ += len;
                break;
            }
            case ANYOF:
                if (*input_ == '\0' ||
                    !std::strchr(reinterpret_cast<const char *>(operand(scan)), *input_))
                    return false;
                ++input_;
                break;
            case ANYBUT:
                if (*input_ == '\0' ||
                    std::strchr(reinterpret_cast<const char *>(operand(scan)), *input_))
                    return false;
                ++input_;
                break;
            case NOTHING:
            case BACK:
                break;
            case BRANCH: {
                if (!next || op(next) != BRANCH) {
                    next = operand(scan); // a single alternative needs no backtracking
                    break;
                }
                do {
                    const char *save = input_;
                    if (match(operand(scan), depth + 1))
                        return true;
                    if (exhausted())
                        return false;
                    input_ = save;
                    scan = nextNode(scan);
                } while (scan && op(scan) == BRANCH);
                return false;
            }
            case STAR:
            case PLUS: {
                // Take as many as possible, then give them back one at a time.
                char follow = next && op(next) == EXACTLY ? *operand(next) : '\0';
                long least = code == STAR ? 0 : 1;
                const char *save = input_;
                long count = repeat(operand(scan));
                if (!spend(count))
                    return false;
                while (count >= least) {
                    input_ = save + count;
                    if (follow == '\0' || *input_ == follow) {
                        if (match(next, depth + 1))
                            return true;
                        if (exhausted())
                            return false;
                    }
                    --count;
                }
                return false;
            }
            case END:
                return true;
            default:
                if (code > OPEN && code < OPEN + kGroups) {
                    int n = code - OPEN;
                    const char *save = input_;
                    if (!match(next, depth + 1))
                        return false;
                    // The innermost (latest) attempt that succeeded has set it already.
                    if (!positions_[n])
                        positions_[n] = save;
                    return true;
                }
                if (code > CLOSE && code < CLOSE + kGroups) {
                    int n = code - CLOSE;
                    const char *save = input_;
                    if (!match(next, depth + 1))
                        return false;
                    if (!positions_[kGroups + n])
                        positions_[kGroups + n] = save;
                    return true;
                }
                fail("memory corruption");
            }
            scan = next;
        }
        fail("corrupted pointers"); // every program ends in END
    }

    // How many times the single-character node matches from input_ on.
    long repeat(const unsigned char *node)
    {
        const char *p = input_;
        const char *set = reinterpret_cast<const char *>(operand(node));
        switch (op(node)) {
        case ANY:
            return static_cast<long>(std::strlen(p));
        case EXACTLY:
            while (*p == *set)
                ++p;
            break;
        case ANYOF:
            while (*p != '\0' && std::strchr(set, *p))
                ++p;
            break;
        case ANYBUT:
            while (*p != '\0' && !std::strchr(set, *p))
                ++p;
            break;
        default:
            fail("internal foulup");
        }
        return p - input_;
    }

    const char *bol_;
    const char **positions_;
    const char *input_ = nullptr;
    long steps_ = 0;
};

} // namespace

struct kvRegexpT {
    char start;           // the character every match begins with, or 0
    bool anchored;        // the pattern begins with '^'
    const char *must;     // a literal every match contains (inside program), or null
    std::size_t mustLen;
    long size;            // bytes of the program, which follows this record

    unsigned char *program() { return reinterpret_cast<unsigned char *>(this + 1); }
};

kvRegexpT *kvRegcomp(const char *pattern)
{
    if (!pattern)
        fail("NULL argument");

    Compiler measure(pattern, nullptr);
    measure.compile();

    auto *re = static_cast<kvRegexpT *>(kvMemAlloc(sizeof(kvRegexpT) + measure.size(), "kvRegexpT"));
    re->size = measure.size();
    Compiler write(pattern, re->program());
    write.compile();

    re->start = '\0';
    re->anchored = false;
    re->must = nullptr;
    re->mustLen = 0;

    // With a single top-level alternative, look at how it begins.
    const unsigned char *first = re->program() + 1;
    const unsigned char *next = nextNode(first);
    if (next && op(next) == END) {
        const unsigned char *scan = operand(first);
        if (op(scan) == EXACTLY)
            re->start = static_cast<char>(*operand(scan));
        else if (op(scan) == BOL)
            re->anchored = true;

        // A leading repetition makes every position a candidate: ask for the longest
        // literal of the alternative first, which is cheap to look for.
        if (write.flags() & kSpStart) {
            for (; scan; scan = nextNode(scan)) {
                if (op(scan) == EXACTLY) {
                    std::size_t len = std::strlen(reinterpret_cast<const char *>(operand(scan)));
                    if (len >= re->mustLen) {
                        re->must = reinterpret_cast<const char *>(operand(scan));
                        re->mustLen = len;
                    }
                }
            }
        }
    }
    return re;
}

int kvRegexec(kvRegexpT *re, const char *positions[20], const char *text)
{
    if (!re || !positions || !text)
        fail("NULL parameter");
    if (re->program()[0] != kMagic)
        fail("corrupted program");

    for (int i = 0; i < 2 * kGroups; ++i)
        positions[i] = nullptr;
    if (re->must && !std::strstr(text, re->must))
        return 0;

    const unsigned char *program = re->program() + 1;
    Matcher m(text, positions);
    if (re->anchored)
        return m.attempt(text, program) ? 1 : 0;
    if (re->start != '\0') {
        for (const char *s = std::strchr(text, re->start); s; s = std::strchr(s + 1, re->start)) {
            if (m.attempt(s, program))
                return 1;
            if (m.exhausted())
                return 0;
        }
        return 0;
    }
    const char *s = text;
    do {
        if (m.attempt(s, program))
            return 1;
        if (m.exhausted())
            return 0;
    } while (*s++ != '\0');
    return 0;
}

void kvRegfree(kvRegexpT *re)
{
    if (re)
        kvMemFree(re);
}

int kvRegMatchCopy(const char *const positions[20], int group, char *buf, int size)
{
    if (!buf || size <= 0)
        return 0;
    buf[0] = '\0';
    if (!positions || group < 0 || group >= kGroups)
        return 0;
    const char *start = positions[group];
    const char *end = positions[kGroups + group];
    if (!start || !end || end <= start)
        return 0;
    long len = end - start;
    bool cut = len > size - 1;
    if (cut)
        len = size - 1;
    std::memcpy(buf, start, len);
    buf[len] = '\0';
    return cut ? -1 : 1;
}
