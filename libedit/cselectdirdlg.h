#pragma once
// The Select Directory dialog: the user walks the file system's roots and subdirectories,
// or types a directory, and sees what a directory holds for the schematic tools (the
// subdirectories and files of a library, the alias its lib.cfg declares).
//
// Walking makes each listed directory the process's working directory; unless the opener
// asks to keep it, the working directory from before is put back when the dialog closes.

#include <QDialog>

#include <optional>
#include <string>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;

// What a directory chooser does with the process's working directory once it closes:
// put back the one it found, or keep the one the user walked to (the primary directory's
// Browse).
enum class WorkingDirectory { Restore, KeepChosen };

class CSelectDirDlg : public QDialog {
    Q_OBJECT
public:
    // startDir: where to start; none (or a directory that does not exist) starts in the
    // working directory.
    CSelectDirDlg(WorkingDirectory afterwards, std::optional<std::string> startDir, QWidget *parent = nullptr);
    ~CSelectDirDlg() override;

    // After OK: what the Directory field held, unchanged (typed or walked to).
    std::string m_strDirectory;

    // What the Found line shows, e.g. "Symbols[M],Schematics[M],(mylib)[Alias]".
    std::string m_strFound;
    // The alias the current directory's lib.cfg declares ("" for none).
    std::string m_strAlias;

    void done(int result) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FillRootList();
    void FillDirectoryList();
    void FillDirectoryRows(); // the rows of FillDirectoryList, under the wait cursor
    void ScanDirectory(const std::string &directory);
    void ShowAlias(const std::string &directory);
    void AddFound(const std::string &text);
    void ClearFound();
    void OnRootChosen(int index);
    void WalkInto(QListWidgetItem *item);
    void ShowFields();
    void RestoreWorkingDirectory();

    WorkingDirectory m_afterwards;
    std::optional<std::string> m_strStartDir;
    std::string m_strCurrentPath; // the directory listed now
    std::string m_strWorkingDir;  // the working directory when the dialog opened
    bool m_bRestored = false;

    QLineEdit *m_directoryEdit = nullptr;
    QListWidget *m_directoryList = nullptr;
    QComboBox *m_rootList = nullptr;
    QLabel *m_foundLabel = nullptr;
    QLabel *m_foundText = nullptr;
};
