/*
 * Turns the typed text into a lookup in the resolution index and shows the outcome below the
 * field. Typing, Return and opening the bar look the name up and may emit Found; a changed index
 * only renews the text. The index is fetched from the source at each lookup, so the bar keeps no
 * copy that could grow stale.
 */
#include "view/cfindnamebar.h"

#include <QFile>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include "view/findnameanswer.h"

CFindNameBar::CFindNameBar(IndexSource index, QWidget *parent)
    : QWidget(parent), m_index(std::move(index)), m_pField(new QLineEdit(this)), m_pAnswer(new QLabel(this)),
      m_pClose(new QToolButton(this))
{
    setObjectName(QStringLiteral("findNameBar"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    auto *row = new QHBoxLayout;
    auto *label = new QLabel(tr("Find &name:"), this);
    label->setBuddy(m_pField);
    label->setObjectName(QStringLiteral("findNameLabel"));
    label->setAccessibleName(tr("Find name"));
    m_pField->setObjectName(QStringLiteral("findNameField"));
    m_pField->setAccessibleName(tr("Find name"));
    m_pField->setPlaceholderText(tr("Symbol or schematic file name"));
    m_pField->setClearButtonEnabled(true);
    m_pField->installEventFilter(this);
    m_pClose->setObjectName(QStringLiteral("findNameClose"));
    m_pClose->setAutoRaise(true);
    m_pClose->setIcon(QIcon::fromTheme(QStringLiteral("dialog-close")));
    m_pClose->setText(tr("Close"));
    m_pClose->setAccessibleName(tr("Close Find name"));
    m_pClose->setToolTip(tr("Close Find name (Escape)"));
    row->addWidget(label);
    row->addWidget(m_pField, 1);
    row->addWidget(m_pClose);
    layout->addLayout(row);
    m_pAnswer->setObjectName(QStringLiteral("findNameAnswer"));
    // A screen reader reads the answer as the label's name (a label offers no text of its
    // own on the accessibility bus); before there is one, the name says what it will be.
    m_pAnswer->setAccessibleDescription(tr("Where the name comes from"));
    ShowAnswer(QString());
    m_pAnswer->setTextFormat(Qt::PlainText);
    m_pAnswer->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_pAnswer->setWordWrap(true);
    layout->addWidget(m_pAnswer);
    connect(m_pField, &QLineEdit::textChanged, this, [this] { Answer(true); });
    // Return leaves the text as it is, so textChanged stays silent; this repeats Found, for
    // instance after the selection has moved elsewhere.
    connect(m_pField, &QLineEdit::returnPressed, this, [this] { Answer(true); });
    connect(m_pClose, &QToolButton::clicked, this, &CFindNameBar::Close);
    // Hidden explicitly, or showing the parent would show the bar too.
    hide();
}

void CFindNameBar::Open()
{
    show();
    m_pField->setFocus(Qt::ShortcutFocusReason);
    m_pField->selectAll();
    // Needed even with unchanged text: Refresh skips a bar that is not visible, so the old answer
    // may predate the current index.
    Answer(true);
}

void CFindNameBar::Close()
{
    // A second Close emits nothing, so Closed follows only a real hiding.
    if (isHidden())
        return;
    hide();
    emit Closed();
}

void CFindNameBar::Refresh()
{
    if (isVisible())
        Answer(false);
}

void CFindNameBar::Answer(bool reveal)
{
    const QByteArray name = QFile::encodeName(m_pField->text());
    if (name.isEmpty()) {
        ShowAnswer(QString());
        return;
    }
    // The shared pointer keeps this index alive through the lookup, even if the source moves on to
    // another.
    const std::shared_ptr<const ResolutionIndex> index = m_index ? m_index() : nullptr;
    if (!index) {
        ShowAnswer(tr("The libraries are still being read."));
        return;
    }
    const FindNameAnswer answer = AnswerFindName(*index, std::string_view(name.constData(), name.size()));
    ShowAnswer(answer.text);
    // Entry 0 is a valid library; a negative entry has text to show but no row to reveal.
    if (reveal && answer.entry >= 0)
        emit Found(answer.entry);
}

void CFindNameBar::ShowAnswer(const QString &text)
{
    m_pAnswer->setText(text);
    m_pAnswer->setAccessibleName(text.isEmpty() ? tr("Where the name comes from") : text);
}

bool CFindNameBar::eventFilter(QObject *watched, QEvent *event)
{
    const bool escape = (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride)
                        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape;
    if (watched == m_pField && escape) {
        // Escape is the field's, not a window shortcut's.
        event->accept();
        // One Escape can arrive twice: first as ShortcutOverride, where accepting it claims the
        // key from shortcuts, then as the KeyPress that closes the bar.
        if (event->type() == QEvent::KeyPress)
            Close();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
