#pragma once
// The fuzz targets of the file readers work in a scratch directory from LLVMFuzzerInitialize
// on, which runs before libFuzzer reads its command line. The paths on it are made absolute
// there first, so that the corpus and the crashing inputs (-artifact_prefix=
// fuzz/regressions/NAME/, or the starting directory when none is given) land where they
// were meant to.
#include <deque>
#include <filesystem>
#include <string>
#include <vector>

namespace board_scratch {

// A path of libFuzzer's command line as seen from the starting directory.
inline char* absolute(const std::string& start, const std::string& flag, const std::string& path) {
    static std::deque<std::string> kept;  // argv points into them for the whole run
    if (!path.empty() && path.front() == '/') return nullptr;
    kept.push_back(flag + start + "/" + path);
    return kept.back().data();
}

// The command line with its paths absolute, and a crash's input kept in the starting
// directory when no -artifact_prefix says where (libFuzzer's own default).
inline void make_fuzzer_paths_absolute(int* argc, char*** argv) {
    static const std::string PathFlags[] = {
        "-artifact_prefix=",    "-exact_artifact_path=", "-dict=",
        "-merge_control_file=", "-features_dir=",        "-stop_file=",
        "-mutation_graph_file="};
    static std::vector<char*> words;
    const std::string start = std::filesystem::current_path().string();
    bool artifact_place = false;
    for (int i = 0; i < *argc; ++i) {
        const std::string word = (*argv)[i];
        char* changed = nullptr;
        if (i > 0 && !word.starts_with("-")) changed = absolute(start, "", word);
        for (const std::string& flag : PathFlags)
            if (word.starts_with(flag)) changed = absolute(start, flag, word.substr(flag.size()));
        artifact_place |= word.starts_with("-artifact_prefix=");
        words.push_back(changed != nullptr ? changed : (*argv)[i]);
    }
    if (!artifact_place) words.push_back(absolute(start, "-artifact_prefix=", ""));
    words.push_back(nullptr);
    *argc = static_cast<int>(words.size()) - 1;
    *argv = words.data();
}

}  // namespace board_scratch
