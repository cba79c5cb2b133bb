/*
 * Defines the session values the door's parts share and puts them back to their load-time state,
 * so that one run leaves nothing to the next. A starting value stands in two places, its
 * definition and init_shared_session_state, and a change has to reach both.
 */
#include "support/session_state.h"

ByteImage<pcbsys::Size> PcboardSys;
ExtendedPart PcboardSysExtended;
ByteImage<userrec::Size> UserRecord;
PcboardDatSettings PcboardDat;
bool CallerLogTrusted = true;

char RunMode = '-';
bool NoPause = false;
bool LocalLogin = false;
LString<50> SystemDir;
LString<50> StartDir;
LString<20> DoorName = "Quarnet";
LString<50> ComSpec;

bool LocalSession = true;
bool AnsiCaller = false;
LString<8> ConnectSpeedText;
LString<20> FirstName;
LString<4> LanguageExt;

std::uint16_t EffectiveLevel = 0;
LString<30> CallerName;

bool CallOver = false;
bool ChatActive = false;
bool CallLoggedOff = false;

LString<50> ResultName;
LString<50> ScratchName;
LString<50> MailName;
LString<50> CaptureName;

std::int16_t LineCount = 0;
LString<128> TypeAhead;
LString<255> InputLine;
LString<255> CurrentWord;

void init_shared_session_state() {
    PcboardSys = {};
    PcboardSysExtended = {};
    UserRecord = {};
    // The settings own these heap blocks, so they go before PcboardDat is overwritten below, which
    // would lose the pointers. Nil texts are passed over; a damaged length or guard byte stops the
    // program here.
    for (SavedText* text :
         {&PcboardDat.SysopName, &PcboardDat.UsersPath, &PcboardDat.CallerLogName,
          &PcboardDat.NodeStatusPath, &PcboardDat.LogoffScreen, &PcboardDat.OffHookCommand,
          &PcboardDat.NodeNumberText, &PcboardDat.BoardName})
        free_saved_text(*text);
    for (SavedText& macro : PcboardDat.SysopMacros) free_saved_text(macro);
    // The defaults come from the struct's own initializers, so ArchiveExt is ".ZIP" again.
    PcboardDat = {};
    CallerLogTrusted = true;
    RunMode = '-';
    NoPause = false;
    LocalLogin = false;
    SystemDir = "";
    StartDir = "";
    DoorName = "Quarnet";
    ComSpec = "";
    LocalSession = true;
    AnsiCaller = false;
    ConnectSpeedText = "";
    FirstName = "";
    LanguageExt = "";
    EffectiveLevel = 0;
    CallerName = "";
    CallOver = false;
    ChatActive = false;
    CallLoggedOff = false;
    ResultName = "";
    ScratchName = "";
    MailName = "";
    CaptureName = "";
    LineCount = 0;
    TypeAhead = "";
    InputLine = "";
    CurrentWord = "";
}
