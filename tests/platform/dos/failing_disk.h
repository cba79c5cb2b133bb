#pragma once
// A disk that fails part-way through the writes of a test: files take so many bytes more,
// then every write to a file fails with the error given (ENOSPC: a disk that has filled up,
// EIO: a broken one). Pipes and terminals write on. Link failing_disk.cpp into the test
// program: it stands in for the host's write call.
#include <cstddef>

class FailingDisk {
  public:
    FailingDisk(std::size_t room, int error);
    ~FailingDisk();
    FailingDisk(const FailingDisk&) = delete;
    FailingDisk& operator=(const FailingDisk&) = delete;
};
