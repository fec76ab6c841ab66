#pragma once
// The line below a library list that says what its pending operations would do to name
// resolution ("3 names would come from another library"), with a Details button that
// shows, below it, every such name with its kind and its place before and after. The
// effect is worked out off the window's thread (CNameChangePreview); with no pending change
// the line is empty and Details disabled.

#include <QWidget>

#include "libedit/clibop.h"
#include "libedit/namechangepreview.h"

class QLabel;
class QPushButton;
class QTreeWidget;

class CNameChangeLine : public QWidget {
    Q_OBJECT

public:
    explicit CNameChangeLine(QWidget *parent = nullptr);

    // Reads the project's names on a worker; the line shows nothing of a change until then
    // but that it is being worked out.
    void Start(KpjProject project);
    // The effect of these operations (recorded against the project given to Start) is
    // worked out and shown when known.
    void ShowEffectOf(const CLibOpList &operations);
    // The line shows the effect of the last operations given.
    bool IsCurrent() const { return m_preview.IsCurrent(); }

    static constexpr const char *kAccessibleName = QT_TR_NOOP("Effect of the changes");

private:
    void ShowResult();
    void FillTable();
    void SetLine(const QString &text);

    CNameChangePreview m_preview;
    QLabel *m_pLine = nullptr;
    QPushButton *m_pDetails = nullptr;
    QTreeWidget *m_pTable = nullptr; // under the line, hidden until Details
    bool m_bTableCurrent = false;    // the table holds the shown result's names
};
