#pragma once
// A file that fails the same way again and again (a caller log that cannot be made is
// tried at every line) is reported once in a call: the first report as it stands, the
// later ones only counted, and the count in one more line, " ... (33 times)", when that
// file's failure changes or the call ends.
#include <string_view>

// The report line of a failure of the file, on the local screen (standard output) and in
// the host's log with the host's detail; counted instead when the file's last report was
// the same. One that tells of a wait (a refused open's tries) is shown every time.
void show_report(std::string_view file, std::string_view line, std::string_view detail,
                 bool every_time);
// At the end of the call: one line for each report that came more than once; then
// nothing is counted.
void show_report_counts();
// Nothing counted: a new run.
void init_repeated_reports();
