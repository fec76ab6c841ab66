#pragma once
// The project view: the primary-directory bar at the top and the library tree below it.
// It redraws the tree after every change of the document (after a library operation only
// the row concerned), decides which commands are available while the schematic editor has
// windows open, and on its first update offers to migrate the projects of earlier releases.

#include <QWidget>

#include <functional>
#include <optional>
#include <string>

#include "framework/core/idocumentview.h"
#include "libedit/clibtree.h"

class CPrimaryDirBar;
class CQuondelDoc;
class IDirectoryChooser;
class IUserPrompt;

class CQuondelView : public QWidget, public IDocumentView {
    Q_OBJECT

public:
    // What the view needs of the program around it; every part may be left empty.
    struct Hooks {
        std::function<bool()> noActiveProject;      // started without an active project
        std::function<void()> clearNoActiveProject;
        std::function<void()> connectEditor;        // re-connect to a running editor
        std::function<void(const std::string &)> migrateProjects; // from an old project list
        std::function<void()> updated;              // after every OnUpdate (title, commands)
    };

    // Creates the tree and the bar; with a document, shows its primary directory and
    // inserts its libraries.
    CQuondelView(CQuondelDoc *document, IUserPrompt &prompt, IDirectoryChooser &chooser, Hooks hooks = {},
                 QWidget *parent = nullptr);
    ~CQuondelView() override;

    // The first update: widen the main window to the Browse button, the migration
    // question, then OnUpdate.
    void OnInitialUpdate();
    void OnUpdate(CDocument &document) override;
    // A library came or went: only its row changes (anything else: OnUpdate).
    void OnHintedUpdate(CDocument &document, const CUpdateHint &hint) override;
    // Commits the field, as leaving it does.
    void CommitEdits(CDocument &document) override;
    // The main window became active: re-connect to the editor and enable or disable
    // the bar by whether the editor has open windows.
    void OnActivateView();
    // true or false for the commands that depend on m_bEditable, nothing for the others.
    std::optional<bool> CommandEnabled(int id) const;

    bool IsEditable() const { return m_bEditable; }
    CLibTree &Tree() { return m_tree; }
    CPrimaryDirBar *Bar() const { return m_pBar; }

    static constexpr const char *kMigrateQuestion =
        "No Active Project found, Do you want to convert Pre-Tarnwick Office projects\ninto new project files from %s?";

private:
    void OnBrowse();
    void OnDirectoryChanged(const std::string &directory);
    void WidenMainWindow();

    CQuondelDoc *m_pDocument; // not owned
    IUserPrompt &m_prompt;
    IDirectoryChooser &m_chooser;
    Hooks m_hooks;
    CLibTree m_tree;
    CPrimaryDirBar *m_pBar;
    bool m_bEditable = true;
    bool m_bUpdated = false; // OnUpdate has run at least once
};
