#include "app/cintlframewnd.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QTranslator>

#include <iterator>

#include "framework/core/installeddata.h"

namespace {

// The language varieties the program knows, with their three-letter abbreviation; the
// first row of a language is its default variety.
struct Variety {
    QLocale::Language language;
    QLocale::Territory territory;
    const char *abbreviation;
};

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

CIntlFrameWnd::CIntlFrameWnd(QWidget *parent)
    : QMainWindow(parent),
      m_directories{QCoreApplication::applicationDirPath(),
                    QFile::decodeName(InstalledDataDirectory(
                        QFile::encodeName(QCoreApplication::applicationDirPath()).toStdString()).c_str())},
      m_strProgram(QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName())
{
}

CIntlFrameWnd::~CIntlFrameWnd()
{
    FreeResourceLibrary();
}

void CIntlFrameWnd::SetResourceLocation(const QString &directory, const QString &programName)
{
    SetResourceLocation(QStringList{directory}, programName);
}

void CIntlFrameWnd::SetResourceLocation(const QStringList &directories, const QString &programName)
{
    m_directories = directories;
    m_strProgram = programName;
}

QString CIntlFrameWnd::LanguageAbbreviation(const QLocale &locale)
{
    for (const Variety &variety : kVarieties) {
        if (variety.language == locale.language() && variety.territory == locale.territory())
            return QLatin1String(variety.abbreviation);
    }
    return {};
}

QLocale CIntlFrameWnd::DefaultSublanguage(const QLocale &locale)
{
    for (const Variety &variety : kVarieties) {
        if (variety.language == locale.language())
            return QLocale(variety.language, variety.territory);
    }
    return locale;
}

void CIntlFrameWnd::FreeResourceLibrary()
{
    for (std::unique_ptr<QTranslator> *translator : {&m_pResources, &m_pQtTexts})
        if (*translator) {
            QCoreApplication::removeTranslator(translator->get());
            translator->reset();
        }
    m_strResourcePath.clear();
}

bool CIntlFrameWnd::TryLoad(const QString &abbreviation)
{
    if (abbreviation.isEmpty())
        return false;
    for (const QString &directory : m_directories) {
        const QString path = QStringLiteral("%1/%2.%3").arg(directory, m_strProgram, abbreviation);
        auto resources = std::make_unique<QTranslator>();
        // A damaged or foreign file is refused by the loader and counts as missing.
        if (!QFileInfo(path).isFile() || !resources->load(path))
            continue;
        QCoreApplication::installTranslator(resources.get());
        m_pResources = std::move(resources);
        m_strResourcePath = path;
        // The language the resource file is in: the one its translations name.
        auto qtTexts = std::make_unique<QTranslator>();
        if (qtTexts->load(QLocale(m_pResources->language()), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
            QCoreApplication::installTranslator(qtTexts.get());
            m_pQtTexts = std::move(qtTexts);
        }
        return true;
    }
    return false;
}

bool CIntlFrameWnd::LoadResourceLibrary(const QLocale &locale)
{
    FreeResourceLibrary();
    if (TryLoad(LanguageAbbreviation(locale)))
        return true;
    return TryLoad(LanguageAbbreviation(DefaultSublanguage(locale)));
}

bool CIntlFrameWnd::CreateFrame()
{
    LoadResourceLibrary(QLocale());
    BuildMenu();
    return true;
}

void CIntlFrameWnd::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::LocaleChange)
        LoadResourceLibrary(QLocale());
}
