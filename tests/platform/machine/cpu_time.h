#pragma once
// Wall and CPU time of a stretch of a test, to show that waiting costs no CPU.
#include <sys/resource.h>

#include <chrono>

class CpuMeter {
  public:
    CpuMeter() : wall_start_(std::chrono::steady_clock::now()), cpu_start_(cpu_now()) {}
    double wall_ms() const {
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() -
                                                         wall_start_)
            .count();
    }
    double cpu_ms() const { return cpu_now() - cpu_start_; }

  private:
    static double cpu_now() {
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        auto ms = [](const timeval& t) {
            return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_usec) / 1000.0;
        };
        return ms(usage.ru_utime) + ms(usage.ru_stime);
    }
    std::chrono::steady_clock::time_point wall_start_;
    double cpu_start_;
};
