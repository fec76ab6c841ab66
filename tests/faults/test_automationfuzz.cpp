// A random sequence of well- and ill-formed calls of every member of Korvalent.Document
// (direct and through Invoke): wrong types and counts, huge strings and strings with
// control characters, positions and indexes at and past every edge. The service never
// crashes, an ill-formed call changes nothing, and after every call the document equals a
// plain model of the list and the primary directory run beside it.

#include <climits>
#include <random>

#include <gtest/gtest.h>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>

#include "automation/cdocumentautomation.h"
#include "automation/iautomationroutes.h"
#include "tests/automation/serveddocument.h"
#include "framework/core/cleantext.h"
#include "framework/core/cunattendedprompt.h"
#include "project/cquondeldoc.h"
#include "tests/project/projecttest.h"
#include "tests/support/cscriptedprompt.h"
#include "tests/support/privatebus.h"

namespace {

PrivateBusEnvironment *const bus = RegisterPrivateBus();

const QString kService = QStringLiteral("Korvalent.Document");
const QString kPath = QStringLiteral("/Korvalent/Document");
constexpr int kCalls = 3000;
// Longest text the model accepts, in bytes of UTF-8 and not in characters. The fuzzer makes
// strings of exactly 254 and 255 to hit both sides of it.
constexpr int kMaxPath = 254;

// Every window route answers at once and changes nothing.
class QuietRoutes : public IAutomationRoutes {
public:
    void PostCommand(int) override {}
    bool EditorHasOpenWindows() override { return false; }
    bool HasWindow(Window) const override { return true; }
    void RunLibrariesDialog() override {}
    bool RunWizardDialog() override { return true; }
    void RunTutorialWizard(const char *) override {}
};

struct Library {
    std::string path, alias;
    int type;
    bool operator==(const Library &) const = default;
};

// What the document's list and primary directory must be.
struct Model {
    std::vector<Library> libraries;
    std::string primary;

    int Count() const { return static_cast<int>(libraries.size()); }
    // With required, an empty text or one of blanks alone is refused too, because
    // find_first_not_of finds nothing in either. An alias is checked without it and may be empty.
    static bool Text(const std::string &bytes, bool required)
    {
        return static_cast<int>(bytes.size()) <= kMaxPath && IsCleanText(bytes)
               && (!required || bytes.find_first_not_of(' ') != std::string::npos);
    }
    // A position of -1 appends, and so does Count(). With two libraries 0, 1 and 2 are valid and 3
    // is refused. A refused call returns before the list is touched.
    bool AddLib(const std::string &path, const std::string &alias, int type, int position)
    {
        if (!Text(path, true) || !Text(alias, false) || type < 0 || type > 3 || position < -1 || position > Count())
            return false;
        libraries.insert(position == -1 ? libraries.end() : libraries.begin() + position, {path, alias, type});
        return true;
    }
    bool DeleteLib(int index)
    {
        if (index < 0 || index >= Count())
            return false;
        libraries.erase(libraries.begin() + index);
        return true;
    }
    // The target counts places in the list after the entry was taken out, so the largest is
    // Count() - 1. With a, b, c, moving 0 to 2 first leaves b, c and then puts a at the end: b, c,
    // a.
    bool MoveLib(int from, int to)
    {
        if (from < 0 || from >= Count() || to < -1 || to > Count() - 1)
            return false;
        const Library moved = libraries[static_cast<size_t>(from)];
        libraries.erase(libraries.begin() + from);
        libraries.insert(to == -1 ? libraries.end() : libraries.begin() + to, moved);
        return true;
    }
    bool SetPrimary(const std::string &dir)
    {
        if (!Text(dir, true))
            return false;
        primary = dir;
        return true;
    }
};

class Fuzzer {
public:
    // The one source of chance in the test: with the same seed and the same standard library the
    // draws repeat, so a failing sequence can be run again.
    explicit Fuzzer(unsigned seed) : m_random(seed) {}

    // Gives 0 to n - 1, so n must be at least 1.
    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_random); }
    bool Chance(int percent) { return Pick(100) < percent; }

    // A path-like text, or one of the hard cases.
    QString Text(int goodPercent = 30)
    {
        // The last branch of the switch gives a plain path too, so at the default 30 percent about
        // 51 in 100 texts are plain: 30, and 3 in 10 of the other 70. There are only six such
        // paths, so duplicates are common.
        if (Chance(goodPercent))
            return QStringLiteral("/lib/l%1").arg(Pick(6));
        switch (Pick(10)) {
        case 0: return QString();
        case 1: return QStringLiteral("   ");
        case 2: return QStringLiteral("/lib/a\nb");
        case 3: return QStringLiteral("/lib/\t\x7f") + QChar(Pick(31) + 1);
        case 4: return QString(Chance(50) ? kMaxPath : kMaxPath + 1, QLatin1Char('p'));
        case 5: return QString(100000 + Pick(1000), QLatin1Char('h'));
        // Long in bytes but not in characters: the prefix takes 10 bytes for 8 characters, and 125
        // more letters bring it to 260 bytes but only 133 characters. A limit counted in
        // characters would let it through.
        case 6: return QStringLiteral("/lib/\u00e9t\u00e9") + QString(Pick(3) == 0 ? 125 : 0, QChar(0x00e9)); // two bytes each
        default: return QStringLiteral("/lib/l%1").arg(Pick(6));
        }
    }
    // For 4 libraries the usual draw is 0 to 4, so it includes the place just past the end, which
    // the model's AddLib takes and its DeleteLib refuses. With an empty list max keeps the draw at
    // 0 or 1.
    int Index(int count)
    {
        const int edges[] = {INT_MIN, -2, -1, 0, 1, count - 1, count, count + 1, INT_MAX};
        return Chance(30) ? edges[Pick(9)] : Pick(std::max(count, 1) + 1);
    }
    // In 80 of 100 draws this is 0 to 3, the types the model takes; the rest split evenly between
    // -1 and 4 to 103.
    short Type() { return static_cast<short>(Chance(80) ? Pick(4) : (Chance(50) ? -1 : 4 + Pick(100))); }

    // A value of a kind the member does not take in this place.
    QVariant Wrong(bool wantsText)
    {
        // Some values are near misses: a number's place can get the text "0" or the largest
        // unsigned 64-bit number, which no int holds, and a text's place can get a number or a
        // truth value.
        switch (Pick(4)) {
        case 0: return wantsText ? QVariant(Pick(10)) : QVariant(QStringLiteral("0"));
        case 1: return QVariant(1.5);
        case 2: return QVariant::fromValue(QVariantList{1, "x"});
        default: return wantsText ? QVariant(true) : QVariant(Q_UINT64_C(0xffffffffffffffff));
        }
    }

private:
    std::mt19937 m_random;
};

class AutomationFuzz : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_served = std::make_unique<CServedDocument>(m_automation);
        ASSERT_TRUE(m_served->IsServed());
        m_doc.SetPrimaryDirectory("/primary");
        m_model.primary = "/primary";
    }
    void TearDown() override { m_served.reset(); }

    // The member called directly or, half the time, through Invoke by its dispatch id.
    QDBusMessage Call(const char *member, int id, const QVariantList &arguments)
    {
        QDBusMessage call;
        if (m_fuzz.Chance(50)) {
            QVariantList boxed;
            // Invoke takes an id and one list, so the arguments are boxed and packed. Their values
            // stay those of the direct call, so both ways are held to the same expected answer.
            for (const QVariant &argument : arguments)
                boxed.append(QVariant::fromValue(QDBusVariant(argument)));
            call = QDBusMessage::createMethodCall(kService, kPath, kService, QStringLiteral("Invoke"));
            call.setArguments({id, QVariant::fromValue(boxed)});
        } else {
            call = QDBusMessage::createMethodCall(kService, kPath, kService, QLatin1String(member));
            call.setArguments(arguments);
        }
        // BlockWithGui runs an event loop while it waits, so this process, which also holds the
        // served document, goes on handling events. After 10000 ms without an answer the call
        // returns an error message.
        return QDBusConnection::sessionBus().call(call, QDBus::BlockWithGui, 10000);
    }
    // The property PrimaryDirectory read (no argument) or written, through the properties
    // interface or through Invoke with dispatch id 1.
    QDBusMessage Property(const QVariantList &value)
    {
        if (m_fuzz.Chance(50)) {
            QVariantList boxed;
            for (const QVariant &argument : value)
                boxed.append(QVariant::fromValue(QDBusVariant(argument)));
            QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kService, QStringLiteral("Invoke"));
            call.setArguments({CDocumentAutomation::idPrimaryDirectory, QVariant::fromValue(boxed)});
            return QDBusConnection::sessionBus().call(call, QDBus::BlockWithGui, 10000);
        }
        const QString properties = QStringLiteral("org.freedesktop.DBus.Properties");
        QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, properties,
                                                           value.isEmpty() ? QStringLiteral("Get") : QStringLiteral("Set"));
        // Get takes the interface and the property's name; Set takes the new value after them,
        // boxed, as its signature asks for a variant.
        QVariantList arguments{kService, QStringLiteral("PrimaryDirectory")};
        if (!value.isEmpty())
            arguments.append(QVariant::fromValue(QDBusVariant(value.front())));
        call.setArguments(arguments);
        return QDBusConnection::sessionBus().call(call, QDBus::BlockWithGui, 10000);
    }
    static QVariant Value(const QDBusMessage &reply)
    {
        // value(0) gives an invalid QVariant when the reply carries nothing, so an empty reply
        // does no harm here. A boxed answer, as Get sends, is unwrapped; a plain one is handed on.
        const QVariant first = reply.arguments().value(0);
        return first.canConvert<QDBusVariant>() ? first.value<QDBusVariant>().variant() : first;
    }

    void ExpectModel(const std::string &what)
    {
        // Checked first and fatally, or the loop could ask the document for entries it does not
        // have. ASSERT leaves only this function, so the test's own loop has to look for failures.
        ASSERT_EQ(m_doc.GetNumLibraries(), m_model.Count()) << what;
        for (int i = 0; i < m_model.Count(); ++i) {
            const Library &library = m_model.libraries[static_cast<size_t>(i)];
            ASSERT_EQ(m_doc.GetLibraryPath(i), library.path) << what << " entry " << i;
            ASSERT_EQ(m_doc.GetLibraryAlias(i), library.alias) << what << " entry " << i;
            ASSERT_EQ(m_doc.GetLibraryType(i), library.type) << what << " entry " << i;
        }
        ASSERT_EQ(m_doc.GetPrimaryDirectory(), m_model.primary) << what;
    }

    // One random well-formed call; what it answered must be what the model says.
    void WellFormed(std::string &what)
    {
        using C = CDocumentAutomation;
        const int count = m_model.Count();
        // Pick gives 0 to 13; less 2 and held at 0, the draws 0, 1 and 2 all become case 0. AddLib
        // thus gets 3 chances in 14, DeleteLib 2 and the other cases 1 each, so the list tends to
        // grow.
        switch (std::max(0, m_fuzz.Pick(14) - 2)) {
        case 0: {
            const QString path = m_fuzz.Text(60), alias = m_fuzz.Chance(70) ? QStringLiteral("a") : m_fuzz.Text();
            const short type = m_fuzz.Type();
            const int position = m_fuzz.Index(count);
            what = "AddLib(" + path.left(40).toStdString() + ", " + std::to_string(type) + ", "
                   + std::to_string(position) + ")";
            // Well-formed means only that the types and the count fit; the values may still be out
            // of range. The model decides whether the call must be accepted, and the service must
            // answer the same.
            const bool expected = m_model.AddLib(path.toStdString(), alias.toStdString(), type, position);
            const QDBusMessage reply = Call("AddLib", C::idAddLib, {path, alias, QVariant::fromValue(type), position});
            EXPECT_EQ(Value(reply), QVariant(expected)) << what << " " << reply.errorMessage().toStdString();
            break;
        }
        case 1: case 2: {
            const int index = m_fuzz.Index(count);
            what = "DeleteLib(" + std::to_string(index) + ")";
            EXPECT_EQ(Value(Call("DeleteLib", C::idDeleteLib, {index})), QVariant(m_model.DeleteLib(index))) << what;
            break;
        }
        case 3: {
            const int from = m_fuzz.Index(count), to = m_fuzz.Index(count);
            what = "MoveLib(" + std::to_string(from) + ", " + std::to_string(to) + ")";
            EXPECT_EQ(Value(Call("MoveLib", C::idMoveLib, {from, to})), QVariant(m_model.MoveLib(from, to))) << what;
            break;
        }
        case 4: {
            what = "RemoveAllLibraries";
            if (m_fuzz.Chance(80))
                return; // rare, or the list would seldom grow
            // The answer is the number of libraries removed, negated: 3 libraries give -3.
            EXPECT_EQ(Value(Call("RemoveAllLibraries", C::idRemoveAllLibraries, {})), QVariant(-count)) << what;
            m_model.libraries.clear();
            break;
        }
        case 5: {
            const int index = m_fuzz.Index(count);
            const bool inside = index >= 0 && index < count;
            // What the getters must give for an index outside the list: empty texts and type -1.
            const Library none{"", "", -1};
            const Library &expected = inside ? m_model.libraries[static_cast<size_t>(index)] : none;
            what = "getters of " + std::to_string(index);
            EXPECT_EQ(Value(Call("GetNumLibraries", C::idGetNumLibraries, {})), QVariant(count)) << what;
            EXPECT_EQ(Value(Call("GetLibraryType", C::idGetLibraryType, {index})), QVariant(expected.type)) << what;
            EXPECT_EQ(Value(Call("GetLibraryPath", C::idGetLibraryPath, {index})).toString().toStdString(),
                      expected.path) << what;
            EXPECT_EQ(Value(Call("GetLibraryAlias", C::idGetLibraryAlias, {index})).toString().toStdString(),
                      expected.alias) << what;
            break;
        }
        case 6: {
            const QString dir = m_fuzz.Text();
            what = "PrimaryDirectory = " + dir.left(40).toStdString();
            const bool expected = m_model.SetPrimary(dir.toStdString());
            const QDBusMessage reply = Property({dir});
            // A write has no value to compare, so acceptance shows only in the kind of message: a
            // reply when the model took the text, an error when it did not.
            EXPECT_EQ(reply.type() == QDBusMessage::ReplyMessage, expected) << what;
            break;
        }
        case 7: {
            what = "IsLibDeleteable";
            EXPECT_EQ(Value(Call("IsLibDeleteable", C::idIsLibDeleteable,
                                 {m_fuzz.Text(), m_fuzz.Text(), QVariant::fromValue(m_fuzz.Type())})),
                      QVariant(true)) << what;
            break;
        }
        case 8: {
            // A project file that is not there: an error, and the project stays.
            what = "Open";
            const QDBusMessage reply = Call("Open", C::idOpen, {QString::fromStdString(m_box / "none.kpj")});
            EXPECT_NE(reply.type(), QDBusMessage::ReplyMessage) << what;
            break;
        }
        case 9: {
            what = "EditLibraries / RunWizard / RunTutorial";
            // These answers are not looked at; what counts is that ExpectModel finds the document
            // unchanged afterwards.
            Call("EditLibraries", C::idEditLibraries, {});
            Call("RunWizard", C::idRunWizard, {m_fuzz.Chance(50)});
            Call("RunTutorial", C::idRunTutorial, {m_fuzz.Text()});
            break;
        }
        case 10: {
            what = "SetEnvVariable";
            const QString value = m_fuzz.Text();
            Call("SetEnvVariable", C::idSetEnvVariable, {QStringLiteral("QUONDEL_FUZZ_VALUE"), value});
            break;
        }
        default: {
            what = "PrimaryDirectory read";
            EXPECT_EQ(Value(Property({})).toString().toStdString(), m_model.primary) << what;
        }
        }
    }

    // One random ill-formed call of any member: it must answer an error and change nothing.
    void IllFormed(std::string &what)
    {
        struct Member {
            const char *name;
            int id;
            const char *in; // 's' text, 'i' integer, 'n' 16-bit, 'b' bool
        };
        // The string in has one letter for each argument, in order, so its length is the number of
        // arguments. The ids are used when Call goes through Invoke and must match those of the
        // service. The property with id 1 is not a method and has no row.
        static const Member members[] = {
            {"Open", 2, "s"}, {"EditLibraries", 3, ""}, {"Save", 4, ""}, {"RemoveAllLibraries", 5, ""},
            {"GetNumLibraries", 6, ""}, {"GetLibraryType", 7, "i"}, {"GetLibraryPath", 8, "i"},
            {"GetLibraryAlias", 9, "i"}, {"SaveAs", 10, "s"}, {"SetActive", 11, ""}, {"AddLib", 12, "ssni"},
            {"DeleteLib", 13, "i"}, {"IsLibDeleteable", 14, "ssn"}, {"MoveLib", 15, "ii"}, {"RunWizard", 16, "b"},
            {"SetEnvVariable", 17, "ss"}, {"RunTutorial", 18, "s"},
        };
        const Member &member = members[m_fuzz.Pick(static_cast<int>(std::size(members)))];
        QVariantList arguments;
        // First comes a list of the right length. An int stands in for 'n' and 'b' too, which does
        // no harm as the call is meant to be refused.
        for (const char *kind = member.in; *kind; ++kind)
            arguments.append(*kind == 's' ? QVariant(m_fuzz.Text()) : QVariant(m_fuzz.Index(m_model.Count())));
        const int n = static_cast<int>(arguments.size());
        const int how = m_fuzz.Pick(3);
        // A member without arguments can only get one too many. This also keeps Pick(n) below from
        // being asked for a draw out of 0.
        if (how == 0 || n == 0) {
            arguments.append(m_fuzz.Wrong(m_fuzz.Chance(50))); // one too many
        } else if (how == 1) {
            arguments.removeAt(m_fuzz.Pick(n)); // one too few
        } else {
            const int at = m_fuzz.Pick(n);
            arguments[at] = m_fuzz.Wrong(member.in[at] == 's');
        }
        what = std::string("ill-formed ") + member.name + " with " + std::to_string(arguments.size()) + " arguments";
        const QDBusMessage reply = Call(member.name, member.id, arguments);
        EXPECT_EQ(reply.type(), QDBusMessage::ErrorMessage) << what;
    }

    Sandbox m_box;
    CScriptedPrompt m_prompt; // a member never asks a person: nothing is expected of it
    // The order of these members matters: the router takes the prompt, the document takes the
    // router and the host, and the automation object takes the document, so what is used must be
    // built earlier and destroyed later.
    CPromptRouter m_router{m_prompt};
    CTestHost m_host;
    CQuondelDoc m_doc{m_router, m_host};
    QuietRoutes m_routes;
    CDocumentAutomation m_automation{m_doc, m_routes, m_router};
    std::unique_ptr<CServedDocument> m_served;
    Model m_model;
    Fuzzer m_fuzz{20261221};
};

} // namespace

TEST_F(AutomationFuzz, RandomCallsLeaveTheDocumentAsTheModelSays)
{
    int wellFormed = 0;
    int longest = 0;
    for (int i = 0; i < kCalls; ++i) {
        std::string what;
        const bool good = m_fuzz.Chance(60);
        if (good) {
            WellFormed(what);
            ++wellFormed;
        } else {
            IllFormed(what);
        }
        ExpectModel("call " + std::to_string(i) + ": " + what);
        longest = std::max(longest, m_model.Count());
        // Stops at the first failure: once document and model differ, later comparisons would go
        // on failing and bury the call that began it.
        if (HasFatalFailure() || HasFailure())
            break;
    }
    // The SetEnvVariable calls may have left the variable in this process, where later tests
    // should not find it.
    unsetenv("QUONDEL_FUZZ_VALUE");
    std::printf("[ figure ] %d random calls (%d well-formed, %d ill-formed), no crash, the document equal to the "
                "model after every one; the list held up to %d libraries\n",
                kCalls, wellFormed, kCalls - wellFormed, longest);
    // The sequence did reach lists worth checking.
    EXPECT_GE(longest, 5);
}
