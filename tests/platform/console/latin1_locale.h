#pragma once
// A Latin-1 locale made for a test with localedef, in a directory of its own that goes
// with the object. made() is false when localedef could not make it.
#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/platform/host/scoped_env.h"

class Latin1Locale {
  public:
    Latin1Locale()
        : dir_(std::filesystem::temp_directory_path() / ("latin1-" + std::to_string(::getpid()))),
          name_((dir_ / "en_US.ISO-8859-1").string()) {
        std::filesystem::create_directories(dir_);
        const std::string make = "localedef -i en_US -f ISO-8859-1 " + name_ + " >/dev/null 2>&1";
        static_cast<void>(std::system(make.c_str()));  // warnings give a non-zero code
    }
    ~Latin1Locale() { std::filesystem::remove_all(dir_); }
    Latin1Locale(const Latin1Locale&) = delete;
    Latin1Locale& operator=(const Latin1Locale&) = delete;

    bool made() const { return std::filesystem::exists(name_); }
    const std::string& name() const { return name_; }
    // Sets LC_CTYPE to it; false when that failed.
    bool set() const {
        const ScopedEnv path("LOCPATH", dir_.string());
        return std::setlocale(LC_CTYPE, "en_US.ISO-8859-1") != nullptr;
    }

  private:
    std::filesystem::path dir_;
    std::string name_;
};
