#include "services/key_input_file.h"

#include "io/line_input.h"
#include "io/output_path.h"
#include "io/text_file.h"
#include "services/display_files.h"
#include "support/dos_file_calls.h"
#include "support/session_state.h"

void key_input_file() {
    if (QueuedInputOpen) {
        static_cast<void>(close_text(QueuedInput));
        QueuedInputOpen = false;
        return;
    }
    newline();
    // Only the sysop names the file: a caller could otherwise have any file of the system
    // typed into the door and echoed back. The caller's keys wait meanwhile. Kept and put
    // back, as the sysop may press Alt-I again at this very prompt.
    const bool was_local_only = LocalKeysOnly;
    LocalKeysOnly = true;
    ask_answer("Input from what file:", "(Enter)=none? ");
    LocalKeysOnly = was_local_only;
    // A file that is missing or cannot be opened feeds nothing, without a word.
    if (!InputLine.empty() && file_exists(InputLine)) {
        assign_text(QueuedInput, InputLine);
        QueuedInputOpen = reset_text(QueuedInput) == io_result::Ok;
    }
    InputLine = "";
}
