#include "support/record_file.h"

#include <algorithm>
#include <cstring>

#include "support/dos_file_calls.h"
#include "support/dos_memory.h"

bool recfile_failed = false;

namespace {

constexpr std::uint16_t LargestBuffer = 65024;  // FE00h
constexpr std::uint8_t ReadOnly = 0;  // the files are only read: a read-only one serves too

void fill_buffer(RecordFile& file) {
    std::int32_t got = handle_read(file.handle, file.buffer, file.buffer_size);
    // A failed read has been reported already and counts as nothing read.
    file.count = static_cast<std::uint16_t>(std::max(got, 0) / file.record_size);
}

// A quarter of the buffer is kept before the wanted record after a jump backwards, so
// that the next steps back are served from the buffer.
void refill(RecordFile& file) {
    if (file.backward && file.count == 0) {
        std::uint16_t current = recfile_position(file);
        std::uint16_t before = file.capacity / 4;
        recfile_seek(file, current <= before ? 0 : static_cast<std::uint16_t>(current - before));
        fill_buffer(file);
        recfile_seek(file, current);
        return;
    }
    file.first_record = static_cast<std::uint16_t>(file.first_record + file.count);
    file.index = 0;
    fill_buffer(file);
}

}  // namespace

void recfile_open(RecordFile& file, std::string_view name, std::uint16_t capacity,
                  std::uint16_t record_size) {
    file = RecordFile{};
    file.name = name;
    if (record_size == 0) {  // no record fits: nothing to open
        recfile_failed = true;
        return;
    }
    file.capacity = std::min<std::uint16_t>(capacity, LargestBuffer / record_size);
    file.record_size = record_size;
    file.buffer_size = static_cast<std::uint16_t>(file.capacity * record_size);
    file.backward = true;
    file.handle = handle_open(name, ReadOnly);
    recfile_failed = file.handle == -1;
    if (!recfile_failed) dos_getmem(file.buffer, file.buffer_size);
}

void recfile_seek(RecordFile& file, std::uint16_t record) {
    if (record >= file.first_record && record - file.first_record <= file.count) {
        file.index = static_cast<std::uint16_t>(record - file.first_record);
        return;
    }
    file.backward = record < file.first_record;
    file.first_record = record;
    file.index = 0;
    file.count = 0;
    handle_seek_record(file.handle, record, file.record_size, 0);
}

std::uint16_t recfile_position(const RecordFile& file) {
    return static_cast<std::uint16_t>(file.first_record + file.index);
}

void recfile_read(RecordFile& file, void* destination) {
    if (file.buffer == nullptr) {  // never opened, or closed: no record to give
        recfile_failed = true;
        return;
    }
    if (file.index >= file.count) refill(file);
    recfile_failed = file.index >= file.count;
    if (recfile_failed) return;
    std::memcpy(destination, file.buffer + std::size_t{file.index} * file.record_size,
                file.record_size);
    ++file.index;
}

void recfile_close(RecordFile& file) {
    if (file.buffer == nullptr) return;
    handle_close(file.handle);
    dos_freemem(file.buffer);
}
