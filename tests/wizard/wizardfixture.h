#pragma once
// The project wizard under test: one wizard over a document whose host has a main window,
// with the scripted ask-the-user service, driven through its own buttons and controls.

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <kvlib/kvtdir.h>

#include "libedit/caddlibdlg.h"
#include "libedit/cwizlibtree.h"
#include "project/cquondeldoc.h"
#include "suite/ctarnwickoffice.h"
#include "tests/support/cqtscriptedprompt.h"
#include "tests/support/cquiethelp.h"
#include "tests/support/ctesthost.h"
#include "wizard/cnewprojectinfodlg.h"
#include "wizard/cwizard.h"
#include "wizard/cwizpage.h"

using Strings = std::vector<std::string>;

inline std::string Joined(const Strings &lines)
{
    std::string all;
    for (const std::string &line : lines)
        all += line + "\n";
    return all;
}

// Runs once the next modal dialog is up (a nested exec runs the event loop).
inline void WhenModal(std::function<void(QWidget *)> act)
{
    QTimer::singleShot(0, [act = std::move(act)] {
        if (QWidget *modal = QApplication::activeModalWidget())
            act(modal);
    });
}

// One wizard over a document whose host has a main window, so Finish makes the project
// active: the suite's plotvane.ini template and the office record live in the scratch
// directory. prepare runs before the wizard is made (a catalogue to list, a caption, a
// tutorial name).
struct WizardFixture {
    explicit WizardFixture(std::initializer_list<const char *> libraries = {}, int start = 0,
                           const std::function<void(WizardFixture &)> &prepare = {})
    {
        suite = dir.filePath("suite").toStdString();
        QDir().mkpath(QString::fromStdString(suite));
        Write(suite + "/plotvane.ini", "dir [p] /x\n");
        Write(suite + "/libs.lst", "");
        qputenv("TDIR", QByteArray::fromStdString(suite));
        kvTdirReset();
        host.m_bMainWindow = true;
        host.m_pOffice = &office;
        for (const char *path : libraries)
            doc.AddLib(path, "", LibReadonly, -1);
        doc.SetModifiedFlag(false);
        if (prepare)
            prepare(*this);
        wizard = std::make_unique<CWizard>(caption, nullptr, start, CWizard::Services{doc, prompt, &help, [this] {
                                               ++replaceAsked;
                                               return replaceAllowed;
                                           }});
        wizard->m_strTutorialName = tutorialName;
        wizard->show();
    }
    ~WizardFixture()
    {
        wizard.reset();
        QDir::setCurrent(QString::fromStdString(cwd));
        qputenv("TDIR", "");
        kvTdirReset();
    }
    static void Write(const std::string &path, const std::string &bytes)
    {
        QFile file(QString::fromStdString(path));
        if (file.open(QIODevice::WriteOnly))
            file.write(bytes.data(), static_cast<qint64>(bytes.size()));
    }
    std::string Path(const char *name) const { return dir.filePath(name).toStdString(); }
    template <typename T> T *Child(const char *name) { return wizard->findChild<T *>(QLatin1String(name)); }
    QPushButton *Button(const char *name) { return Child<QPushButton>(name); }
    void Click(const char *name) { Button(name)->click(); }
    int PageId() const { return wizard->GetActivePage() ? wizard->GetActivePage()->m_nPageId : -1; }
    // Which of Back, Next and Finish are offered: visible and enabled.
    std::string Buttons()
    {
        std::string offered;
        for (const char *name : {"backButton", "nextButton", "finishButton"})
            if (Button(name)->isVisible() && Button(name)->isEnabled())
                offered += offered.empty() ? name : std::string(" ") + name;
        return offered;
    }
    void FillNames(const std::string &name, const std::string &location, const std::string &primary)
    {
        Child<QLineEdit>("projectNameEdit")->setText(QString::fromStdString(name));
        Child<QLineEdit>("locationEdit")->setText(QString::fromStdString(location));
        Child<QLineEdit>("primaryDirectoryEdit")->setText(QString::fromStdString(primary));
    }
    // From the setup page to the libraries page with these names and no FPGA library.
    void ToLibraries(const std::string &name, const std::string &location, const std::string &primary)
    {
        Click("nextButton");
        FillNames(name, location, primary);
        Click("nextButton");
        Click("nextButton");
    }
    // Adds a library through the Add Library dialog.
    void Add(const std::string &path, const std::string &alias, int type)
    {
        WhenModal([=](QWidget *modal) {
            auto *dialog = qobject_cast<CAddLibDlg *>(modal);
            if (dialog == nullptr)
                return;
            dialog->findChild<QLineEdit *>("pathEdit")->setText(QString::fromStdString(path));
            dialog->findChild<QLineEdit *>("aliasEdit")->setText(QString::fromStdString(alias));
            dialog->findChild<QComboBox *>("typeList")->setCurrentIndex(type);
            dialog->findChild<QPushButton *>("okButton")->click();
        });
        Click("addButton");
    }
    // Finish, answering the summary with OK or Cancel; its lines go to *lines.
    void Finish(bool ok, Strings *lines = nullptr)
    {
        WhenModal([=](QWidget *modal) {
            auto *summary = qobject_cast<CNewProjectInfoDlg *>(modal);
            if (summary == nullptr)
                return;
            if (lines != nullptr) {
                auto *list = summary->findChild<QListWidget *>("summaryList");
                for (int i = 0; i < list->count(); ++i)
                    lines->push_back(list->item(i)->text().toStdString());
            }
            summary->findChild<QPushButton *>(ok ? "okButton" : "cancelButton")->click();
        });
        Click("finishButton");
    }
    Strings DocLibraries() const
    {
        Strings paths;
        for (int i = 0; i < doc.GetNumLibraries(); ++i)
            paths.push_back(doc.GetLibraryPath(i));
        return paths;
    }
    Strings TreeRows()
    {
        Strings rows;
        auto *tree = Child<CWizLibTree>("libraryTree");
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            rows.push_back(tree->topLevelItem(i)->text(0).toStdString());
        return rows;
    }

    std::string cwd = QDir::currentPath().toStdString();
    QTemporaryDir dir;
    std::string suite;
    CQtScriptedPrompt prompt;
    CTarnwickOffice office;
    CTestHost host;
    CQuondelDoc doc{prompt, host};
    CQuietHelp help;
    std::string caption = "Project Manager Wizard";
    std::string tutorialName;
    // The gate's answer at Finish before the document is replaced, and how often it was asked.
    bool replaceAllowed = true;
    int replaceAsked = 0;
    std::unique_ptr<CWizard> wizard;
};

