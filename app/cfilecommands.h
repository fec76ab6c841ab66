#pragma once
// The File commands over the project document: New, Open, Save, Save As and the recent
// files, and the save question that every command of the window asks (through the document
// gate) before it replaces the document. Each command tells through DocumentChanged that
// the window is to show the document anew.

#include <QObject>

#include <string>

#include "framework/core/messageid.h"

class CDocumentGate;
class CQuondelDoc;
class CRecentFileList;
class IUserPrompt;

class CFileCommands : public QObject {
    Q_OBJECT

public:
    // recentFiles: the list the document adds to; written whenever an open changes it.
    CFileCommands(CQuondelDoc &document, CDocumentGate &gate, IUserPrompt &prompt, CRecentFileList &recentFiles,
                  QObject *parent = nullptr);

    // Asked by a command of the window (or a dialog of it) before it replaces the document:
    // the save question of unsaved changes; false when the user cancelled or saving failed.
    bool MayReplaceDocument();

    // Each false when nothing was done (cancelled, failed, or no such entry).
    bool New();
    // The file dialog, then the chosen project opened as OpenProject does.
    bool Open();
    bool Save();
    bool SaveAs();
    // Opens a project as Open does after its file dialog (also for dropped files).
    bool OpenProject(const std::string &path);
    // A recent file that is gone leaves the list.
    bool OpenRecentFile(int index);
    const CRecentFileList &RecentFiles() const { return m_recentFiles; }

    // The file dialog's filter and the extension of project files.
    static constexpr MessageId kOpenFilter{
        "App", QT_TRANSLATE_NOOP("App", "Korvalent File (*.kpj)|*.kpj|All Files (*.*)|*.*||")};
    static constexpr const char *kExtension = ".kpj";

signals:
    // The document, its title, its mark or the recent files may have changed.
    void DocumentChanged();

private:
    CQuondelDoc &m_doc;
    CDocumentGate &m_gate;
    IUserPrompt &m_prompt;
    CRecentFileList &m_recentFiles;
};
