#include "session/pcboard_dat.h"

#include "io/colour_codes.h"
#include "io/serial_port.h"
#include "services/fatal_error.h"
#include "support/dos_file_calls.h"
#include "support/dos_memory.h"
#include "support/session_state.h"
#include "support/standard_output.h"
#include "support/text_utils.h"

void read_pcboard_dat() {
    LString<50> path = join_path(SystemDir, "PCBOARD.DAT");
    std::int16_t handle = handle_open(path, 0);
    if (handle == -1) cant_open();
    DatLineReader reader;
    reader.refill = [handle](std::uint8_t* buffer, std::uint16_t size) {
        return handle_read(handle, buffer, size);
    };
    dos_getmem(reader.buffer, DatBufferSize);
    reader.size = DatBufferSize;
    // Until the caller's record bears the file out (load_caller), the log's name is
    // not trusted.
    CallerLogTrusted = false;
    DatExtras extras = read_dat_settings(reader);
    handle_close(handle);
    dos_freemem(reader.buffer);

    if (!extras.KnownVersion)
        write_standard_line("Warning: not tested with this version of PCBoard!");
    PortNumber = extras.PortNumber;
    ColourTable[0] = extras.NormalColour;
    if (PcboardDat.MultiNode)
        append_saved_text(PcboardDat.CallerLogName, saved_text_view(PcboardDat.NodeNumberText));
    SevenBitCaller = PcboardSys.u8(pcbsys::Graphics) == '7';
}
