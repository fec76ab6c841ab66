/*
 * Carries out the File commands by passing them to the document and then raising DocumentChanged,
 * whether or not the document reports success. New and OpenProject put the save question through
 * the gate first, and a refusal ends them before anything is changed or announced. Open and
 * OpenRecentFile both go through OpenProject, which also writes the recent list.
 */
#include "app/cfilecommands.h"

#include <optional>
#include <vector>

#include <kvlib/kvfile.h>

#include "app/documentgate.h"
#include "framework/core/crecentfilelist.h"
#include "framework/core/iuserprompt.h"
#include "project/cquondeldoc.h"

CFileCommands::CFileCommands(CQuondelDoc &document, CDocumentGate &gate, IUserPrompt &prompt,
                             CRecentFileList &recentFiles, QObject *parent)
    : QObject(parent), m_doc(document), m_gate(gate), m_prompt(prompt), m_recentFiles(recentFiles)
{
}

bool CFileCommands::MayReplaceDocument()
{
    return m_gate.MayReplace(CDocumentGate::From::Window) == CDocumentGate::Verdict::Go;
}

bool CFileCommands::New()
{
    if (!MayReplaceDocument())
        return false;
    const bool started = m_doc.OnNewDocument();
    emit DocumentChanged();
    return started;
}

bool CFileCommands::Open()
{
    FileChooserRequest request;
    // Skips the dot: ".kpj" becomes "kpj".
    request.defaultSuffix = std::string(kExtension + 1);
    request.filter = kOpenFilter;
    const std::optional<std::string> chosen = m_prompt.ChooseOpenFile(request);
    return chosen && OpenProject(*chosen);
}

bool CFileCommands::Save()
{
    const bool saved = m_doc.OnFileSave();
    emit DocumentChanged();
    return saved;
}

bool CFileCommands::SaveAs()
{
    const bool saved = m_doc.OnFileSaveAs();
    emit DocumentChanged();
    return saved;
}

bool CFileCommands::OpenProject(const std::string &path)
{
    // An empty path is turned down before the save question, so the user is not asked in vain.
    if (path.empty() || !MayReplaceDocument())
        return false;
    const bool opened = m_doc.OpenDocumentFile(path.c_str());
    m_recentFiles.WriteSettings();
    emit DocumentChanged();
    return opened;
}

bool CFileCommands::OpenRecentFile(int index)
{
    const std::vector<std::string> &files = m_recentFiles.Files();
    if (index < 0 || index >= static_cast<int>(files.size()))
        return false;
    // A copy, since files refers to the live list, which opening a project may change while the
    // path is in use.
    const std::string path = files[index];
    if (OpenProject(path))
        return true;
    // OpenProject also returns false when the save question is cancelled, so the entry goes only
    // if its file is really missing.
    if (!kvFileExists(path.c_str())) {
        m_recentFiles.Remove(index);
        m_recentFiles.WriteSettings();
        emit DocumentChanged();
    }
    return false;
}
