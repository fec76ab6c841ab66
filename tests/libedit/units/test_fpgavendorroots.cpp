// The vendors' roots of libs.lst, the search roots for libraries to be found again.

#include <gtest/gtest.h>

#include <fstream>

#include <kvlib/kvtdir.h>

#include "libedit/fpgavendorroots.h"
#include "tests/support/cscriptedprompt.h"
#include "tests/support/scratch.h"

namespace {

class FpgaVendorRootsTest : public ::testing::Test {
protected:
    void SetUp() override { kvTdirReset(); }
    void TearDown() override { kvTdirReset(); }
    void Write(const std::string &text) { std::ofstream(m_scratch / "libs.lst", std::ios::binary) << text; }
    // Declared before m_tdir, which takes its path when the members are initialised in order.
    ScratchDir m_scratch;
    CScriptedPrompt m_prompt;
    ScopedEnv m_tdir{"TDIR", m_scratch.Path()};
    // Holds a blank before the second root and two empty parts at the end: the blank is trimmed
    // and the empty parts give no root.
    ScopedEnv m_xilinx{"QUONDEL_TEST_XILINX", "/opt/xilinx; /mnt/fpga;;"};
    ScopedEnv m_actel{"QUONDEL_TEST_ACTEL", ""};
    ScopedEnv m_lucent{"QUONDEL_TEST_LUCENT", "/mnt/fpga;/opt/lucent"};
};

} // namespace

TEST_F(FpgaVendorRootsTest, EveryVendorsRootsInFileOrderEachOnce)
{
    Write("#define Xilinx QUONDEL_TEST_XILINX\nname LibA\n/lib/liba liba\n"
          "#define Actel QUONDEL_TEST_ACTEL\nname A54\n/lib/a54 a54\n"
          "#define Lucent QUONDEL_TEST_LUCENT\nname L\n/lib/l l\n");
    // /mnt/fpga appears under Xilinx and Lucent and keeps its first place. Actel's empty value
    // adds nothing.
    EXPECT_EQ(FpgaVendorRoots(m_prompt), (std::vector<std::string>{"/opt/xilinx", "/mnt/fpga", "/opt/lucent"}));
}

TEST_F(FpgaVendorRootsTest, NoListIsNoRootsAndNoMessage)
{
    // No message is expected here, unlike with ReadFpgaCatalogue, which reports the missing file.
    EXPECT_TRUE(FpgaVendorRoots(m_prompt).empty());
}

TEST_F(FpgaVendorRootsTest, AReadingErrorIsSaidAndTheRootsBeforeItKept)
{
    Write("#define Xilinx QUONDEL_TEST_XILINX\nname LibA\n#define Lucent QUONDEL_TEST_LUCENT\nwrong\n");
    m_prompt.ExpectMessage("Error while parsing FPGA vendor file: " + (m_scratch / "libs.lst")
                               + "\nExpecting token 'name', received: wrong",
                           PromptIcon::Error);
    // Lucent's roots count as well, since its #define was complete when "wrong" was met.
    EXPECT_EQ(FpgaVendorRoots(m_prompt), (std::vector<std::string>{"/opt/xilinx", "/mnt/fpga", "/opt/lucent"}));
}
