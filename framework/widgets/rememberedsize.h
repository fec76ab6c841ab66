#pragma once
// A window of the program that keeps the size the user gave it, per user, in the program's
// settings store (group "Window Sizes", one key per window). On first use, with nothing
// kept, it opens wide enough that each of its path widgets shows a library path of
// kShownPathCharacters characters whole; a kept size is bounded by the screen's available
// area and by the window's own smallest size.

#include <QObject>
#include <QSize>

#include <initializer_list>
#include <vector>

class QFontMetrics;
class QWidget;

inline constexpr int kShownPathCharacters = 60;

// The width a library path of kShownPathCharacters characters takes in this font.
int ShownPathWidth(const QFontMetrics &metrics);
// The width that widget leaves for a path's text (an item view's viewport less its row
// picture and indentation; a field's contents less its margins).
int PathRoomOf(const QWidget &widget);

class CRememberedSize : public QObject {
    Q_OBJECT

public:
    // Becomes a child of window and watches it: the size is applied when it is first shown
    // and kept each time it is hidden. key: the window's key in the store ("searchOrder").
    CRememberedSize(QWidget &window, const char *key, std::initializer_list<QWidget *> pathWidgets = {});

    // The size kept for key, or an invalid size when none is (or the store has none).
    static QSize KeptSize(const char *key);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Apply();
    // The most that a path widget lacks of the room for a path (0: none lacks any).
    int LackingWidth() const;
    // Resizes the window, never below its smallest size nor beyond the screen's area.
    void Resize(QSize size);
    void Keep() const;

    QWidget &m_window;
    const char *m_key;
    std::vector<QWidget *> m_pathWidgets; // children of the window
    bool m_bApplied = false;
};
