// The program's dialogs and the wizard keep the size the user gave them across a new window
// of the same kind, open on first use wide enough for a library path of 60 characters in
// their path widgets, and never take a kept size larger than the screen's available area.

#include <QAbstractItemView>
#include <QDialog>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

#include "framework/core/settingsstore.h"
#include "framework/widgets/rememberedsize.h"
#include "libedit/caddlibdlg.h"
#include "libedit/cfpgadlg.h"
#include "libedit/csearchorderdlg.h"
#include "libedit/cselectdirdlg.h"
#include "project/cquondeldoc.h"
#include "project/libraryrules.h"
#include "tests/support/cqtscriptedprompt.h"
#include "tests/support/ctesthost.h"
#include "view/ccheckprojectdlg.h"
#include "wizard/cwizard.h"

namespace {

// A settings store of the test's own for its lifetime.
struct OwnSettings {
    OwnSettings() : previous(qgetenv("XDG_CONFIG_HOME")) { qputenv("XDG_CONFIG_HOME", dir.path().toLocal8Bit()); }
    ~OwnSettings() { qputenv("XDG_CONFIG_HOME", previous); }
    QTemporaryDir dir;
    QByteArray previous;
};

struct Services {
    CQtScriptedPrompt prompt;
    CTestHost host;
    CQuondelDoc doc{prompt, host};
    QTemporaryDir dir;
    // An FPGA library list without vendors.
    std::string EmptyLibsList()
    {
        QFile file(dir.filePath("libs.lst"));
        file.open(QIODevice::WriteOnly);
        return file.fileName().toStdString();
    }
};

using Maker = std::function<std::unique_ptr<QDialog>(Services &)>;
// Which of the dialog's children show library paths.
using PathWidgets = std::function<QList<QWidget *>(QDialog &)>;

QList<QWidget *> Named(QDialog &dialog, std::initializer_list<const char *> names)
{
    QList<QWidget *> widgets;
    for (const char *name : names)
        widgets << dialog.findChild<QWidget *>(QLatin1String(name));
    return widgets;
}

// A path of 60 characters as a user has them.
const QString kSixtyCharacters = QStringLiteral("/home/designer/projects/korvalent/libraries/connectors/hdr_2");

} // namespace

Q_DECLARE_METATYPE(Maker)
Q_DECLARE_METATYPE(PathWidgets)

class TestRememberedSizes : public QObject {
    Q_OBJECT

private slots:
    void Dialogs_data()
    {
        QTest::addColumn<Maker>("make");
        QTest::addColumn<PathWidgets>("paths");
        QTest::addColumn<QString>("key");
        QTest::newRow("Library Search Order")
            << Maker([](Services &s) { return std::make_unique<CSearchOrderDlg>(s.doc, s.prompt); })
            << PathWidgets([](QDialog &d) { return Named(d, {"searchOrderList", "pathEdit"}); }) << "searchOrder";
        QTest::newRow("Add Library")
            << Maker([](Services &s) { return std::make_unique<CAddLibDlg>(s.prompt, s.prompt); })
            << PathWidgets([](QDialog &d) { return Named(d, {"pathEdit"}); }) << "addLibrary";
        QTest::newRow("Select Directory")
            << Maker([](Services &) { return std::make_unique<CSelectDirDlg>(WorkingDirectory::Restore, std::nullopt); })
            << PathWidgets([](QDialog &d) { return Named(d, {"directoryEdit", "directoryList"}); })
            << "selectDirectory";
        QTest::newRow("FPGA Libraries")
            << Maker([](Services &s) { return std::make_unique<CFPGADlg>(s.prompt, s.EmptyLibsList()); })
            << PathWidgets([](QDialog &d) { return QList<QWidget *>{d.findChild<QAbstractItemView *>()}; })
            << "fpgaLibraries";
        QTest::newRow("Check Project")
            << Maker([](Services &) {
                   const std::vector<ProjectFinding> findings{
                       {ProjectFinding::MissingLibrary, 0, -1, UserMessage(kNoDirectoryFormat, {"/a"})}};
                   return std::make_unique<CCheckProjectDlg>(findings, std::vector<KpjEntry>{{"/a", "", LibReadonly}});
               })
            << PathWidgets([](QDialog &d) { return Named(d, {"findingList"}); }) << "checkProject";
        QTest::newRow("wizard")
            << Maker([](Services &s) {
                   return std::make_unique<CWizard>("Project Wizard", nullptr, 0, CWizard::Services{s.doc, s.prompt});
               })
            << PathWidgets([](QDialog &d) { return Named(d, {"wizardPages"}); }) << "projectWizard";
    }

    void Dialogs()
    {
        QFETCH(Maker, make);
        QFETCH(PathWidgets, paths);
        QFETCH(QString, key);
        OwnSettings settings;
        Services services;
        QSize given;
        {
            std::unique_ptr<QDialog> dialog = make(services);
            dialog->show();
            QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
            QCoreApplication::processEvents(); // a window filled as it opens is measured again
            // First use: every path widget has room for the path, a field shows it whole.
            for (QWidget *widget : paths(*dialog)) {
                QVERIFY(widget != nullptr);
                QVERIFY2(PathRoomOf(*widget) >= widget->fontMetrics().horizontalAdvance(kSixtyCharacters),
                         qPrintable(widget->objectName()));
                QVERIFY(PathRoomOf(*widget) >= ShownPathWidth(widget->fontMetrics()));
            }
            given = dialog->size() + QSize(37, 23);
            dialog->resize(given);
            dialog->hide();
        }
        QCOMPARE(CRememberedSize::KeptSize(key.toLatin1().constData()), given);
        std::unique_ptr<QDialog> again = make(services);
        again->show();
        QCOMPARE(again->size(), given);
        again->hide();
        QCOMPARE(services.prompt.Failures(), std::vector<std::string>());
    }

    void KeptSizeIsBoundedByTheScreen()
    {
        OwnSettings settings;
        QSettings(SettingsStorePath(), QSettings::IniFormat).setValue("Window Sizes/addLibrary", QSize(20000, 15000));
        Services services;
        CAddLibDlg dialog(services.prompt, services.prompt);
        dialog.show();
        const QSize screen = dialog.screen()->availableGeometry().size();
        QVERIFY(dialog.width() <= screen.width());
        QVERIFY(dialog.height() <= screen.height());
        // Still within the screen's area, yet a size of the store's, not the first-use one.
        QCOMPARE(dialog.size(), QSize(20000, 15000).boundedTo(screen));
    }

    void DamagedOrSmallKeptSizes_data()
    {
        QTest::addColumn<QVariant>("kept");
        QTest::newRow("text") << QVariant(QStringLiteral("wide"));
        QTest::newRow("empty") << QVariant(QSize(0, 200));
        QTest::newRow("negative") << QVariant(QSize(-5, -5));
        QTest::newRow("tiny") << QVariant(QSize(3, 3));
    }
    void DamagedOrSmallKeptSizes()
    {
        QFETCH(QVariant, kept);
        OwnSettings settings;
        QSettings(SettingsStorePath(), QSettings::IniFormat).setValue("Window Sizes/addLibrary", kept);
        Services services;
        CAddLibDlg dialog(services.prompt, services.prompt);
        dialog.show();
        // Never below what the dialog's own controls need.
        QVERIFY(dialog.width() >= dialog.minimumSizeHint().width());
        QVERIFY(dialog.height() >= dialog.minimumSizeHint().height());
    }
};

QTEST_MAIN(TestRememberedSizes)
#include "test_rememberedsizes.moc"
