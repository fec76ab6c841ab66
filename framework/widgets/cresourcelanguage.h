#pragma once
// The program's texts in the user's language: a per-language resource file
// "<program>.<abbreviation>", a Qt translation file named with the three-letter
// abbreviation of the language and its variety (quondel.DEU for German as spoken in
// Germany), looked for in a list of directories, the first that holds one first. A file for
// the language's default variety is the fall-back (quondel.DEU also serves German as spoken
// in Austria, DEA). With it, Qt's own texts (standard buttons, file choosers) are loaded in
// the resource file's language, so that a box never mixes two languages. The main window
// and the suite's other programs (the archiver) share it.

#include <QLocale>
#include <QString>
#include <QStringList>

#include <memory>

class QTranslator;

class CResourceLanguage {
public:
    CResourceLanguage(QStringList directories, QString programName);
    ~CResourceLanguage();
    CResourceLanguage(const CResourceLanguage &) = delete;
    CResourceLanguage &operator=(const CResourceLanguage &) = delete;

    void SetLocation(QStringList directories, QString programName);
    // Frees the present file, then loads and installs the one for locale or its language's
    // default variety. False when neither exists (the program's own texts are used).
    bool Load(const QLocale &locale);
    void Free();
    // The file in use, or "" when the program's own texts are used.
    const QString &Path() const { return m_strPath; }

    // The directories of an installed program: the executable's, then the installation's
    // data directory (<prefix>/share/quondel beside <prefix>/bin).
    static QStringList ProgramDirectories();

    // The three-letter abbreviation of a locale's language and variety ("DEU", "ENU"), or
    // "" for a variety the program does not know.
    static QString LanguageAbbreviation(const QLocale &locale);
    // The same language with its default variety (German -> Germany, English -> United
    // States, Portuguese -> Brazil).
    static QLocale DefaultSublanguage(const QLocale &locale);

private:
    bool TryLoad(const QString &abbreviation);

    QStringList m_directories;
    QString m_strProgram;
    QString m_strPath;
    std::unique_ptr<QTranslator> m_pResources;
    std::unique_ptr<QTranslator> m_pQtTexts;
};
