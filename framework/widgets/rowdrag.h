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

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QAbstractItemView &m_view;
    QString m_token; // tells this list's data from any other's
    QPoint m_pressedAt;
    int m_nPressedRow = -1;
};
