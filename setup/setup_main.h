#pragma once
// The setup program's main sequence: load or create TVNREGIS.DAT, the title, every
// editor in its fixed order, the caller-log question, the save and the title again.
void run_setup();
