#pragma once

#include <utility>

// An open file of the C runtime (PlatformFile.h), closed when its owner
// goes: the file layer's one owner of open files.
class FileDescriptor
{
public:
    FileDescriptor() = default;
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    ~FileDescriptor() { reset(); }
    FileDescriptor(FileDescriptor &&other) noexcept : m_fd(other.release()) {}
    FileDescriptor &operator=(FileDescriptor &&other) noexcept
    {
        if (this != &other) {
            reset();
            m_fd = other.release();
        }
        return *this;
    }
    FileDescriptor(const FileDescriptor &) = delete;
    FileDescriptor &operator=(const FileDescriptor &) = delete;

    bool isOpen() const { return m_fd >= 0; }
    int get() const { return m_fd; }
    // Gives the file up without closing it.
    int release() { return std::exchange(m_fd, -1); }
    // Closes the file now. Returns 0, or -1 with errno set: a close can be
    // where a system reports that written bytes did not reach the disk.
    int close();
    // Closes the file, if one is open, ignoring failures.
    void reset();

private:
    int m_fd = -1;
};
