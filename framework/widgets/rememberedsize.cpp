#include "framework/widgets/rememberedsize.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLayout>
#include <QLineEdit>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QSettings>
#include <QTreeView>
#include <QWidget>

#include <algorithm>

#include "framework/core/settingsstore.h"
#include "framework/widgets/ctreecomponent.h"

namespace {

constexpr const char *kGroup = "Window Sizes";
// Kept sizes beyond this are not sizes a window was given on any screen.
constexpr int kLargestKept = 32767;

QString Key(const char *key)
{
    return QLatin1String(kGroup) + QLatin1Char('/') + QLatin1String(key);
}

} // namespace

int ShownPathWidth(const QFontMetrics &metrics)
{
    // A path of that many typical characters, and never less than that many average ones.
    const QString sample = QStringLiteral("/home/designer/projects/korvalent/libraries/connectors/hdr");
    QString path = sample.left(kShownPathCharacters);
    path.append(QString(kShownPathCharacters - path.size(), QLatin1Char('x')));
    return std::max(metrics.horizontalAdvance(path), metrics.averageCharWidth() * kShownPathCharacters);
}

int PathRoomOf(const QWidget &widget)
{
    if (const auto *view = qobject_cast<const QAbstractItemView *>(&widget)) {
        // From the view's own width: its viewport follows a new size only once it is shown.
        int room = view->width() - 2 * view->frameWidth() - view->iconSize().width() -
                   2 * view->fontMetrics().averageCharWidth();
        if (view->verticalScrollBar()->isVisible())
            room -= view->verticalScrollBar()->width();
        // Rows that come later may bring the scroll bar: the path keeps its room beside it.
        else if (view->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff)
            room -= view->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, view);
        if (const auto *tree = qobject_cast<const QTreeView *>(view); tree && tree->rootIsDecorated())
            room -= tree->indentation();
        else if (const auto *rows = qobject_cast<const CTreeComponent *>(view); rows && rows->rootIsDecorated())
            room -= rows->indentation();
        return room;
    }
    if (const auto *edit = qobject_cast<const QLineEdit *>(&widget)) {
        const QMargins margins = edit->textMargins();
        // The field's own margins inside its frame, as the style draws them.
        return edit->contentsRect().width() - margins.left() - margins.right() - 2 * edit->fontMetrics().averageCharWidth();
    }
    return widget.contentsRect().width();
}

CRememberedSize::CRememberedSize(QWidget &window, const char *key, std::initializer_list<QWidget *> pathWidgets)
    : QObject(&window), m_window(window), m_key(key), m_pathWidgets(pathWidgets)
{
    m_window.installEventFilter(this);
}

QSize CRememberedSize::KeptSize(const char *key)
{
    const QString store = SettingsStorePath();
    if (store.isEmpty())
        return {};
    const QSettings settings(store, QSettings::IniFormat);
    const QSize size = settings.value(Key(key)).toSize();
    if (!size.isValid() || size.isEmpty() || size.width() > kLargestKept || size.height() > kLargestKept)
        return {};
    return size;
}

bool CRememberedSize::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == &m_window) {
        if (event->type() == QEvent::Show && !m_bApplied)
            Apply();
        else if (event->type() == QEvent::Hide && m_bApplied)
            Keep();
    }
    return false;
}

int CRememberedSize::LackingWidth() const
{
    int lacking = 0;
    for (const QWidget *widget : m_pathWidgets)
        lacking = std::max(lacking, ShownPathWidth(widget->fontMetrics()) - PathRoomOf(*widget));
    return lacking;
}

void CRememberedSize::Apply()
{
    m_bApplied = true;
    if (QLayout *layout = m_window.layout())
        layout->activate();
    QSize size = KeptSize(m_key);
    const bool firstUse = !size.isValid();
    if (firstUse) {
        // First use: as laid out, widened by what the narrowest path widget lacks.
        size = m_window.size();
        size.rwidth() += LackingWidth();
    }
    Resize(size);
    // A window that fills its widgets as it opens (their pictures, their rows) is measured
    // again once it has.
    if (firstUse)
        QTimer::singleShot(0, this, [this] {
            if (QLayout *layout = m_window.layout())
                layout->activate();
            if (const int lacking = LackingWidth(); lacking > 0)
                Resize(m_window.size() + QSize(lacking, 0));
        });
}

void CRememberedSize::Resize(QSize size)
{
    size = size.expandedTo(m_window.minimumSizeHint()).expandedTo(m_window.minimumSize());
    if (const QScreen *screen = m_window.screen() ? m_window.screen() : QGuiApplication::primaryScreen())
        size = size.boundedTo(screen->availableGeometry().size());
    if (size != m_window.size())
        m_window.resize(size);
}

void CRememberedSize::Keep() const
{
    const QString store = SettingsStorePath();
    if (store.isEmpty())
        return;
    QSettings settings(store, QSettings::IniFormat);
    settings.setValue(Key(m_key), m_window.size());
    settings.sync();
}
