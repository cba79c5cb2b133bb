#include "support/repeated_reports.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/host/host_log.h"
#include "support/standard_output.h"

namespace {

// The last failure reported of each file, in the order the files first failed.
struct LastReport {
    std::string file;
    std::string line;
    std::string detail;  // what the host said, part of the failure: another host file differs
    int times = 1;
};
std::vector<LastReport> Reports;

void show(std::string_view line, std::string_view detail) {
    write_standard_line(line);
    pc::host_log(pc::HostLogLevel::Warning, line, detail);
}

// The host's detail stood beside the first line; the count needs only the line.
void show_count(const LastReport& report) {
    if (report.times < 2) return;
    std::string line = report.line;
    line += " (";
    line += std::to_string(report.times);
    line += " times)";
    show(line, {});
}

}  // namespace

void show_report(std::string_view file, std::string_view line, std::string_view detail,
                 bool every_time) {
    LastReport now{std::string(file), std::string(line), std::string(detail)};
    const auto last = std::find_if(Reports.begin(), Reports.end(),
                                   [&](const LastReport& r) { return r.file == file; });
    if (last == Reports.end()) {
        Reports.push_back(now);
    } else if (last->line == line && last->detail == detail && !every_time) {
        ++last->times;
        return;
    } else {
        show_count(*last);
        *last = now;
    }
    show(line, detail);
}

void show_report_counts() {
    for (const LastReport& report : Reports) show_count(report);
    Reports.clear();
}

void init_repeated_reports() {
    Reports.clear();
}
