/*
 * Picks and installs the translation file that fits a locale. Load frees what was installed, turns
 * the locale into a three-letter abbreviation and lets TryLoad search the directories for a file
 * with that extension; if that fails, it tries again with the language's default variety. A hit
 * also brings in Qt's own texts in the same language. Both translators belong to this object while
 * the application merely refers to them, so Free must take them out before they are deleted.
 */
#include "framework/widgets/cresourcelanguage.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QTranslator>

#include "framework/core/installeddata.h"

namespace {

// The language varieties the program knows, with their three-letter abbreviation; the
// first row of a language is its default variety.
struct Variety {
    QLocale::Language language;
    QLocale::Territory territory;
    const char *abbreviation;
};

// Both lookups scan from the top, so a new variety of a listed language belongs below that
// language's first row.
constexpr Variety kVarieties[] = {
    {QLocale::German, QLocale::Germany, "DEU"},
    {QLocale::German, QLocale::Switzerland, "DES"},
    {QLocale::German, QLocale::Austria, "DEA"},
    {QLocale::German, QLocale::Luxembourg, "DEL"},
    {QLocale::German, QLocale::Liechtenstein, "DEC"},
    {QLocale::English, QLocale::UnitedStates, "ENU"},
    {QLocale::English, QLocale::UnitedKingdom, "ENG"},
    {QLocale::English, QLocale::Australia, "ENA"},
    {QLocale::English, QLocale::Canada, "ENC"},
    {QLocale::English, QLocale::NewZealand, "ENZ"},
    {QLocale::English, QLocale::Ireland, "ENI"},
    {QLocale::French, QLocale::France, "FRA"},
    {QLocale::French, QLocale::Belgium, "FRB"},
    {QLocale::French, QLocale::Canada, "FRC"},
    {QLocale::French, QLocale::Switzerland, "FRS"},
    {QLocale::French, QLocale::Luxembourg, "FRL"},
    {QLocale::Spanish, QLocale::Spain, "ESP"},
    {QLocale::Spanish, QLocale::Mexico, "ESM"},
    {QLocale::Italian, QLocale::Italy, "ITA"},
    {QLocale::Italian, QLocale::Switzerland, "ITS"},
    {QLocale::Dutch, QLocale::Netherlands, "NLD"},
    {QLocale::Dutch, QLocale::Belgium, "NLB"},
    {QLocale::Portuguese, QLocale::Brazil, "PTB"},
    {QLocale::Portuguese, QLocale::Portugal, "PTG"},
    {QLocale::Swedish, QLocale::Sweden, "SVE"},
    {QLocale::Swedish, QLocale::Finland, "SVF"},
    {QLocale::Danish, QLocale::Denmark, "DAN"},
    {QLocale::NorwegianBokmal, QLocale::Norway, "NOR"},
    {QLocale::Finnish, QLocale::Finland, "FIN"},
    {QLocale::Polish, QLocale::Poland, "PLK"},
    {QLocale::Czech, QLocale::CzechRepublic, "CSY"},
    {QLocale::Hungarian, QLocale::Hungary, "HUN"},
    {QLocale::Russian, QLocale::Russia, "RUS"},
    {QLocale::Greek, QLocale::Greece, "ELL"},
    {QLocale::Turkish, QLocale::Turkey, "TRK"},
    {QLocale::Japanese, QLocale::Japan, "JPN"},
    {QLocale::Korean, QLocale::SouthKorea, "KOR"},
    {QLocale::Chinese, QLocale::Taiwan, "CHT"},
    {QLocale::Chinese, QLocale::China, "CHS"},
};

} // namespace

CResourceLanguage::CResourceLanguage(QStringList directories, QString programName)
    : m_directories(std::move(directories)), m_strProgram(std::move(programName))
{
}

CResourceLanguage::~CResourceLanguage()
{
    Free();
}

// Affects the next Load alone; a translation already installed stays, and so does its path.
void CResourceLanguage::SetLocation(QStringList directories, QString programName)
{
    m_directories = std::move(directories);
    m_strProgram = std::move(programName);
}

QStringList CResourceLanguage::ProgramDirectories()
{
    const QString programDirectory = QCoreApplication::applicationDirPath();
    // TryLoad takes the first usable file, so one beside the program wins over one in the
    // installed data.
    return {programDirectory,
            QFile::decodeName(InstalledDataDirectory(QFile::encodeName(programDirectory).toStdString()).c_str())};
}

// Language and territory must both match: German in Austria gives "DEA". A pair without a row
// gives an empty string, which TryLoad refuses.
QString CResourceLanguage::LanguageAbbreviation(const QLocale &locale)
{
    for (const Variety &variety : kVarieties) {
        if (variety.language == locale.language() && variety.territory == locale.territory())
            return QLatin1String(variety.abbreviation);
    }
    return {};
}

// German in Austria becomes German in Germany, the first German row. A language without a row
// comes back unchanged, so its abbreviation stays empty.
QLocale CResourceLanguage::DefaultSublanguage(const QLocale &locale)
{
    for (const Variety &variety : kVarieties) {
        if (variety.language == locale.language())
            return QLocale(variety.language, variety.territory);
    }
    return locale;
}

void CResourceLanguage::Free()
{
    // Either pointer may be null: nothing was loaded, or Qt had no texts for the language.
    for (std::unique_ptr<QTranslator> *translator : {&m_pResources, &m_pQtTexts})
        if (*translator) {
            QCoreApplication::removeTranslator(translator->get());
            translator->reset();
        }
    m_strPath.clear();
}

// Expects both translators to be free, as Load sees to. With directory /opt/app, program "edit"
// and "DEU" it looks for /opt/app/edit.DEU.
bool CResourceLanguage::TryLoad(const QString &abbreviation)
{
    if (abbreviation.isEmpty())
        return false;
    for (const QString &directory : m_directories) {
        const QString path = QStringLiteral("%1/%2.%3").arg(directory, m_strProgram, abbreviation);
        // A fresh translator for each candidate; one that failed to load is deleted when the loop
        // goes on to the next directory.
        auto resources = std::make_unique<QTranslator>();
        // A damaged or foreign file is refused by the loader and counts as missing.
        if (!QFileInfo(path).isFile() || !resources->load(path))
            continue;
        // The application keeps the raw pointer; moving the unique_ptr afterwards does not move
        // the translator itself, so that pointer stays valid.
        QCoreApplication::installTranslator(resources.get());
        m_pResources = std::move(resources);
        m_strPath = path;
        // The language the resource file is in: the one its translations name.
        auto qtTexts = std::make_unique<QTranslator>();
        // Looks for a name such as qtbase_de in Qt's translations directory. Not finding one is no
        // failure: the program's texts are installed by now, and the result is true either way.
        if (qtTexts->load(QLocale(m_pResources->language()), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
            // Qt asks the translator installed last first, so these texts are searched before the
            // program's own.
            QCoreApplication::installTranslator(qtTexts.get());
            m_pQtTexts = std::move(qtTexts);
        }
        return true;
    }
    return false;
}

bool CResourceLanguage::Load(const QLocale &locale)
{
    // Comes first, so a failed Load leaves no translation installed and an empty path rather than
    // the previous language.
    Free();
    if (TryLoad(LanguageAbbreviation(locale)))
        return true;
    // English in India has no row, so the first try ends at once; the default variety, United
    // States, then leads to "ENU".
    return TryLoad(LanguageAbbreviation(DefaultSublanguage(locale)));
}
