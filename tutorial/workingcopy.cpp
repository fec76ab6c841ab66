// The installed tutorial's working copy.
#include <cerrno>
#include <cstring>
#include <utility>

#include <unistd.h>

#include <kvlib/kvpath.h>
#include <kvlib/kvresult.h>

#include "framework/core/iuserprompt.h"
#include "framework/core/filepaths.h"
#include "framework/core/textformat.h"
#include "tutorial/ctutorial.h"

// Shows why a copy failed; a result without a failure shows nothing.
void CInstalledTutorial::ReportLastError(IUserPrompt &prompt, const TreeCopyResult &result)
{
    if (!result.failure)
        return;
    // The system's text, and the file or directory it is about, which the text alone
    // would not tell in a tree of thousands.
    std::string reason = result.failure->English();
    const UserMessage message = result.failedPath.empty()
                                    ? UserMessage(kCopyFailed, {std::move(reason)})
                                    : UserMessage(kCopyFailedAt, {std::move(reason), result.failedPath});
    prompt.ShowWithTitle(kErrorTitle, message, PromptIcon::Information);
}

// Passes no options, so this copy reports no progress and cannot be cancelled; any end but Copied
// goes to ReportLastError.
bool CInstalledTutorial::CopyTree(IUserPrompt &prompt, const std::string &source, const std::string &destination)
{
    const TreeCopyResult result = CopyDirectoryTree(source, destination);
    if (result.end != TreeCopyEnd::Copied)
        ReportLastError(prompt, result);
    return result.end == TreeCopyEnd::Copied;
}

// Checks the location and the destination before anything is written, then copies, enters the copy
// and records it. A copier, when given, replaces the plain copy, for instance to show progress or
// allow cancelling.
bool CInstalledTutorial::MakeWorkingCopy(IUserPrompt &prompt, const std::string &destination,
                                         const TreeCopier &copier)
{
    if (!LocationInsideTutorDirectory()) {
        prompt.Show(UserMessage(kOutsideTutor, {m_strTitle, m_strRawLocation}), PromptIcon::Error);
        return false;
    }
    const std::string &source = m_strDirectory;
    const std::optional<std::string> full = FullPath(destination);
    if (!full) {
        prompt.Show(UserMessage(kTooLong, {destination}), PromptIcon::Error);
        return false;
    }
    std::string target = *full;
    // Trailing slashes go, but a lone "/" stays: "/home/user/adder//" becomes "/home/user/adder".
    while (target.size() > 1 && target.back() == '/')
        target.pop_back();
    if (DestinationInsideSource(source, target)) {
        prompt.Show(UserMessage(kInsideSource, {source}), PromptIcon::Error);
        return false;
    }

    const TreeCopyResult result = copier ? copier(source, target) : CopyDirectoryTree(source, target);
    // Cancelling is not reported as an error; the message only differs when something that was
    // created could not be removed.
    if (result.end == TreeCopyEnd::Cancelled) {
        if (!result.cleanupFailure)
            prompt.Show(UserMessage(kCancelled, {target}), PromptIcon::Information);
        else
            prompt.Show(UserMessage(kCancelledLeft, {target}, ReasonMessage(*result.cleanupFailure)),
                        PromptIcon::Exclamation);
        return false;
    }
    if (result.end != TreeCopyEnd::Copied) {
        ReportLastError(prompt, result);
        return false;
    }

    // From here the object describes the copy. This has to come before RegisterWorkingCopy, which
    // writes m_strDirectory as the new group's location. source refers to the same string, so it
    // no longer names the original directory after this line.
    m_strDirectory = target;
    if (::chdir(target.c_str()) != 0) {
        prompt.Show(UserMessage(kCannotEnter, {target, std::strerror(errno)}), PromptIcon::Error);
        return false;
    }
    std::optional<UserMessage> reason;
    // The copy exists and is usable at this point, so a failure to record it is only a warning and
    // the result stays true.
    if (!RegisterWorkingCopy(reason))
        prompt.Show(UserMessage(kNotRecorded, {Source().catalogue}, *reason), PromptIcon::Exclamation);
    return true;
}
