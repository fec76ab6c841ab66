#pragma once
// The program's two directory choosers: the one every Browse uses, which puts the working
// directory back, and the primary directory's, which keeps the directory it chose as the
// working directory. A chooser given from outside (tests, tools) serves as both.

#include <memory>

class CSelectDirChooser;
class IDirectoryChooser;
class QWidget;

class CDirectoryChoosers {
public:
    // given: none makes the program's own two.
    explicit CDirectoryChoosers(IDirectoryChooser *given);
    ~CDirectoryChoosers();
    CDirectoryChoosers(const CDirectoryChoosers &) = delete;
    CDirectoryChoosers &operator=(const CDirectoryChoosers &) = delete;

    IDirectoryChooser &Everyday() const { return *m_pEveryday; }
    IDirectoryChooser &PrimaryDirectory() const { return *m_pPrimaryDirectory; }
    // The window the Select Directory dialogs open over.
    void SetParent(QWidget *parent);

private:
    std::unique_ptr<CSelectDirChooser> m_pOwnEveryday;
    std::unique_ptr<CSelectDirChooser> m_pOwnPrimaryDirectory;
    IDirectoryChooser *m_pEveryday;
    IDirectoryChooser *m_pPrimaryDirectory;
};
