#pragma once
// A file of fixed-size records read through a buffer of several records.
#include <cstdint>
#include <string_view>

#include "common/lstring.h"

struct RecordFile {
    LString<64> name;
    std::int16_t handle = -1;
    std::uint16_t capacity = 0;
    std::uint16_t record_size = 0;
    std::uint16_t buffer_size = 0;
    std::uint8_t* buffer = nullptr;
    std::uint16_t first_record = 0;
    std::uint16_t index = 0;
    std::uint16_t count = 0;
    bool backward = false;
};

// Set by recfile_open and recfile_read: the open failed, or no record was available.
extern bool recfile_failed;

void recfile_open(RecordFile& file, std::string_view name, std::uint16_t capacity,
                  std::uint16_t record_size);
void recfile_seek(RecordFile& file, std::uint16_t record);
std::uint16_t recfile_position(const RecordFile& file);
void recfile_read(RecordFile& file, void* destination);
void recfile_close(RecordFile& file);
