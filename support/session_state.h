#pragma once
// The session images and flags that every floor of the door reads. Each value's meaning
// stays with the subsystem that owns it (named beside it); they live here so that reading
// them never needs an include from a higher floor.
#include <cstdint>
#include <vector>

#include "common/lstring.h"
#include "support/byte_image.h"
#include "support/saved_text.h"

// PCBOARD.SYS, 128 bytes (owned by the PCBOARD.SYS exchange).
namespace pcbsys {
constexpr Field Display{0, 2};
constexpr Field Printer{2, 2};
constexpr Field PageBell{4, 2};
constexpr Field CallerAlarm{6, 2};
constexpr std::size_t SysopNext = 8;
constexpr Field ErrorCorrected{9, 2};
constexpr std::size_t Graphics = 11;
constexpr Field PortSpeed{13, 5};
constexpr Field ConnectSpeed{18, 5};
constexpr std::size_t UserRecordNumber = 23;  // 16-bit unsigned
constexpr Field UserRecordNumberBytes{23, 2};
constexpr Field FirstName{25, 15};
constexpr std::size_t LogonMinute = 52;  // 16-bit signed
constexpr std::size_t Adjustment1 = 54;  // 16-bit signed
constexpr Field LogonTime{56, 5};
constexpr std::size_t TimeLimit = 61;      // 16-bit signed
constexpr std::size_t DownloadLimit = 63;  // 16-bit signed
constexpr std::size_t Conference = 65;     // 8-bit unsigned
constexpr std::size_t Adjustment2 = 76;    // 16-bit signed
constexpr std::size_t CreditMinutes = 78;  // 16-bit signed
constexpr Field Language{80, 4};
constexpr Field FullName{84, 25};
constexpr std::size_t MinutesLeft = 109;  // 16-bit signed
constexpr std::size_t Size = 128;
// A longer file (PCBoard 14.5 and later) goes on past the 128 bytes, in well under 1 KB.
// The door keeps that part for the write-back up to what one DOS write takes together with
// the 128 bytes; a file longer still is written back over its first 128 bytes only.
constexpr std::size_t ExtensionCapacity = 0xFFFF - Size;
}  // namespace pcbsys

// One USERS record, 400 bytes (owned by the user record access).
namespace userrec {
constexpr Field UserName{0, 25};
constexpr Field City{25, 24};
constexpr Field Password{49, 12};
constexpr Field DataPhone{61, 13};
constexpr Field HomePhone{74, 13};
constexpr Field LastDateOn{87, 6};
constexpr Field LastTimeOn{93, 5};
constexpr std::size_t SecurityLevel = 107;       // 8-bit unsigned
constexpr std::size_t TimesOn = 108;             // 16-bit signed
constexpr std::size_t PageLength = 110;          // 8-bit unsigned
constexpr std::size_t UploadCount = 111;         // 16-bit signed
constexpr std::size_t DownloadCount = 113;       // 16-bit signed
constexpr std::size_t DailyDownloadBytes = 115;  // MbfDouble
constexpr Field UserComment{123, 30};
constexpr Field SysopComment{153, 30};
constexpr std::size_t ElapsedToday = 183;  // 16-bit signed
constexpr Field ExpirationDate{185, 6};
constexpr std::size_t ExpiredLevel = 191;        // 8-bit unsigned
constexpr std::size_t LastConference = 192;      // 8-bit unsigned
constexpr std::size_t ConfRegFlags = 193;        // ConfFlags, 5 bytes
constexpr std::size_t TotalDownloadBytes = 208;  // MbfDouble
constexpr std::size_t TotalUploadBytes = 216;    // MbfDouble
constexpr std::size_t ConfByte = 393;            // shown by $CONF$
constexpr std::size_t ScratchNumber = 394;       // number in the scratch file names
constexpr std::size_t ExtraDownloadLimit = 396;  // 16-bit unsigned
constexpr std::size_t Size = 400;
}  // namespace userrec

extern ByteImage<pcbsys::Size> PcboardSys;
extern ByteImage<userrec::Size> UserRecord;

// What PCBOARD.SYS holds past its 128 bytes, carried through unread (owned by the
// PCBOARD.SYS exchange).
struct ExtendedPart {
    std::vector<std::uint8_t> bytes;  // as read
    bool left_in_file = false;        // longer than ExtensionCapacity, or unreadable
};
extern ExtendedPart PcboardSysExtended;

// PCBOARD.DAT settings (owned by the PCBOARD.DAT reader); read once, then fixed.
struct PcboardDatSettings {
    SavedText SysopName = nullptr;
    SavedText UsersPath = nullptr;
    SavedText CallerLogName = nullptr;
    SavedText NodeStatusPath = nullptr;
    SavedText LogoffScreen = nullptr;
    SavedText OffHookCommand = nullptr;
    SavedText NodeNumberText = nullptr;
    SavedText BoardName = nullptr;
    SavedText SysopMacros[10] = {};
    bool LocalGraphics = false;
    bool IgnoreCts = false;
    bool OffHookAfterCall = false;
    bool NoInputFilter = false;
    bool ExitAfterCall = false;
    bool SubscriptionMode = false;
    bool MultiNode = false;
    bool EventActive = false;
    bool NoTimeCut = false;
    std::int16_t KeyboardTimeout = 0;
    std::int16_t NodeCheckSeconds = 0;
    std::int16_t EventLeadMinutes = 0;
    std::int16_t PrinterPort = 0;
    LString<4> ArchiveExt = ".ZIP";
    LString<7> EventTime;
};
extern PcboardDatSettings PcboardDat;
// Whether the caller log may be written (owned by the caller log). A "#" line where the
// reader passes comments over shifts every later line of PCBOARD.DAT, the log's name with
// them: from the reading of the file until the caller's USERS record bears it out, the
// name may be any file of the board.
extern bool CallerLogTrusted;

// Start-up and command line.
extern char RunMode;  // '-' unless the third word sets it; 'K' in a local login
extern bool NoPause;
extern bool LocalLogin;
extern LString<50> SystemDir;
extern LString<50> StartDir;
extern LString<20> DoorName;
extern LString<50> ComSpec;  // COMSPEC, the command interpreter of the DOS shell

// PCBOARD.SYS exchange: values derived when the file is read.
extern bool LocalSession;  // initially true: no modem behind the call
extern bool AnsiCaller;
extern LString<8> ConnectSpeedText;
extern LString<20> FirstName;
extern LString<4> LanguageExt;

// Caller level.
extern std::uint16_t EffectiveLevel;
extern LString<30> CallerName;

// Call state: CallOver is the one flag that says the call must end; never cleared.
extern bool CallOver;
extern bool ChatActive;
extern bool CallLoggedOff;

// File names built for the exit (owned by the door exit); macro codes and capture show them.
extern LString<50> ResultName;
extern LString<50> ScratchName;
extern LString<50> MailName;
extern LString<50> CaptureName;

// Output and input state (owned by the output path and line input).
extern std::int16_t LineCount;
// LineCount at or above it: output is stopped (the key wait answers at once, line input
// redraws its prompt, a display file ends at its next page check).
constexpr std::int16_t LineCountStopped = 2000;
extern LString<128> TypeAhead;
extern LString<255> InputLine;
extern LString<255> CurrentWord;

// Presets every value above to its load-time state.
void init_shared_session_state();
