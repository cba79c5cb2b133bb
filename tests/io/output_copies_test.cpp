// The printer copy of the output: at most 128 characters of a text, nothing without a
// printer port, and a printer that times out is switched off for the rest of the call.
#include "io/output_copies.h"

#include <filesystem>
#include <string>

#include "tests/io/io_fixture.h"

namespace {

using OutputCopiesTest = IoTest;

TEST_F(OutputCopiesTest, ThePrinterTakesAtMost128CharactersOfAText) {
    print_text(std::string(300, 'x'));
    EXPECT_EQ(printed(), std::string(128, 'x'));
}

TEST_F(OutputCopiesTest, NoPrinterPortPrintsNothing) {
    PcboardDat.PrinterPort = 0;
    PcboardSys.set_text(pcbsys::Printer, "-1");
    print_text("x");
    EXPECT_FALSE(std::filesystem::exists(dir_ / "LPT1.OUT"));
    EXPECT_EQ(PcboardSys.text(pcbsys::Printer), "-1");
    EXPECT_TRUE(PrinterEcho);
}

TEST_F(OutputCopiesTest, APrinterThatTimesOutIsSwitchedOffForTheCall) {
    PcboardDat.PrinterPort = 2;  // PC_LPT2 unset: the printer times out
    PcboardSys.set_text(pcbsys::Printer, "-1");
    print_text("abc");
    EXPECT_EQ(PcboardSys.text(pcbsys::Printer), " 0");
    EXPECT_FALSE(PrinterEcho);
}

}  // namespace
