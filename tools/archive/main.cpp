// archive.exe: the suite's archiver of a Korvalent project (see archivecommand.h).

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "framework/widgets/buttonpicturerule.h"
#include "framework/widgets/cqtuserprompt.h"
#include "framework/widgets/cresourcelanguage.h"
#include "tools/archive/archivecommand.h"
#include "tools/archive/archivemessages.h"
#include "tools/archive/archivewindow.h"

namespace {

// Looks only at the environment and opens no connection. QT_QPA_PLATFORM counts too, since it can
// select a Qt platform that needs no display. A variable set to an empty string counts as unset.
bool HasDisplay()
{
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        const char *value = std::getenv(name);
        if (value != nullptr && *value != '\0')
            return true;
    }
    return false;
}

} // namespace

// Exit status 2 means a bad command line or no display, 1 an unreadable project or a nonzero end
// of the event loop. A headless run returns its own status.
int main(int argc, char *argv[])
{
    // Drops the program name; with argc 0 the range is empty instead of starting past its end.
    const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    ArchiveCommand command;
    std::string error;
    if (!ParseArchiveCommand(args, command, error)) {
        std::fprintf(stderr, "archive.exe: %s\nTry 'archive.exe --help' for more information.\n", error.c_str());
        return 2;
    }
    if (command.help) {
        std::fputs(kArchiveUsage, stdout);
        return 0;
    }
    if (command.version) {
        std::fputs(ArchiveVersionText().c_str(), stdout);
        return 0;
    }
    // Taken before the display check and QApplication, so archiving with --output works on a
    // machine without a screen.
    if (command.output)
        return RunHeadlessArchive(command, stderr);
    // Tested first because QApplication aborts the process when it cannot reach a display, which
    // would leave no chance to suggest --output.
    if (!HasDisplay()) {
        std::fprintf(stderr, "archive.exe: no display to open the window on; give --output FILE to archive without one\n");
        return 2;
    }

    QApplication application(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Korvalent"));
    QCoreApplication::setApplicationName(QStringLiteral("Korvalent Archiver"));
    ApplyButtonPictureRule();
    // The window speaks the user's language with the Project Manager's resource file.
    CResourceLanguage language(CResourceLanguage::ProgramDirectories(), QStringLiteral("quondel"));
    language.Load(QLocale());
    CQtUserPrompt prompt;
    ArchiveProject project;
    std::optional<Reason> unreadable;
    // A false return must come with unreadable filled, as it is dereferenced here.
    if (!LoadArchiveProject(command.project, project, unreadable)) {
        prompt.Show(UserMessage(kArchiveProjectUnreadableMessage, {}, ReasonMessage(*unreadable)), PromptIcon::Error);
        return 1;
    }
    // project is moved from here and must not be used afterwards. The prompt is declared earlier,
    // so it outlives the window that uses it.
    CArchiveWindow window(std::move(project), prompt);
    window.SetWithLibraries(command.withLibraries);
    window.SetSkipUnreadable(command.skipUnreadable);
    prompt.SetParent(&window);
    window.show();
    return application.exec() == 0 ? 0 : 1;
}
