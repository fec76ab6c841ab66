/*
 * Puts messages and file choices before the user in modal Qt dialogs and turns what Qt returns
 * into the framework's own answers. The message calls meet in Box, which builds a message box,
 * runs it and passes the result, with the buttons that were offered, to ToAnswer. The two chooser
 * calls meet in ChooseFile and differ by its save flag. Texts are translated before they reach a
 * dialog, except the one given to ShowText, and the caller waits in exec until the user has
 * answered.
 */
#include "framework/widgets/cqtuserprompt.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QStringList>

#include "framework/core/textformat.h"

namespace {

QMessageBox::Icon ToQtIcon(PromptIcon icon)
{
    switch (icon) {
    case PromptIcon::Error: return QMessageBox::Critical;
    case PromptIcon::Exclamation: return QMessageBox::Warning;
    case PromptIcon::Question: return QMessageBox::Question;
    case PromptIcon::Information: return QMessageBox::Information;
    case PromptIcon::None: break;
    }
    // Reached for None and for a value outside the enumeration, so that the box then simply has no
    // icon.
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons ToQtButtons(PromptButtons buttons)
{
    switch (buttons) {
    case PromptButtons::Ok: return QMessageBox::Ok;
    case PromptButtons::OkCancel: return QMessageBox::Ok | QMessageBox::Cancel;
    case PromptButtons::YesNo: return QMessageBox::Yes | QMessageBox::No;
    case PromptButtons::YesNoCancel: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    }
    return QMessageBox::Ok;
}

// The first button is the default, as in the traditional message box.
QMessageBox::StandardButton DefaultButton(PromptButtons buttons)
{
    return buttons == PromptButtons::Ok || buttons == PromptButtons::OkCancel ? QMessageBox::Ok
                                                                              : QMessageBox::Yes;
}

// A box closed without a button (Escape, the window's close button) counts as the most
// cautious answer it offers.
PromptAnswer ToAnswer(int result, PromptButtons buttons)
{
    switch (result) {
    case QMessageBox::Ok: return PromptAnswer::Ok;
    case QMessageBox::Yes: return PromptAnswer::Yes;
    case QMessageBox::No: return PromptAnswer::No;
    case QMessageBox::Cancel: return PromptAnswer::Cancel;
    default: break;
    }
    // A result that names none of the four buttons gets here. YesNo has no Cancel to fall back on
    // and so counts as No, while OkCancel and YesNoCancel count as Cancel.
    switch (buttons) {
    case PromptButtons::Ok: return PromptAnswer::Ok;
    case PromptButtons::YesNo: return PromptAnswer::No;
    default: return PromptAnswer::Cancel;
    }
}

} // namespace

QString CQtUserPrompt::ConvertFilter(const std::string &filter)
{
    const QStringList parts = QString::fromUtf8(filter).split(QLatin1Char('|'));
    QStringList filters;
    // The parts are taken in pairs, a name and then its patterns. The example in the header splits
    // into six parts, and the last pair, both empty, ends the loop; with a single closing bar
    // there are five, and the i + 1 test leaves the odd one out.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString name = parts[i];
        const QString patterns = parts[i + 1];
        if (name.isEmpty() && patterns.isEmpty())
            break; // the closing "||"
        // Qt reads the patterns from the parentheses, so the name loses its own from the first one
        // on: "Files (old) (*.txt)" becomes "Files".
        const qsizetype paren = name.indexOf(QLatin1Char('('));
        if (paren >= 0)
            name.truncate(paren);
        name = name.trimmed();
        QStringList globs;
        for (const QString &glob : patterns.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            const QString trimmed = glob.trimmed();
            globs << (trimmed == QLatin1String("*.*") ? QStringLiteral("*") : trimmed);
        }
        // A name without patterns still gives a usable entry: "Anything||" becomes "Anything (*)".
        if (globs.isEmpty())
            globs << QStringLiteral("*");
        // Both values go into one arg call, so a "%2" inside the name stays as text and is not
        // replaced by the patterns.
        filters << QStringLiteral("%1 (%2)").arg(name, globs.join(QLatin1Char(' ')));
    }
    return filters.join(QStringLiteral(";;"));
}

PromptAnswer CQtUserPrompt::ShowText(const std::string &text, PromptIcon icon, PromptButtons buttons)
{
    return Box(Translated(kProgramTitle), QString::fromUtf8(text), icon, buttons);
}

QString CQtUserPrompt::Translated(const UserMessage &message)
{
    return message.Translated();
}

PromptAnswer CQtUserPrompt::Show(const UserMessage &message, PromptIcon icon, PromptButtons buttons)
{
    return Box(Translated(kProgramTitle), Translated(message), icon, buttons);
}

PromptAnswer CQtUserPrompt::ShowWithTitle(const UserMessage &title, const UserMessage &message, PromptIcon icon,
                                          PromptButtons buttons)
{
    return Box(Translated(title), Translated(message), icon, buttons);
}

PromptAnswer CQtUserPrompt::Box(const QString &title, const QString &shown, PromptIcon icon, PromptButtons buttons)
{
    // m_parent is a QPointer: if the window has been destroyed it reads as null, and the box opens
    // without a parent.
    QMessageBox box(ToQtIcon(icon), title, shown, ToQtButtons(buttons), m_parent);
    box.setObjectName(QStringLiteral("promptMessageBox"));
    box.setAccessibleName(shown);
    box.setDefaultButton(DefaultButton(buttons));
    return ToAnswer(box.exec(), buttons);
}

std::optional<std::string> CQtUserPrompt::ChooseFile(const FileChooserRequest &request, bool save)
{
    QFileDialog dialog(m_parent);
    dialog.setObjectName(save ? QStringLiteral("saveFileDialog") : QStringLiteral("openFileDialog"));
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // With this option an existing file is accepted without a question, so a path returned for
    // saving does not mean that the user agreed to replace the file.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    if (request.title)
        dialog.setWindowTitle(Translated(*request.title));
    if (!request.directory.empty())
        dialog.setDirectory(QFile::decodeName(request.directory.c_str()));
    // The filter is translated while it still has its bars, so a translation must keep them in
    // their places for ConvertFilter.
    if (request.filter)
        dialog.setNameFilter(ConvertFilter(Translated(*request.filter).toStdString()));
    if (!request.defaultSuffix.empty())
        dialog.setDefaultSuffix(QString::fromUtf8(request.defaultSuffix));
    // Comes after setDirectory, so that a bare file name is looked for in the requested directory.
    if (!request.initialName.empty())
        dialog.selectFile(QFile::decodeName(request.initialName.c_str()));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    // The counterpart of decodeName above: the path goes back in the file system's encoding, ready
    // for file calls, and not necessarily as UTF-8.
    return QFile::encodeName(dialog.selectedFiles().constFirst()).toStdString();
}

std::optional<std::string> CQtUserPrompt::ChooseOpenFile(const FileChooserRequest &request)
{
    return ChooseFile(request, false);
}

std::optional<std::string> CQtUserPrompt::ChooseSaveFile(const FileChooserRequest &request)
{
    return ChooseFile(request, true);
}
