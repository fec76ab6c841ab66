#pragma once
// The small bar below the project tree that answers where a name resolves: a field
// ("Find name") and the answer below it. Ctrl+F in the window opens it; Escape closes it
// and gives the focus back to the tree. The answer follows the text as it is typed and the
// index as it is kept current; the library used is revealed in the tree (Found).

#include <QWidget>

#include <functional>
#include <memory>

#include "project/resolutionindex.h"

class QLabel;
class QLineEdit;
class QToolButton;

class CFindNameBar : public QWidget {
    Q_OBJECT

public:
    using IndexSource = std::function<std::shared_ptr<const ResolutionIndex>()>;
    explicit CFindNameBar(IndexSource index, QWidget *parent = nullptr);

    // Shows the bar with the field focused and its text selected.
    void Open();
    // Hides it; Closed follows.
    void Close();
    // The index changed: the answer is given again, without taking the tree's selection
    // (the user may have moved it since).
    void Refresh();

    QLineEdit *Field() const { return m_pField; }
    QLabel *Answer() const { return m_pAnswer; }

signals:
    // The library at this list index is the one used for the name.
    void Found(int entry);
    void Closed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // reveal: the library used is selected in the tree (as the name is typed, entered, or
    // the bar opened), not when only the index changed.
    void Answer(bool reveal);
    void ShowAnswer(const QString &text);

    IndexSource m_index;
    QLineEdit *m_pField;
    QLabel *m_pAnswer;
    QToolButton *m_pClose;
};
