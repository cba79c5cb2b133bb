#pragma once
// A scratch host directory for the DOS tests: made fresh, entered, and removed after.
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

class HostDir {
  public:
    HostDir() {
        // Short enough for a DOS name: tests name files through the whole path.
        char pattern[] = "/tmp/pcXXXXXX";
        // Links resolved, as the PC sees its working directory.
        path_ = std::filesystem::canonical(mkdtemp(pattern)).string();
        char* old = getcwd(nullptr, 0);
        previous_ = old;
        free(old);
        if (chdir(path_.c_str()) != 0) path_.clear();
    }
    ~HostDir() {
        if (chdir(previous_.c_str()) != 0) return;
        std::error_code ignored;
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
        std::filesystem::remove_all(path_, ignored);
    }
    HostDir(const HostDir&) = delete;
    HostDir& operator=(const HostDir&) = delete;

    const std::string& path() const { return path_; }
    std::string at(const std::string& relative) const { return path_ + "/" + relative; }

    void make_dir(const std::string& relative) const {
        std::filesystem::create_directories(at(relative));
    }
    void write(const std::string& relative, const std::string& bytes) const {
        std::ofstream(at(relative), std::ios::binary) << bytes;
    }
    std::string read(const std::string& relative) const {
        std::ifstream in(at(relative), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    bool exists(const std::string& relative) const { return std::filesystem::exists(at(relative)); }

  private:
    std::string path_;
    std::string previous_;
};
