// plotvane-sim: a stand-in for the suite's schematic editor. It serves the editor's
// automation interface (Plotvane.Application) on the session bus with a project path, a
// primary directory, a search list and a number of open windows, and can be told to refuse,
// to answer slowly or to vanish. See README.md beside this file.

#include <cstdio>

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDBusConnection>

#include <quondelversion.h>

#include "simserver.h"

namespace {

// TYPE:PATH[:ALIAS], TYPE the editor's code 0..3; the path ends at the second ':'.
bool ParseLibrary(const QString &text, SimLibrary &library)
{
    // With "2:/lib/ro:std", first is 1 and the type 2; rest is "/lib/ro:std", where second is 7,
    // giving the path "/lib/ro" and the alias "std". Without a second colon the alias stays empty,
    // and later colons belong to the alias. On false, library may already be partly filled, so the
    // caller must discard it.
    const int first = text.indexOf(QLatin1Char(':'));
    if (first < 0)
        return false;
    bool ok = false;
    // toInt returns 0 for text that is no number, and 0 is a valid type, so only ok tells "x:/lib"
    // from "0:/lib".
    library.type = text.left(first).toInt(&ok);
    if (!ok || library.type < 0 || library.type > 3)
        return false;
    const QString rest = text.mid(first + 1);
    const int second = rest.indexOf(QLatin1Char(':'));
    library.path = second < 0 ? rest : rest.left(second);
    library.alias = second < 0 ? QString() : rest.mid(second + 1);
    return !library.path.isEmpty();
}

// Prints the problem and then the full help on standard error. It does not exit: the caller has to
// return the 2 it gives back.
int Usage(const QCommandLineParser &parser, const QString &error)
{
    std::fprintf(stderr, "plotvane-sim: %s\n\n%s", qPrintable(error), qPrintable(parser.helpText()));
    return 2;
}

} // namespace

// Options are checked completely before the bus is touched, so a bad command line ends with 2 and
// publishes nothing; a missing bus or a failed Publish ends with 1.
int main(int argc, char *argv[])
{
    // The application object has to exist before the parser processes its arguments and before the
    // event loop that delivers D-Bus calls. The name and version are set before parsing because
    // --version prints them.
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("plotvane-sim"));
    // --version prints "plotvane-sim VERSION (commit COMMIT)", as the suite's other tools do.
    QCoreApplication::setApplicationVersion(QStringLiteral(QUONDEL_VERSION " (commit " QUONDEL_COMMIT ")"));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Stand-in schematic editor serving Plotvane.Application on the session bus."));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption project(QStringLiteral("project"), QStringLiteral("The project file path."),
                                     QStringLiteral("FILE"));
    const QCommandLineOption primary(QStringLiteral("primary"),
                                     QStringLiteral("The primary directory (position 0)."),
                                     QStringLiteral("DIR"));
    const QCommandLineOption library(
        QStringLiteral("library"),
        QStringLiteral("A library, appended in order (repeatable); TYPE 0 primary, 1 writeable, "
                       "2 read-only, 3 megafile; PATH ends at the next ':'."),
        QStringLiteral("TYPE:PATH[:ALIAS]"));
    const QCommandLineOption windows(QStringLiteral("windows"),
                                     QStringLiteral("Number of open schematic windows."),
                                     QStringLiteral("N"), QStringLiteral("0"));
    const QCommandLineOption refuseRemove(QStringLiteral("refuse-remove"),
                                          QStringLiteral("Refuse CanRemoveLibrary and RemoveLibrary."));
    const QCommandLineOption refuseAdd(QStringLiteral("refuse-add"), QStringLiteral("Refuse AddLibrary."));
    const QCommandLineOption refuseNew(QStringLiteral("refuse-new-project"),
                                       QStringLiteral("Refuse NewProject."));
    const QCommandLineOption slow(QStringLiteral("slow"),
                                  QStringLiteral("Wait MS milliseconds before every answer."),
                                  QStringLiteral("MS"), QStringLiteral("0"));
    const QCommandLineOption quitOn(
        QStringLiteral("quit-on"),
        QStringLiteral("End at once, without answering, when MEMBER (a method or property name) is called."),
        QStringLiteral("MEMBER"));
    const QCommandLineOption quiet(QStringLiteral("quiet"),
                                   QStringLiteral("Do not print the calls on standard error."));
    parser.addOptions({project, primary, library, windows, refuseRemove, refuseAdd, refuseNew, slow,
                       quitOn, quiet});
    // Ends the process itself for --help, --version, an unknown option or a missing value, so the
    // code below sees only known options. Numbers and library texts are still unchecked at this
    // point.
    parser.process(app);
    if (!parser.positionalArguments().isEmpty())
        return Usage(parser, QStringLiteral("unexpected argument %1").arg(parser.positionalArguments().first()));

    EditorState state;
    // An option that was not given yields an empty string, so the simulator can start without a
    // project or primary directory.
    state.projectPath = parser.value(project);
    state.primaryDirectory = parser.value(primary);
    // values keeps the command line's order, so the first --library becomes position 1 of the
    // search order. Entries are appended directly, not through AddLibrary, so --refuse-add does
    // not affect this starting list. A TYPE of 0 is likewise just stored in the list and leaves
    // primaryDirectory alone.
    for (const QString &text : parser.values(library)) {
        SimLibrary entry;
        if (!ParseLibrary(text, entry))
            return Usage(parser, QStringLiteral("bad --library %1").arg(text));
        state.libraries.append(entry);
    }
    bool ok = false;
    // The option's default "0" converts cleanly, so leaving it out passes the check; "abc" fails
    // through ok and "-1" through the range test.
    state.windows = parser.value(windows).toInt(&ok);
    if (!ok || state.windows < 0)
        return Usage(parser, QStringLiteral("bad --windows %1").arg(parser.value(windows)));
    // Filled by position: the order must match the members of EditorSwitches, remove, add, new
    // project. All three are bool, so a swap would compile unnoticed.
    state.switches = {parser.isSet(refuseRemove), parser.isSet(refuseAdd), parser.isSet(refuseNew)};

    SimOptions options;
    // toInt sets ok afresh on each call, so the result for --windows does not carry over.
    options.slowMs = parser.value(slow).toInt(&ok);
    if (!ok || options.slowMs < 0)
        return Usage(parser, QStringLiteral("bad --slow %1").arg(parser.value(slow)));
    options.quitOn = parser.value(quitOn);
    options.quiet = parser.isSet(quiet);

    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        std::fprintf(stderr, "plotvane-sim: no session bus (%s)\n", qPrintable(bus.lastError().message()));
        return 1;
    }
    // state and options are complete by now and, being declared earlier in main, are destroyed
    // only after the server.
    SimServer server(bus, state, options);
    if (!server.Publish())
        return 1;
    // Calls are answered from within this loop, so the server must be published before it starts
    // and stay alive until it returns.
    return app.exec();
}
