#pragma once
// The primary-directory bar at the top of the project view: "Primary Directory:", the
// field (1000) and the Browse button (145). It holds the directory shown in the field.

#include <QWidget>

#include <string>

class QLabel;
class QLineEdit;
class QPushButton;

class CPrimaryDirBar : public QWidget {
    Q_OBJECT

public:
    explicit CPrimaryDirBar(QWidget *parent = nullptr);

    // Shows a directory in the field (and keeps it as the bar's string).
    void ShowDirectory(const std::string &directory);
    const std::string &Directory() const { return m_strDirectory; }
    // Field and button together.
    void EnableControls(bool enable);

    // The field's committing: the trimmed text, when it differs from the bar's string in
    // more than letter case, is shown and reported by DirectoryChanged.
    void CommitField();

    QLineEdit *Field() const { return m_pField; }
    QPushButton *BrowseButton() const { return m_pBrowse; }

    static constexpr int kFieldId = 1000;
    static constexpr int kBrowseId = 145;

signals:
    // The field was committed with another directory (the bar's string, now shown).
    void DirectoryChanged(const std::string &directory);
    // The Browse button was pressed.
    void BrowseRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLabel *m_pLabel;
    QLineEdit *m_pField;
    QPushButton *m_pBrowse;
    std::string m_strDirectory;
};
