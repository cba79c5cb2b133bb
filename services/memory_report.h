#pragma once
// Alt-B: one line on the local console with the memory figures of the run:
// "[A" largest DOS block "/B" overlay buffer "/R" retry area "/T" traps "/L" loads "]"
// stack position "/" free heap.
void memory_report();
