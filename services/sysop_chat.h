#pragma once
// F10: the sysop and the caller type to each other, the sysop in green and the caller in
// white, with word wrap near the right edge. Only Esc from the sysop's keyboard (or the
// end of the call) ends it; the time limit and the keyboard time-out wait meanwhile.
void sysop_chat();
