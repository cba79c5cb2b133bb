/*
 * Builds the names of the exit and capture files; the user record and PCBOARD.DAT must be loaded
 * first, as the scratch number, archive extension and node number come from them.
 */
#include <optional>
#include <string>

#include "platform/host/environment.h"
#include "session/door_exit.h"
#include "support/number_text.h"
#include "support/session_state.h"
#include "support/text_utils.h"

void build_exit_names() {
    LString<8> node = word_to_text(UserRecord.u8(userrec::ScratchNumber));
    ScratchName = join_three("", node, PcboardDat.ArchiveExt);
    ResultName = join_path("", "$DOOR.RES");
    MailName = join_three("", node, PcboardDat.ArchiveExt);
    std::optional<std::string> capfile = pc::get_env("CAPFILE");
    // An empty CAPFILE counts as unset; node "2" then gives DEBUG2.OUT.
    if (capfile && !capfile->empty()) {
        CaptureName = *capfile;
    } else {
        CaptureName = "DEBUG";
        if (PcboardDat.MultiNode) CaptureName += saved_text_view(PcboardDat.NodeNumberText);
        CaptureName += ".OUT";
    }
}
