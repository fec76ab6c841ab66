#pragma once
// The Library Search Order dialog: the project's libraries as rows the user edits (add,
// change, remove, move), each edit recorded as a library operation; OK runs them against
// the document, Cancel drops them. The document is changed only by OK.
//
// Under the list, a line says which names the pending operations would send to another
// library; the names are read off the window's thread when the dialog is shown.
//
// The opener may preset m_nInitialSelection (an index in the document's list, which counts
// Primary entries too), m_strPath, m_strAlias and m_nType before the dialog is shown.

#include <string>
#include <vector>

#include <QDialog>

#include "libedit/cliblist.h"
#include "libedit/chosenlibrarytype.h"
#include "libedit/clibop.h"
#include "libedit/ilibselection.h"
#include "libedit/libraryfields.h"

class CQuondelDoc;
class CDialogHelp;
class CLibrarySteps;
class CNameChangeLine;
class CRowDrag;
class IDirectoryChooser;
class IHelpService;
class IUserPrompt;
class QLabel;
class QPushButton;

class CSearchOrderDlg : public QDialog, public ILibSelection {
    Q_OBJECT

public:
    CSearchOrderDlg(CQuondelDoc &document, IDirectoryChooser &chooser, QWidget *parent = nullptr);
    ~CSearchOrderDlg() override;

    // The help that the Help button and F1 open; none: Help is disabled.
    void SetHelpService(IHelpService *help);
    // The undo history that OK's operations become a step of; none: they are run alone.
    void SetSteps(CLibrarySteps *steps) { m_pSteps = steps; }
    static constexpr const char *kHelpTopic = "search-order";

    // The row that became current: its fields, the row buttons and the in-use question.
    void ShowLibrary(int index, const std::string &path, const std::string &alias, LibraryType type) override;
    // No row selected: empty fields, row buttons disabled; the status line keeps its text.
    void ClearSelection() override;
    // Checks the fields before Add and Change; false after telling the user why.
    bool Validate();
    // The rows' entries that the document does not hold yet; selected: the selected row's
    // index among them, or -1.
    std::vector<CLibInfo> PendingEntries(int &selected) const;
    // The document's index of the selected row's entry as the document holds it now, or -1
    // (no row selected, or one that Add or Change made).
    int SelectedDocumentEntry() const;
    // A row dragged and dropped on another row's place: the moves that Move Up or Move
    // Down would record, one place at a time, each recorded as theirs is.
    void MoveRowTo(int from, int to);
    // Directories dropped on the list: each added as Add adds a browsed directory, its
    // alias from lib.cfg, Megafile when it holds sym.lib or sch.lib, Readonly otherwise.
    void AddDirectories(const std::vector<std::string> &directories);

    // OK: all applied closes with OK; nothing applied closes as Cancel; a run that stopped
    // at a failure shows the document as it now is and stays open.
    void accept() override;

    std::string m_strLastDir;
    int m_nInitialSelection = -1;
    std::string m_strPath;
    std::string m_strAlias;
    // The type chosen in the fields; none while no item is.
    ChosenLibraryType m_nType;
    std::string m_strStatus;
    int m_nSelection = -1;
    CLibList m_list;
    CLibOpList m_operations;

protected:
    void showEvent(QShowEvent *event) override;

private:
    // m_nType's type, once Validate has seen that one is chosen.
    LibraryType ChosenType() const { return *m_nType; }
    void Start();
    void BuildControls();
    void AcceptDrops();
    // Records the fields' entry as an addition at the end once Validate passes it.
    void AddEntry();
    QPushButton *AddButton(const char *text, const char *name, const char *accessible);
    void UpdateEditorIndicator();
    void FromControls();
    void ToControls();
    void OnMoveUp();
    void OnMoveDown();
    void OnRemove();
    void OnChange();
    void OnAdd();
    void OnBrowse();
    void OnFpga();
    // The recorded operations changed: the line under the list shows their effect.
    void OperationsChanged();

    CQuondelDoc &m_document;
    IUserPrompt &m_prompt;
    IDirectoryChooser &m_chooser;
    bool m_bStarted = false;
    LibraryFields m_fields;
    QLabel *m_pStatus = nullptr;
    QLabel *m_pEditorIndicator = nullptr;
    CNameChangeLine *m_pEffect = nullptr;
    QPushButton *m_pOk = nullptr;
    QPushButton *m_pMoveUp = nullptr;
    QPushButton *m_pMoveDown = nullptr;
    QPushButton *m_pRemove = nullptr;
    QPushButton *m_pChange = nullptr;
    QPushButton *m_pAdd = nullptr;
    QPushButton *m_pFpga = nullptr;
    CDialogHelp *m_pHelp = nullptr; // child of the dialog
    CLibrarySteps *m_pSteps = nullptr; // not owned
    CRowDrag *m_pRowDrag = nullptr;  // child of the list
};
