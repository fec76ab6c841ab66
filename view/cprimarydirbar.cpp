/*
 * Shows a directory in an editable field with a Browse button, and reports a change once the user
 * commits it. Return and loss of focus both lead to CommitField, which compares the field with
 * m_strDirectory, the last directory shown or committed, and emits DirectoryChanged only on a
 * difference. ShowDirectory is the way in from outside, and Browse is merely passed on as a
 * signal.
 */
#include "view/cprimarydirbar.h"

#include <QEvent>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

CPrimaryDirBar::CPrimaryDirBar(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("primaryDirectoryBar"));
    setAccessibleName(tr("Primary Directory Bar"));
    // Alt+D reaches the field through its label, Alt+B the button.
    m_pLabel = new QLabel(tr("Primary &Directory:"), this);
    m_pLabel->setObjectName(QStringLiteral("primaryDirectoryLabel"));
    // Drops the mnemonic and the colon for screen readers: "Primary &Directory:" becomes "Primary
    // Directory".
    const QString name = m_pLabel->text().remove(QLatin1Char('&')).remove(QLatin1Char(':'));
    m_pLabel->setAccessibleName(name);
    m_pField = new QLineEdit(this);
    m_pField->setObjectName(QStringLiteral("primaryDirectoryField"));
    m_pField->setAccessibleName(name);
    m_pField->setStatusTip(tr("The directory where the project's own schematics and symbols are written"));
    m_pField->setToolTip(m_pField->statusTip());
    m_pLabel->setBuddy(m_pField);
    m_pBrowse = new QPushButton(tr("&Browse..."), this);
    m_pBrowse->setObjectName(QStringLiteral("browseButton"));
    m_pBrowse->setAccessibleName(m_pBrowse->text().remove(QLatin1Char('&')));
    m_pBrowse->setStatusTip(tr("Choose the primary directory"));
    m_pBrowse->setToolTip(m_pBrowse->statusTip());

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 4, 6, 4);
    layout->addWidget(m_pLabel);
    layout->addWidget(m_pField, 1);
    layout->addWidget(m_pBrowse);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);

    m_pField->installEventFilter(this);
    // Return in the field commits it, as leaving the field does.
    connect(m_pField, &QLineEdit::returnPressed, this, &CPrimaryDirBar::CommitField);
    connect(m_pBrowse, &QPushButton::clicked, this, &CPrimaryDirBar::BrowseRequested);
}

// Sets string and field together, so the next commit finds no difference. No DirectoryChanged is
// emitted; a caller that picked a new directory must pass it on itself.
void CPrimaryDirBar::ShowDirectory(const std::string &directory)
{
    m_strDirectory = directory;
    m_pField->setText(QFile::decodeName(directory.c_str()));
}

void CPrimaryDirBar::EnableControls(bool enable)
{
    m_pField->setEnabled(enable);
    m_pBrowse->setEnabled(enable);
}

void CPrimaryDirBar::CommitField()
{
    const QString remembered = QFile::decodeName(m_strDirectory.c_str());
    const QString typed = m_pField->text().trimmed();
    // Stored before the signal goes out, so a focus loss while a slot runs, or after Return, does
    // not report the same directory twice. With "/a" held and " /b " typed, Return shows "/b" and
    // emits once; leaving the field then emits nothing.
    m_strDirectory = QFile::encodeName(typed).toStdString();
    // Exact comparison: a name differing only in letter case is another directory here.
    if (typed == remembered)
        return;
    m_pField->setText(typed);
    emit DirectoryChanged(m_strDirectory);
}

bool CPrimaryDirBar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_pField && event->type() == QEvent::FocusOut)
        CommitField();
    // The event is passed on, so the field still does its own focus-out handling.
    return QWidget::eventFilter(watched, event);
}
