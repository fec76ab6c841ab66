#include "wizard/cwiztutselect.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

#include "framework/core/iuserprompt.h"
#include "framework/core/textformat.h"
#include "framework/widgets/programpictures.h"
#include "project/cquondeldoc.h"
#include "tutorial/tutorialcatalogue.h"
#include "wizard/wizardcontrols.h"
#include "framework/widgets/waitcursor.h"

namespace {

constexpr MessageId kUnreadable{"Wizard",
                                 QT_TRANSLATE_NOOP("Wizard", "The tutorial catalogue %s cannot be read: %s.")};

} // namespace

CWizTutSelect::CWizTutSelect(IWizardSheet &wizard)
    : CWizPage(wizard, IWizardSheet::kTutSelectPage, QT_TRANSLATE_NOOP("CWizPage", "Choosing a tutorial project"))
{
    setObjectName(QStringLiteral("tutorialPage"));
    QLabel *intro = MakeWizardText(this,
                                   tr("Before starting a tutorial, you need to set up a project.  This wizard will "
                                      "help you do that, and will then start the tutorial."),
                                   "tutorialIntro");
    QLabel *hint = MakeWizardText(this, tr("Choose a tutorial from the list to the right."), "tutorialHint");

    m_pList = new QTreeWidget(this);
    m_pList->setObjectName(QStringLiteral("tutorialList"));
    m_pList->setAccessibleName(tr("Tutorial Projects"));
    m_pList->setColumnCount(3);
    m_pList->setHeaderLabels({tr("Name"), tr("Location"), tr("Kind")});
    m_pList->header()->setSectionsClickable(false);
    m_pList->header()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_pList->setRootIsDecorated(false);
    m_pList->setItemsExpandable(false);
    m_pList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_pList->setSortingEnabled(false);
    m_pList->setIconSize(QSize(16, 16));
    m_pList->setTextElideMode(Qt::ElideMiddle); // a path keeps its end in sight
    // Name and location as before, and the kind beside them.
    m_pList->setMinimumWidth(fontMetrics().averageCharWidth() * 44 + KindColumnWidth());
    m_pList->viewport()->installEventFilter(this);
    m_pList->installEventFilter(this);
    auto *label = new QLabel(tr("&Tutorial Projects:"), this);
    label->setObjectName(QStringLiteral("tutorialListLabel"));
    label->setBuddy(m_pList);
    QPushButton *clear = MakeWizardButton(this, tr("&Clear"), "clearTutorialButton", tr("Clear"));

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(clear);
    auto *list = new QVBoxLayout;
    list->addWidget(label);
    list->addWidget(m_pList, 1);
    list->addLayout(buttons);
    LayOutTextBeside(this, intro, hint, list, 2);
    setFocusProxy(m_pList);

    connect(clear, &QPushButton::clicked, this, &CWizTutSelect::OnClear);
    // The keyboard and the accessibility bus choose a row without a click: a row that
    // becomes selected counts as clicked.
    connect(m_pList, &QTreeWidget::itemSelectionChanged, this, [this] {
        const QList<QTreeWidgetItem *> selected = m_pList->selectedItems();
        if (!selected.isEmpty())
            OnClick(m_pList->indexOfTopLevelItem(selected.front()));
    });
}

bool CWizTutSelect::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_pList && event->type() == QEvent::Resize) {
        // The kind keeps the room its words take; name and location share the rest.
        const int kind = KindColumnWidth();
        const TutorialColumns widths = TutorialColumnWidths(m_pList->width() - kind);
        m_pList->setColumnWidth(0, widths.name);
        m_pList->setColumnWidth(1, widths.location);
        m_pList->setColumnWidth(2, kind);
    }
    // After the list has handled the click: the row under the mouse, or none.
    if (watched == m_pList->viewport() && event->type() == QEvent::MouseButtonRelease) {
        const QPoint at = static_cast<QMouseEvent *>(event)->position().toPoint();
        const bool handled = CWizPage::eventFilter(watched, event);
        QTreeWidgetItem *item = m_pList->itemAt(at);
        OnClick(item ? m_pList->indexOfTopLevelItem(item) : -1);
        return handled;
    }
    return CWizPage::eventFilter(watched, event);
}

QString CWizTutSelect::KindText(bool installed)
{
    return installed ? tr("Installed") : tr("Working copy");
}

int CWizTutSelect::KindColumnWidth() const
{
    const QFontMetrics metrics = m_pList->fontMetrics();
    int widest = metrics.horizontalAdvance(m_pList->headerItem()->text(2));
    for (bool installed : {true, false})
        widest = std::max(widest, metrics.horizontalAdvance(KindText(installed)));
    // The cell's margins on both sides, as for the other columns.
    return widest + 2 * metrics.averageCharWidth() + 8;
}

void CWizTutSelect::OnSetActive()
{
    CWizPage::OnSetActive();
    ReloadTutorials();
    // Set last, so that these buttons replace whatever the two calls before have set.
    Offer(CTutorialChoice::Initial());
}

void CWizTutSelect::ReloadTutorials()
{
    // The tutorials go: nothing may point at them any more.
    GetWizard().m_pTutorial = nullptr;
    m_pList->clear();
    std::optional<Reason> unread;
    const TutorialSource source = FindTutorialSource(&m_fpga);
    bool read = false;
    {
        const CWaitCursor wait;
        read = m_choice.Reload(GetWizard().m_strTutorialName, source, unread);
    }
    for (const TutorialRow &row : m_choice.Rows()) {
        auto *item = new QTreeWidgetItem(m_pList, {ControlText(row.title), ControlText(row.location),
                                                   KindText(row.picture == kInstalledPicture)});
        item->setIcon(0, TutorialStripPicture(row.picture));
        // The whole texts where a column is too narrow for them.
        item->setToolTip(0, ControlText(row.title));
        item->setToolTip(1, ControlText(row.location));
    }
    if (!read)
        GetWizard().Document().UserPrompt().Show(UserMessage(kUnreadable, {source.catalogue}, ReasonMessage(*unread)),
                                                    PromptIcon::Exclamation);
}

void CWizTutSelect::OnClick(int row)
{
    Offer(m_choice.Click(row));
}

void CWizTutSelect::OnClear()
{
    // When Clear returns false, the selection and the buttons stay as they are.
    if (!m_choice.Clear())
        return;
    m_pList->clearSelection();
    Offer(CTutorialChoice::Initial());
}

void CWizTutSelect::Offer(const TutorialButtons &buttons)
{
    // The flags are combined into one mask: with only back and next true, the result is Back |
    // Next.
    SetButtons((buttons.back ? Back : 0) | (buttons.next ? Next : 0) | (buttons.finish ? Finish : 0));
}

void CWizTutSelect::SaveData()
{
    GetWizard().m_pTutorial = m_choice.Selected();
}

int CWizTutSelect::OnWizardBack()
{
    const int previous = CWizPage::OnWizardBack();
    // Comes after the base call, so a pointer stored during that call does not survive it.
    GetWizard().m_pTutorial = nullptr;
    return previous;
}

int CWizTutSelect::OnWizardNext()
{
    // Only an installed tutorial is copied first.
    if (m_choice.Selected() == nullptr || !m_choice.Selected()->IsInstalled())
        return -1;
    CWizPage::OnWizardNext();
    return IWizardSheet::kTutCopyPage;
}
