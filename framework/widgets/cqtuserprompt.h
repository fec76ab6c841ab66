#pragma once
// The ask-the-user service of the running program: Qt message boxes and file dialogs.

#include <QPointer>
#include <QString>
#include <QWidget>

#include "framework/core/iuserprompt.h"
#include "framework/core/programname.h"

class CQtUserPrompt : public IUserPrompt {
public:
    explicit CQtUserPrompt(QWidget *parent = nullptr) : m_parent(parent) {}

    // The window the dialogs are modal to (the main window once it exists).
    void SetParent(QWidget *parent) { m_parent = parent; }

    // Translated into the program's language, then filled in.
    PromptAnswer Show(const UserMessage &message, PromptIcon icon, PromptButtons buttons = PromptButtons::Ok) override;
    PromptAnswer ShowWithTitle(const UserMessage &title, const UserMessage &message, PromptIcon icon,
                               PromptButtons buttons = PromptButtons::Ok) override;
    // A text that is already in its final language (the runtime library's own messages,
    // which it words itself), under the program's title, as it is.
    PromptAnswer ShowText(const std::string &text, PromptIcon icon, PromptButtons buttons = PromptButtons::Ok);
    std::optional<std::string> ChooseOpenFile(const FileChooserRequest &request) override;
    std::optional<std::string> ChooseSaveFile(const FileChooserRequest &request) override;

    // "Project File (*.kpj)|*.kpj|All Files (*.*)|*.*||" -> "Project File (*.kpj);;All Files (*)":
    // each name keeps its text before the parenthesis and gets its own patterns, separated
    // by blanks, with "*.*" as "*" (on this system a file name need not have a dot).
    static QString ConvertFilter(const std::string &filter);

    // The message in the program's language: its translated text with the arguments in it.
    static QString Translated(const UserMessage &message);


private:
    PromptAnswer Box(const QString &title, const QString &shown, PromptIcon icon, PromptButtons buttons);
    std::optional<std::string> ChooseFile(const FileChooserRequest &request, bool save);

    QPointer<QWidget> m_parent;
};
