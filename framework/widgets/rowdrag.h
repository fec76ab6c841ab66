#pragma once
// Rows of a flat item view that the user drags to another place with the mouse. The view
// keeps its own class: this object watches its viewport, starts the drag, and reads the
// data back where the drop lands. The data names the row and this list, so a row dragged
// from another list or another program is not taken for one of these.

#include <QObject>
#include <QPoint>
#include <QString>

#include <memory>

class QAbstractItemView;
class QFrame;
class QMimeData;

class CRowDrag : public QObject {
    Q_OBJECT

public:
    // The format of the dragged data.
    static constexpr const char *kFormat = "application/x-korvalent-row";

    // Becomes a child of view.
    explicit CRowDrag(QAbstractItemView &view);

    // The data a drag of this row carries.
    std::unique_ptr<QMimeData> RowData(int row) const;
    // The row that data from this list carries, or -1 (other data, another list, a row
    // that no longer exists).
    int RowOf(const QMimeData &data) const;
    // The row that a drop at this point of the viewport takes the place of: the row there,
    // or the last row below the rows (-1 without rows).
    int RowAt(const QPoint &position) const;
    // Shows where a row of this list dragged to that point would land: a line above the
    // row whose place it takes when it goes up, below it when it goes down. Other data, or
    // none, or the row's own place: no line.
    void MarkDrop(const QMimeData *data, const QPoint &position);
    // The line, while it is shown (for tests and pictures).
    const QWidget *DropMarker() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QAbstractItemView &m_view;
    const QObject *m_pViewport = nullptr; // watched, compared only: never called
    QFrame *m_pMarker = nullptr; // child of the viewport
    QString m_token; // tells this list's data from any other's
    QPoint m_pressedAt;
    int m_nPressedRow = -1;
};
