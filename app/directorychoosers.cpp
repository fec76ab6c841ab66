/*
 * Points both choosers at the one given or, without one, at two owned dialogs that differ only in
 * their working directory handling.
 */
#include "app/directorychoosers.h"

#include "libedit/cselectdirchooser.h"

CDirectoryChoosers::CDirectoryChoosers(IDirectoryChooser *given) : m_pEveryday(given), m_pPrimaryDirectory(given)
{
    if (given)
        return;
    m_pOwnEveryday = std::make_unique<CSelectDirChooser>(WorkingDirectory::Restore);
    m_pOwnPrimaryDirectory = std::make_unique<CSelectDirChooser>(WorkingDirectory::KeepChosen);
    m_pEveryday = m_pOwnEveryday.get();
    m_pPrimaryDirectory = m_pOwnPrimaryDirectory.get();
}

CDirectoryChoosers::~CDirectoryChoosers() = default;

void CDirectoryChoosers::SetParent(QWidget *parent)
{
    // The cast skips choosers of other types; a given CSelectDirChooser fills both slots and gets
    // the parent twice.
    for (IDirectoryChooser *chooser : {m_pEveryday, m_pPrimaryDirectory})
        if (auto *selectDir = dynamic_cast<CSelectDirChooser *>(chooser))
            selectDir->SetParent(parent);
}
