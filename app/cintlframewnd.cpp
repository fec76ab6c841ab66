/*
 * Ties the language resource loader to the window's life: the texts are loaded before the menu is
 * built and again when the locale changes. The lookups themselves are passed on to
 * CResourceLanguage.
 */
#include "app/cintlframewnd.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFileInfo>

// The default program name is the executable's file name up to its last dot: "quondel.bin" gives
// "quondel".
CIntlFrameWnd::CIntlFrameWnd(QWidget *parent)
    : QMainWindow(parent),
      m_language(CResourceLanguage::ProgramDirectories(),
                 QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName())
{
}

CIntlFrameWnd::~CIntlFrameWnd() = default;

void CIntlFrameWnd::SetResourceLocation(const QString &directory, const QString &programName)
{
    SetResourceLocation(QStringList{directory}, programName);
}

void CIntlFrameWnd::SetResourceLocation(const QStringList &directories, const QString &programName)
{
    m_language.SetLocation(directories, programName);
}

QString CIntlFrameWnd::LanguageAbbreviation(const QLocale &locale)
{
    return CResourceLanguage::LanguageAbbreviation(locale);
}

QLocale CIntlFrameWnd::DefaultSublanguage(const QLocale &locale)
{
    return CResourceLanguage::DefaultSublanguage(locale);
}

bool CIntlFrameWnd::LoadResourceLibrary(const QLocale &locale)
{
    return m_language.Load(locale);
}

bool CIntlFrameWnd::CreateFrame()
{
    // Must come before BuildMenu(), which translates as it builds. The result is ignored, since a
    // missing file just leaves the built-in texts.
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
