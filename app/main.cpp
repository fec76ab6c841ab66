// quondel: the Korvalent Project Manager.

#include <QApplication>
#include <QFile>

#include <string>
#include <vector>

#include "app/cquondelapp.h"
#include "app/librarymessages.h"
#include "libedit/programpictures.h"

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QApplication::setWindowIcon(ThemedPicture("quondel", "quondel"));
    InstallLibraryMessageBoxes();

    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i)
        args.emplace_back(argv[i]);

    CQuondelApp quondel;
    // This program is the one a client of Korvalent.Document and the desktop start.
    quondel.SetProgramToRegister(QFile::encodeName(QCoreApplication::applicationFilePath()).toStdString());
    if (!quondel.InitInstance(CCommandLine::FromArguments(args)))
        return quondel.ExitCode();
    const int status = QApplication::exec();
    const int exitStatus = quondel.ExitInstance();
    return status != 0 ? status : exitStatus;
}
