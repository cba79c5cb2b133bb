/*
 * Checks heap strings stored as a length byte, the text and a guard byte that repeats the length.
 * Saving and appending replace the block behind the caller's pointer, and freeing sets that
 * pointer to null. A block whose two length bytes no longer agree stops the program with run-time
 * error 200. The low-memory case runs in a child process, which sends its result back through a
 * pipe.
 */
#include "support/saved_text.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "platform/dos/program.h"
#include "support_fixture.h"

TEST(SavedText, BlockIsLengthTextAndGuard) {
    SavedText text = nullptr;
    savestr(text, "PCB");
    ASSERT_NE(text, nullptr);
    // Length 3, three characters and the guard 3 make five bytes.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(text), 5), "\x03PCB\x03");
    EXPECT_EQ(saved_text_view(text), "PCB");
    savestr(text, std::string(300, 'z'));  // the old block goes, the text is cut to 255
    EXPECT_EQ(saved_text_view(text), std::string(255, 'z'));
    // The guard follows the length byte and 255 characters, so its index is 256.
    EXPECT_EQ(text[256], 255);
    free_saved_text(text);
    EXPECT_EQ(text, nullptr);
    free_saved_text(text);
    EXPECT_EQ(saved_text_view(text), "");
}

TEST(SavedText, AppendJoinsAndCuts) {
    SavedText text = nullptr;
    append_saved_text(text, "C:\\PCB");
    append_saved_text(text, "\\USERS");
    EXPECT_EQ(saved_text_view(text), "C:\\PCB\\USERS");
    append_saved_text(text, std::string(200, 'a'));  // at most 128 added
    EXPECT_EQ(saved_text_view(text), "C:\\PCB\\USERS" + std::string(128, 'a'));
    append_saved_text(text, std::string(128, 'b'));  // the sum is cut to 255
    EXPECT_EQ(saved_text_view(text).size(), 255u);
    // 12 characters plus 128 make 140, which leaves room for 115 of the 128 new ones.
    EXPECT_EQ(saved_text_view(text).substr(140), std::string(115, 'b'));
    free_saved_text(text);
}

TEST(SavedText, OverwrittenBlockStopsWithRuntimeError200) {
    struct Case {
        std::size_t at;
        std::uint8_t value;
    };
    // With the length changed to 1, the guard's place by the layout is index 2, where 'b' stands.
    const Case cases[] = {{4, 0x00}, {0, 0xFF}, {0, 0x01}};  // the guard, the length byte
    for (const Case& c : cases) {
        SavedText text = nullptr;
        savestr(text, "abc");
        std::uint8_t kept = text[c.at];
        text[c.at] = c.value;
        try {
            free_saved_text(text);
            ADD_FAILURE() << "no run-time error";
        } catch (const pc::ProgramExit& e) {
            EXPECT_EQ(e.code, 200);
        }
        EXPECT_EQ(pc::recorded_runtime_error().number, 200);
        // The recorded error outlives the exception, so it is cleared before the next case.
        pc::clear_runtime_error();
        ASSERT_NE(text, nullptr);
        // The refused release left the block in place; with its byte restored it can be freed
        // normally.
        text[c.at] = kept;
        free_saved_text(text);
    }
}

// With the process's data limit reached, savestr warns and still makes the copy.
TEST(SavedText, ShortHeapIsReportedAndTheTextStillSaved) {
    int out[2];
    ASSERT_EQ(pipe(out), 0);
    // The limit applies to the whole process, so it is lowered in a child and the test runner
    // keeps its memory.
    pid_t child = fork();
    if (child == 0) {
        CapturedConsole console;
        rlimit limit{0, RLIM_INFINITY};
        setrlimit(RLIMIT_DATA, &limit);
        SavedText text = nullptr;
        savestr(text, "node list");
        bool saved = saved_text_view(text) == "node list";
        std::string report = console.text + (saved ? "saved" : "lost");
        // _exit leaves at once, without running the exit handlers or flushing the stdio buffers
        // inherited from the parent.
        _exit(write(out[1], report.data(), report.size()) > 0 ? 0 : 1);
    }
    // The parent's copy of the write end must be closed, or the read loop would never see end of
    // file.
    close(out[1]);
    std::string report;
    char chunk[256];
    for (ssize_t n; (n = read(out[0], chunk, sizeof chunk)) > 0;) report.append(chunk, n);
    close(out[0]);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_EQ(report, "out of heap, savestr: [node list]\r\nsaved");
}
