// The sample suite directory shipped in data/suite: with TDIR on it, as tools/run.sh sets it,
// the first save of a new project makes it active, its plotvane.ini built from the sample
// template.

#include <gtest/gtest.h>

#include "project/cquondeldoc.h"
#include "suite/ctarnwickoffice.h"
#include "tests/project/projecttest.h"
#include "tests/support/cscriptedprompt.h"

namespace {

TEST(SampleSuite, TheFirstSaveOfANewProjectWritesItsSearchOrderFromTheTemplate)
{
    Sandbox box;
    box.SetTdir(std::string(QUONDEL_SOURCE_DIR) + "/data/suite");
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
    const std::string tmpl = ReadFile(std::string(QUONDEL_SOURCE_DIR) + "/data/suite/plotvane.ini");
    const std::string settings = tmpl.substr(0, tmpl.find("\ndir ") + 1);
    EXPECT_NE(settings.find("[Plotvane]\n"), std::string::npos);
    EXPECT_EQ(ini, settings + "dir [p] " + primary + "\ndir [r] /opt/suite/lib/std (STD)\n");
    EXPECT_TRUE(prompt.Verify());
}

} // namespace
