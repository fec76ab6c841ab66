// The sample suite directory shipped in data/suite: with TDIR on it, as tools/run.sh sets it,
// the first save of a new project makes it active, its plotvane.ini built from the sample
// template; its old projects are read by the import and the migration without a message,
// and migrate in the working copy tools/sample-suite.sh makes of the suite.

#include <cstdlib>

#include <gtest/gtest.h>

#include "project/cquondeldoc.h"
#include "project/projectmigration.h"
#include "project/resolutionindex.h"
#include "project/searchorderimport.h"
#include "suite/ctarnwickoffice.h"
#include "tests/project/projecttest.h"
#include "tests/support/cscriptedprompt.h"

namespace {

const std::string kSuite = std::string(QUONDEL_SOURCE_DIR) + "/data/suite";

std::vector<std::string> Described(const std::vector<ImportedLibrary> &libraries)
{
    std::vector<std::string> lines;
    for (const ImportedLibrary &library : libraries)
        lines.push_back(std::string(CPlotvaneLibrary::TypeLetter(library.type)) + " " + library.path + " (" + library.alias + ")");
    return lines;
}

TEST(SampleSuite, TheFirstSaveOfANewProjectWritesItsSearchOrderFromTheTemplate)
{
    Sandbox box;
    box.SetTdir(kSuite);
    const std::string primary = box / "designs";
    fs::create_directories(primary);
    CScriptedPrompt prompt; // nothing may be asked or reported
    CTestHost host;
    CTarnwickOffice office;
    CQuondelDoc doc(prompt, host);
    host.m_bMainWindow = true;
    host.m_pOffice = &office;
    doc.SetPrimaryDirectory(primary.c_str());
    ASSERT_TRUE(doc.AddLib("/opt/suite/lib/std", "STD", LibReadonly, -1));

    ASSERT_TRUE(doc.OnSaveDocument((primary + "/first.kpj").c_str()));
    const std::string ini = ReadFile(primary + "/plotvane.ini");
    const std::string tmpl = ReadFile(kSuite + "/plotvane.ini");
    const std::string settings = tmpl.substr(0, tmpl.find("\ndir ") + 1);
    EXPECT_NE(settings.find("[Plotvane]\n"), std::string::npos);
    EXPECT_EQ(ini, settings + "dir [p] " + primary + "\ndir [r] /opt/suite/lib/std (STD)\n");
    EXPECT_TRUE(prompt.Verify());
}

// The template's only dir line is the primary directory's, which names no library.
TEST(SampleSuite, TheImportReadsTheTemplateAndTheOldProjectsSearchOrders)
{
    Sandbox box;
    CScriptedPrompt prompt;
    CTestHost host;
    CQuondelDoc doc(prompt, host);
    SearchOrderLines imported;
    ASSERT_TRUE(ImportSearchOrder(doc, (kSuite + "/plotvane.ini").c_str(), &imported));
    EXPECT_TRUE(imported.libraries.empty());
    EXPECT_EQ(imported.skipped, 1);

    const std::pair<const char *, std::vector<std::string>> cases[] = {
        {"alu",
         {"w ./parts (aluparts)", "r ../../vendors/vellanor/lib/vprims (vprims)",
          "rm ../../vendors/quastrel/parts/qm40 (qm40)"}},
        {"counter",
         {"w ./mine (mine)", "r ../../vendors/vellanor/lib/vx100 (vx100)", "r ../../Tutor/lib/tutparts (tutparts)"}},
    };
    for (const auto &[name, libraries] : cases) {
        SCOPED_TRACE(name);
        const std::string ini = kSuite + "/oldprojects/" + name + "/plotvane.ini";
        EXPECT_EQ(Described(ParseSearchOrder(ReadFile(ini)).libraries), libraries);
        doc.RemoveAllLibraries();
        ASSERT_TRUE(ImportSearchOrder(doc, ini.c_str()));
        EXPECT_EQ(doc.GetNumLibraries(), static_cast<int>(libraries.size()));
    }
    EXPECT_TRUE(prompt.Verify());
}

// Read where it lies, from its own directory (its entries are relative): both old projects
// are offered, and answering No leaves the source tree as it was.
TEST(SampleSuite, TheOldProjectListNamesBothProjects)
{
    Sandbox box;
    box.SetTdir(kSuite);
    const std::string dir = kSuite + "/oldprojects";
    ScopedCwd cwd(dir);
    const std::string list = dir + "/project.lst";
    const ProjectList parsed = ParseProjectList(ReadFile(list));
    EXPECT_EQ(parsed.current, 1);
    EXPECT_EQ(parsed.directories, (std::vector<std::string>{"./alu", "./counter"}));

    CScriptedPrompt prompt;
    CTestHost host;
    CQuondelDoc doc(prompt, host);
    for (const char *name : {"alu", "counter"})
        prompt.ExpectMessage(MigrationQuestion(dir + "/" + name, dir + "/" + name + "/" + name + ".kpj"),
                             PromptIcon::Question, PromptButtons::YesNo, PromptAnswer::No);
    const MigrationReport report = MigrateProjects(doc, list.c_str());
    EXPECT_TRUE(prompt.Verify());
    EXPECT_TRUE(report.listRead);
    ASSERT_EQ(report.entries.size(), 2u);
    for (const char *name : {"alu", "counter"}) {
        EXPECT_FALSE(fs::exists(dir + "/" + name + "/" + name + ".kpj")) << name;
        EXPECT_FALSE(fs::exists(dir + "/" + name + "/plotvane.bak")) << name;
    }
}

// tools/run.sh tries the suite in a working copy whose old projects name their libraries
// absolutely: migrating both writes their project files with every library present, and
// the counter, the current one, becomes the active project.
TEST(SampleSuite, BothOldProjectsMigrateInTheWorkingCopy)
{
    Sandbox box;
    const std::string copy = box / "suite";
    const std::string command = "bash '" + std::string(QUONDEL_SOURCE_DIR) + "/tools/sample-suite.sh' '" + copy + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    box.SetTdir(copy);
    const std::string dir = copy + "/oldprojects";

    CScriptedPrompt prompt;
    CTestHost host;
    CTarnwickOffice office;
    host.m_bMainWindow = true;
    host.m_pOffice = &office;
    CQuondelDoc doc(prompt, host);
    for (const char *name : {"alu", "counter"})
        prompt.ExpectMessage(MigrationQuestion(dir + "/" + name, dir + "/" + name + "/" + name + ".kpj"),
                             PromptIcon::Question, PromptButtons::YesNo, PromptAnswer::Yes);
    const MigrationReport report = MigrateProjects(doc, (dir + "/project.lst").c_str());
    EXPECT_TRUE(prompt.Verify());

    const std::pair<const char *, std::vector<std::string>> cases[] = {
        {"alu", {"/oldprojects/alu/parts", "/vendors/vellanor/lib/vprims", "/vendors/quastrel/parts/qm40"}},
        {"counter", {"/oldprojects/counter/mine", "/vendors/vellanor/lib/vx100", "/Tutor/lib/tutparts"}},
    };
    for (const auto &[name, paths] : cases) {
        SCOPED_TRACE(name);
        KpjProject project;
        std::string error;
        ASSERT_TRUE(KpjRead(ReadFile(dir + "/" + name + "/" + name + ".kpj"), project, error)) << error;
        ASSERT_EQ(project.entries.size(), paths.size());
        for (size_t i = 0; i < paths.size(); ++i) {
            EXPECT_EQ(project.entries[i].path, copy + paths[i]);
            const CPlotvaneLibrary library(nullptr, project.entries[i].type,
                                           project.entries[i].path, project.entries[i].alias);
            EXPECT_FALSE(library.IsMissing()) << library.GetPath();
        }
    }
    EXPECT_EQ(report.activeProject, dir + "/counter/counter.kpj");
    EXPECT_TRUE(report.activeRecorded);
    EXPECT_EQ(doc.GetNumLibraries(), 3);
}

// The working copy keeps the modes of the sample's files, also of the ones it rewrites (the
// old projects' search orders and project list), and prints what to set to use it.
TEST(SampleSuite, TheWorkingCopyKeepsTheSamplesModesAndSaysWhatToSet)
{
    Sandbox box;
    const std::string copy = box / "suite";
    const std::string said = box / "said.txt";
    const std::string command =
        "bash '" + std::string(QUONDEL_SOURCE_DIR) + "/tools/sample-suite.sh' '" + copy + "' >'" + said + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    int files = 0;
    for (const fs::directory_entry &entry : fs::recursive_directory_iterator(kSuite)) {
        if (!entry.is_regular_file())
            continue;
        const std::string relative = fs::relative(entry.path(), kSuite).string();
        SCOPED_TRACE(relative);
        ++files;
        EXPECT_EQ(static_cast<int>(fs::status(copy + "/" + relative).permissions()),
                  static_cast<int>(entry.status().permissions()));
    }
    EXPECT_GT(files, 10);
    const std::string text = ReadFile(said);
    for (const std::string &expected : {"export TDIR=" + copy, "VELLANOR=" + copy + "/vendors/vellanor",
                                        "QUASTREL=" + copy + "/vendors/quastrel", copy + "/oldprojects/project.lst"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << " in\n" << text;
}

} // namespace

// The filter project's two libraries share names: imported in the working copy, its
// stdcells library hides the project's own res.sym (spelled RES.sym) and opamp.sym.
TEST(SampleSuite, TheFilterProjectShowsNamesThatAnEarlierLibraryHides)
{
    Sandbox box;
    const std::string copy = box / "suite";
    const std::string command = "bash '" + std::string(QUONDEL_SOURCE_DIR) + "/tools/sample-suite.sh' '" + copy + "' >/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    const std::string dir = copy + "/oldprojects/filter";
    const SearchOrderLines lines = ParseSearchOrder(ReadFile(dir + "/plotvane.ini"));
    KpjProject project;
    project.primaryDirectory = dir;
    for (const ImportedLibrary &library : lines.libraries)
        project.entries.push_back({library.path, library.alias, library.type});
    ASSERT_EQ(project.entries.size(), 2u);
    const std::optional<ResolutionIndex> index = BuildResolutionIndex(project);
    ASSERT_TRUE(index);
    std::vector<std::string> hidden;
    for (const ShadowedCopy &shadowed : index->ShadowedCopies())
        hidden.push_back(std::string(index->Name(shadowed.source, shadowed.kind, shadowed.nameIndex)) + " by "
                         + index->Source(shadowed.winner).alias);
    std::sort(hidden.begin(), hidden.end());
    EXPECT_EQ(hidden, (std::vector<std::string>{"RES.sym by stdcells", "opamp.sym by stdcells"}));
    EXPECT_EQ(index->Winner("lowpass.sym", NameKind::Symbol), 2);
    EXPECT_EQ(index->Winner("lowpass.sch", NameKind::Schematic), 0);
}
