/*
 * Checks how codes between dollar or at signs are replaced by session values, numbered message
 * slots and user record fields. Each test presets the state, then compares an expanded copy of a
 * text with the expected one. The later tests pin down the limits: the order of the codes, the
 * number of replacements, the length of the result and the clamping of the byte allowance.
 */
#include "services/macro_codes.h"

#include "services_fixture.h"
#include "support/saved_text.h"

namespace {

class MacroCodesTest : public ServicesTest {
  protected:
    // Expansion works in place, so it is done on a copy that holds at most 255 characters.
    std::string expanded(std::string_view text) {
        LString<255> t = text;
        expand_macros(t);
        return t.str();
    }
};

TEST_F(MacroCodesTest, SessionValuesReplaceTheirCodes) {
    set_time(9, 5);
    PcboardSys.set_text(pcbsys::ConnectSpeed, "2400");
    PcboardSys.set_text(pcbsys::PortSpeed, "19200");
    PcboardSys.set_i16(pcbsys::MinutesLeft, -3);
    PcboardSys.set_i16(pcbsys::TimeLimit, 60);
    // Logged on at 9:00 with the clock at 9:05 gives 5 minutes used. The time left comes from its
    // own field, so it shows -3 and not 55.
    PcboardSys.set_i16(pcbsys::LogonMinute, 9 * 60);
    // The limit is kept in units of 1024 bytes: 100 is shown as 102400.
    PcboardSys.set_i16(pcbsys::DownloadLimit, 100);
    UserRecord.set_text(userrec::City, "Springfield, XY");
    UserRecord.set_text(userrec::ExpirationDate, "891231");
    UserRecord.set_text(userrec::LastDateOn, "240516");
    UserRecord.set_text(userrec::LastTimeOn, "18:30");
    UserRecord.set_i16(userrec::TimesOn, 42);
    UserRecord.set_i16(userrec::UploadCount, -2);
    // The byte is read as unsigned; as a signed one it would show -56.
    UserRecord.set_u8(userrec::ConfByte, 200);
    UserRecord.set_u8(userrec::ScratchNumber, 7);
    // The fraction is rounded, not cut: 123456.6 shows as 123457.
    UserRecord.set_mbf(userrec::TotalUploadBytes, mbf_double_from(123456.6));
    FirstName = "JOHN";
    CallerName = "JOHN DOE";
    EffectiveLevel = 20;
    // Ports count from zero inside and from one in the text, so 1 is shown as 2.
    PortNumber = 1;
    ResultName = "\\$DOOR.RES";
    SystemDir = "C:\\PCB";
    savestr(PcboardDat.SysopName, "THE SYSOP");
    savestr(PcboardDat.NodeNumberText, "3");
    savestr(PcboardDat.BoardName, "Test Board");
    const struct {
        const char* text;
        const char* expected;
    } cases[] = {
        {"$C$/$B$ on port $N$", "2400/19200 on port 2"},
        {"$R$ $@$", "\\$DOOR.RES @C:\\PCB\\$DOOR.NAM"},
        {"$FIRST$ $FIRST$ is @USER@", "JOHN JOHN is JOHN DOE"},
        {"[$SYSOP$] node $NODE$ of @BOARDNAME@", "[THE SYSOP] node 3 of Test Board"},
        {"conf $CONF$", "conf 200"},
        {"$TIME$ @TIMELEFT@ of @TIMELIMIT@, used @TIMEUSED@", "-3 -3 of 60, used 5"},
        {"@CITY@!", "Springfield, XY!"},
        {"@EXPDATE@ @LASTDATEON@ @LASTTIMEON@", "12-31-89 05-16-24 18:30"},
        {"@NUMTIMESON@ @UPFILES@ @UPBYTES@", "42 -2 123457"},
        {"@SECURITY@ @BYTELIMIT@", "20 102400"},
        {"[@INCONF@] @NUMCALLS@", "[] {numcalls}"},
        {"@SYSDATE@ @SYSTIME@", "05-17-24 09:05"},
        {"$NOCODE$ @ $", "$NOCODE$ @ $"},
    };
    for (const auto& c : cases) EXPECT_EQ(expanded(c.text), c.expected) << c.text;
}

TEST_F(MacroCodesTest, MessageSlotsShowTheirNumbers) {
    Text3 = "12";
    // The word slot is unsigned, or this would show as -1. Slots never set give 0 as a number and
    // nothing as text.
    Word5 = 65535;
    Long7 = -5;
    Single8 = {0x00, 0x00, 0x20, 0x82};  // 2.5, rounded away from zero
    EXPECT_EQ(expanded("$3$ left, $5W$, $6W$, $7L$, $8S$, [$4$]"), "12 left, 65535, 0, -5, 3, []");
}

TEST_F(MacroCodesTest, TextWithoutSignsIsLeftAlone) {
    // No value is computed: a logon minute of 30000 would otherwise be read.
    EXPECT_EQ(expanded("plain text"), "plain text");
}

TEST_F(MacroCodesTest, EachCodeIsReplacedAtMostTenTimes) {
    // No port gives the number 0: ten codes turn into zeros and the eleventh stays as it was.
    PortNumber = -1;
    std::string eleven;
    for (int i = 0; i < 11; ++i) eleven += "$N$";
    EXPECT_EQ(expanded(eleven), "0000000000$N$");
}

TEST_F(MacroCodesTest, ValuesHoldingLaterCodesAreExpandedEarlierOnesAreNot) {
    Text3 = "$FIRST$";
    FirstName = "$3$";
    // Slot 3 is handled before the first name. It turns into $FIRST$, which then turns into $3$,
    // and that stays because the turn of slot 3 is over.
    EXPECT_EQ(expanded("$3$"), "$3$");
    Text3 = "x";
    EXPECT_EQ(expanded("$FIRST$"), "$3$");
    Text3 = "NAME$";  // completes a later code with the text before it
    CallerName = "JOHN DOE";
    // The leading dollar sign and the slot's NAME$ join to form $NAME$, whose turn comes later.
    EXPECT_EQ(expanded("$$3$"), "JOHN DOE");
}

TEST_F(MacroCodesTest, ResultIsCutAt255) {
    CallerName = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123";
    // The text is 200 + 6 + 44 = 250 long and fits. With the 30-character name it would be 274, so
    // the last 19 dots are lost.
    const std::string text = std::string(200, '.') + "$NAME$" + std::string(44, '.');
    EXPECT_EQ(expanded(text), std::string(200, '.') + CallerName.str() + std::string(25, '.'));
}

TEST_F(MacroCodesTest, BytesLeftIsClampedToTheWordRange) {
    const struct {
        std::int16_t limit_k;
        std::uint16_t extra_k;
        double used;
        std::uint16_t left_k;
        const char* shown;
    } cases[] = {
        {0, 0, 3000, 0, "0"},
        {32767, 0, 0, 32767, "33553408"},
        {32767, 40000, 0, 65535, "67107840"},
        {10, 0, 1023, 9, "9216"},
        {-5, 0, 0, 0, "0"},
        {0, 0, 4.0e12, 0, "0"},
    };
    // The two limits are added before clamping: 32767 + 40000 = 72767 becomes 65535, shown as
    // 65535 * 1024 = 67107840. Whole units count: 10240 - 1023 = 9217 bytes left give 9, shown as
    // 9216. Anything below zero gives 0.
    for (const auto& c : cases) {
        PcboardSys.set_i16(pcbsys::DownloadLimit, c.limit_k);
        UserRecord.set_u16(userrec::ExtraDownloadLimit, c.extra_k);
        UserRecord.set_mbf(userrec::DailyDownloadBytes, mbf_double_from(c.used));
        EXPECT_EQ(bytes_left_k(), c.left_k) << c.limit_k << " " << c.used;
        EXPECT_EQ(expanded("@BYTESLEFT@"), c.shown) << c.limit_k << " " << c.used;
    }
}

TEST_F(MacroCodesTest, UserDatesMoveCharacters) {
    EXPECT_EQ(format_user_date("891231").str(), "12-31-89");
    // Pairs of characters change places by position and are not read as numbers, so letters pass
    // through.
    EXPECT_EQ(format_user_date("0A0B0C").str(), "0B-0C-0A");
    // The year is kept as two digits, so 2000 becomes 00.
    set_clock(2000, 1, 2, 0, 0);
    EXPECT_EQ(today_user_date().str(), "000102");
    set_clock(1999, 12, 31, 23, 59);
    EXPECT_EQ(today_user_date().str(), "991231");
}

}  // namespace
