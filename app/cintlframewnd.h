#pragma once
// A main window that takes its menu and texts from a per-language resource file when one
// is installed next to the program, or in the installation's data directory
// (<prefix>/share/quondel beside <prefix>/bin): "<program>.<abbreviation>", a Qt translation file named
// with the three-letter abbreviation of the user's language (quondel.DEU for German as
// spoken in Germany). A file for the language's default variety is the fall-back
// (quondel.DEU also serves German as spoken in Austria, DEA).

#include <QLocale>
#include <QMainWindow>
#include <QString>
#include <QStringList>

#include "framework/widgets/cresourcelanguage.h"

class CIntlFrameWnd : public QMainWindow {
    Q_OBJECT

public:
    explicit CIntlFrameWnd(QWidget *parent = nullptr);
    ~CIntlFrameWnd() override;

    // Frees the present resource file, then loads the one for locale or, failing that, for
    // the default variety of its language, and installs it. False when neither exists (the
    // program's own texts are used).
    bool LoadResourceLibrary(const QLocale &locale);
    // The file now in use, or "" when the program's own texts are used.
    QString ResourceLibraryPath() const { return m_language.Path(); }

    // Where the resource files are looked for, the first directory that holds one first
    // (default: the executable's directory, then the installation's data directory), and
    // the program name they begin with (default: the executable's name).
    void SetResourceLocation(const QString &directory, const QString &programName);
    void SetResourceLocation(const QStringList &directories, const QString &programName);

    // The three-letter abbreviation of a locale's language and variety ("DEU", "ENU"), or
    // "" for a variety the program does not know.
    static QString LanguageAbbreviation(const QLocale &locale);
    // The same language with its default variety (German -> Germany, English -> United
    // States, Portuguese -> Brazil).
    static QLocale DefaultSublanguage(const QLocale &locale);

protected:
    // Loads the resources for the user's locale, then builds the menu from them.
    bool CreateFrame();
    // Builds menu 128 from the current texts.
    virtual void BuildMenu() = 0;
    // A changed locale loads its resources again; the menu stays as it is until rebuilt.
    void changeEvent(QEvent *event) override;

private:
    CResourceLanguage m_language;
};
