#pragma once
// The one way the program asks the user anything. The model talks only to this interface;
// the application installs the Qt implementation (CQtUserPrompt), tests a scripted one
// (CScriptedPrompt, tests/support/) that checks every message.
//
// A message is raised by its identity and arguments (Show, UserMessage): the prompt that
// shows it to a person translates it, one that answers by itself knows the question by its
// identity.

#include <optional>
#include <string>

#include "framework/core/usermessage.h"

enum class PromptIcon { None, Error, Exclamation, Question, Information };
enum class PromptButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class PromptAnswer { Ok, Cancel, Yes, No };

struct FileChooserRequest {
    std::optional<MessageId> title; // none: the chooser's own default title
    std::string directory;     // where the chooser starts; empty: the current directory
    std::string initialName;   // file name proposed (save) or preselected (open)
    std::string defaultSuffix; // without the dot, appended when the user types none
    // Filters in the traditional form "Name (*.x)|*.x|All Files (*.*)|*.*||", translated as
    // a whole; none: every file.
    std::optional<MessageId> filter;
};

class IUserPrompt {
public:
    virtual ~IUserPrompt() = default;

    // A modal message box showing the message in the user's language.
    virtual PromptAnswer Show(const UserMessage &message, PromptIcon icon, PromptButtons buttons = PromptButtons::Ok) = 0;
    // The same under a title of its own instead of the program's. A service that shows no
    // titles (a log, a terminal) shows the message as Show does.
    virtual PromptAnswer ShowWithTitle(const UserMessage &title, const UserMessage &message, PromptIcon icon,
                                       PromptButtons buttons = PromptButtons::Ok)
    {
        (void)title;
        return Show(message, icon, buttons);
    }
    // A file to open or to save to; nothing when the user cancels. Choosing an existing file
    // to save to asks no overwrite question.
    virtual std::optional<std::string> ChooseOpenFile(const FileChooserRequest &request) = 0;
    virtual std::optional<std::string> ChooseSaveFile(const FileChooserRequest &request) = 0;
};
