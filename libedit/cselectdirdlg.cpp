#include "libedit/cselectdirdlg.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <set>

#include "framework/core/filepaths.h"
#include "framework/widgets/dialogbuttons.h"
#include "framework/widgets/rememberedsize.h"
#include "libedit/librarydirectory.h"
#include "libedit/mountedvolumes.h"
#include "framework/widgets/waitcursor.h"

namespace {

// The two roles can share one value because they belong to different widgets, the list and the
// combo box.
constexpr int kNameRole = Qt::UserRole;     // a row's directory name, as bytes
constexpr int kRootRole = Qt::UserRole;     // a root entry's path, as bytes (the combo's user data)
const QString kParentEntry = QStringLiteral("[..]");

QString Decode(const std::string &path) { return QFile::decodeName(QByteArray::fromStdString(path)); }
std::string Encode(const QString &path) { return QFile::encodeName(path).toStdString(); }

std::string CurrentDirectory() { return Encode(QDir::currentPath()); }

bool IsFile(const std::string &path) { return QFileInfo(Decode(path)).isFile(); }

// True when path lies in root (root itself included).
bool IsUnder(const std::string &path, const std::string &root)
{
    // "/" needs its own case because it already ends in the slash that the test below looks for
    // after the root's text.
    if (root == "/")
        return !path.empty() && path.front() == '/';
    // The slash test keeps "/mnt/data2" out of "/mnt/data": the first 9 characters agree, but the
    // character at index 9 is '2'.
    return path == root || (path.size() > root.size() && path.compare(0, root.size(), root) == 0 && path[root.size()] == '/');
}

} // namespace

CSelectDirDlg::CSelectDirDlg(WorkingDirectory afterwards, std::optional<std::string> startDir, QWidget *parent)
    : QDialog(parent), m_afterwards(afterwards), m_strStartDir(std::move(startDir))
{
    setObjectName(QStringLiteral("selectDirectoryDialog"));
    setWindowTitle(tr("Select Directory"));

    m_directoryEdit = new QLineEdit(this);
    m_directoryEdit->setObjectName(QStringLiteral("directoryEdit"));
    m_directoryEdit->setAccessibleName(tr("Directory"));
    auto *directoryLabel = new QLabel(tr("&Directory:"), this);
    directoryLabel->setObjectName(QStringLiteral("directoryLabel"));
    directoryLabel->setBuddy(m_directoryEdit);

    m_directoryList = new QListWidget(this);
    m_directoryList->setObjectName(QStringLiteral("directoryList"));
    m_directoryList->setAccessibleName(tr("Subdirectories"));
    m_directoryList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_directoryList->installEventFilter(this);
    auto *listLabel = new QLabel(tr("&Subdirectories:"), this);
    listLabel->setObjectName(QStringLiteral("subdirectoriesLabel"));
    listLabel->setBuddy(m_directoryList);

    m_rootList = new QComboBox(this);
    m_rootList->setObjectName(QStringLiteral("rootList"));
    m_rootList->setAccessibleName(tr("Volumes"));
    m_rootList->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    auto *rootLabel = new QLabel(tr("&Volumes:"), this);
    rootLabel->setObjectName(QStringLiteral("volumesLabel"));
    rootLabel->setBuddy(m_rootList);

    m_foundLabel = new QLabel(tr("Found:"), this);
    m_foundLabel->setObjectName(QStringLiteral("foundLabel"));
    m_foundLabel->setAccessibleName(tr("Found:"));
    m_foundLabel->hide();
    m_foundText = new QLabel(this);
    m_foundText->setObjectName(QStringLiteral("foundText"));
    m_foundText->setAccessibleName(tr("Found"));
    m_foundText->setTextFormat(Qt::PlainText); // names and aliases from disk are never markup
    m_foundText->setTextInteractionFlags(Qt::TextSelectableByMouse);

    QDialogButtonBox *buttons = MakeDialogButtons(*this).box;

    auto *form = new QFormLayout;
    form->addRow(directoryLabel, m_directoryEdit);
    form->addRow(listLabel, m_directoryList);
    form->addRow(rootLabel, m_rootList);
    form->addRow(m_foundLabel, m_foundText);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    new CRememberedSize(*this, "selectDirectory", {m_directoryEdit, m_directoryList});

    // Start where asked; a start directory that does not exist leaves the working directory.
    m_strWorkingDir = CurrentDirectory();
    if (m_strStartDir && !m_strStartDir->empty())
        QDir::setCurrent(Decode(*m_strStartDir));
    m_strDirectory = CurrentDirectory();
    m_strCurrentPath = m_strDirectory;

    ScanDirectory(m_strDirectory);
    ShowAlias(m_strDirectory);
    FillRootList();
    FillDirectoryList();

    connect(m_directoryList, &QListWidget::itemDoubleClicked, this, &CSelectDirDlg::WalkInto);
    connect(m_rootList, &QComboBox::activated, this, &CSelectDirDlg::OnRootChosen);
    m_directoryEdit->setFocus();
}

// Covers a dialog destroyed without done having run; after done this does nothing.
CSelectDirDlg::~CSelectDirDlg() { RestoreWorkingDirectory(); }

void CSelectDirDlg::done(int result)
{
    // A path typed by hand counts at OK even if the list was never walked to it.
    if (result == QDialog::Accepted)
        m_strDirectory = Encode(m_directoryEdit->text());
    // Comes before QDialog::done, which emits the finished signals, so their receivers already see
    // the restored working directory.
    RestoreWorkingDirectory();
    QDialog::done(result);
}

void CSelectDirDlg::RestoreWorkingDirectory()
{
    if (m_bRestored)
        return;
    m_bRestored = true;
    if (m_afterwards == WorkingDirectory::Restore)
        QDir::setCurrent(Decode(m_strWorkingDir));
}

// Enter on a row walks into it, as a double-click does, instead of pressing OK.
bool CSelectDirDlg::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_directoryList && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Without a current row the key goes on to the normal handling.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && m_directoryList->currentItem()) {
            WalkInto(m_directoryList->currentItem());
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// The roots: the home directory first, then "/" and the mount points of the mounted
// volumes (directories only: a file can be bind-mounted too). A network volume shows its
// mount point, four blanks and its remote name.
void CSelectDirDlg::FillRootList()
{
    struct Root {
        std::string path;
        QString text;
    };
    std::vector<Root> roots;
    std::set<std::string> seen;
    const std::string home = Encode(QDir::homePath());
    // The first entry for a path wins. A home directory that is also a mount point keeps its place
    // at the top and its plain text, and "/" among the mounts is not listed twice.
    auto add = [&](const std::string &path, const QString &text) {
        if (seen.insert(path).second)
            roots.push_back({path, text});
    };
    if (!home.empty() && IsDirectory(home))
        add(home, Decode(home));
    add("/", QStringLiteral("/"));
    std::vector<MountedVolume> volumes = ReadMountedVolumes();
    std::vector<std::pair<std::string, std::string>> mounts; // path, network name
    for (const MountedVolume &volume : volumes) {
        // A later mount on the same point hides the earlier one.
        auto it = std::find_if(mounts.begin(), mounts.end(), [&](const auto &m) { return m.first == volume.mountPoint; });
        if (it != mounts.end())
            it->second = volume.networkName;
        else
            mounts.emplace_back(volume.mountPoint, volume.networkName);
    }
    std::sort(mounts.begin(), mounts.end());
    for (const auto &[path, network] : mounts) {
        if (!IsDirectory(path))
            continue;
        add(path, network.empty() ? Decode(path) : Decode(path) + QStringLiteral("    ") + Decode(network));
    }

    // The root holding the working directory (the deepest one) is the chosen entry.
    int chosen = -1;
    std::size_t depth = 0;
    for (std::size_t i = 0; i < roots.size(); ++i) {
        m_rootList->addItem(roots[i].text, QByteArray::fromStdString(roots[i].path));
        // The longest matching path wins: for "/mnt/data/libs", the roots "/", "/mnt" and
        // "/mnt/data" all match, and their lengths 1, 4 and 9 make the last one the choice.
        if (IsUnder(m_strDirectory, roots[i].path) && (chosen < 0 || roots[i].path.size() > depth)) {
            chosen = static_cast<int>(i);
            depth = roots[i].path.size();
        }
    }
    if (chosen >= 0)
        m_rootList->setCurrentIndex(chosen);
}

// Lists the subdirectories of the current path, "[..]" first where there is a parent, and
// makes that directory the working directory.
void CSelectDirDlg::FillDirectoryList()
{
    {
        const CWaitCursor wait;
        FillDirectoryRows();
    }
    ShowFields();
}

void CSelectDirDlg::FillDirectoryRows()
{
    m_directoryList->clear();
    const QString directory = Decode(m_strCurrentPath);
    QDir::setCurrent(directory);
    if (m_strCurrentPath != "/")
        m_directoryList->addItem(kParentEntry);
    QStringList names = QDir(directory).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::NoSort);
    std::sort(names.begin(), names.end(), [](const QString &a, const QString &b) {
        const int folded = a.compare(b, Qt::CaseInsensitive);
        return folded != 0 ? folded < 0 : a < b;
    });
    for (const QString &name : names) {
        auto *item = new QListWidgetItem(QLatin1Char('[') + name + QLatin1Char(']'), m_directoryList);
        item->setData(kNameRole, QFile::encodeName(name));
    }
}

void CSelectDirDlg::WalkInto(QListWidgetItem *item)
{
    m_strDirectory = Encode(m_directoryEdit->text());
    if (item) {
        const QByteArray name = item->data(kNameRole).toByteArray();
        if (name.isEmpty()) { // "[..]"
            const std::size_t slash = m_strCurrentPath.rfind('/');
            m_strCurrentPath = slash == std::string::npos || slash == 0 ? "/" : m_strCurrentPath.substr(0, slash);
        } else {
            m_strCurrentPath = JoinPath(m_strCurrentPath, name.toStdString());
        }
        m_strDirectory = m_strCurrentPath;
        FillDirectoryList();
    }
    ClearFound();
    ScanDirectory(m_strDirectory);
    ShowAlias(m_strDirectory);
    ShowFields();
}

// Another root: list it; what it holds is not looked up until the user walks.
void CSelectDirDlg::OnRootChosen(int index)
{
    const std::string root = m_rootList->itemData(index, kRootRole).toByteArray().toStdString();
    if (root.empty())
        return;
    m_strCurrentPath = root;
    m_strDirectory = root;
    // ClearFound empties the strings but does not redraw the text; FillDirectoryList ends in
    // ShowFields, which does, so it has to come second.
    ClearFound();
    FillDirectoryList();
}

void CSelectDirDlg::ScanDirectory(const std::string &directory)
{
    if (IsFile(JoinPath(directory, "sym.lib")))
        AddFound("Symbols[M]");
    if (IsFile(JoinPath(directory, "sch.lib")))
        AddFound("Schematics[M]");
    if (IsDirectory(JoinPath(directory, "sch")))
        AddFound("Schematics");
    if (IsDirectory(JoinPath(directory, "sym")))
        AddFound("Symbols");
}

void CSelectDirDlg::ShowAlias(const std::string &directory)
{
    m_strAlias = GetDefaultAlias(directory);
    // Without a default alias nothing is added, so the label stays hidden if the scan found
    // nothing either.
    if (!m_strAlias.empty())
        AddFound("(" + m_strAlias + ")[Alias]");
}

void CSelectDirDlg::AddFound(const std::string &text)
{
    m_foundLabel->show();
    m_strFound = m_strFound.empty() ? text : m_strFound + "," + text;
    ShowFields();
}

void CSelectDirDlg::ClearFound()
{
    m_strFound.clear();
    m_strAlias.clear();
    m_foundLabel->hide();
}

void CSelectDirDlg::ShowFields()
{
    m_directoryEdit->setText(Decode(m_strDirectory));
    const QString found = QString::fromUtf8(m_strFound.c_str(), static_cast<qsizetype>(m_strFound.size()));
    m_foundText->setText(found);
    // The line's name is its role; what it found is its description, read with the name.
    m_foundText->setAccessibleDescription(found);
}
