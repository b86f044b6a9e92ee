// tests/fuzz/fuzz_support.h - the fuzz targets
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <unistd.h>

namespace qn::fuzz {

// Pixel bytes a picture may have while fuzzing: small enough that a tiny input asking for the
// largest frame still runs thousands of inputs a second.
constexpr std::size_t FUZZ_IMAGE_BYTES = std::size_t{256} << 10;

// A folder of this process for the files an input becomes (in memory when /dev/shm exists),
// removed when the process ends.
inline const std::filesystem::path& scratchFolder() {
    static const std::filesystem::path folder = [] {
        std::error_code error;
        std::filesystem::path base = std::filesystem::exists("/dev/shm", error)
                                         ? std::filesystem::path("/dev/shm")
                                         : std::filesystem::temp_directory_path();
        std::filesystem::path made = base / ("qn_fuzz_" + std::to_string(::getpid()));
        std::filesystem::remove_all(made, error);
        std::filesystem::create_directories(made);
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(scratchFolder(), ignored);
        });
        return made;
    }();
    return folder;
}

// Straight to the host: a stream object per input costs more than the write.
inline void writeBytes(const std::filesystem::path& path, const std::uint8_t* data,
                       std::size_t size) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        return;
    }
    for (std::size_t done = 0; done < size;) {
        const ssize_t wrote = ::write(fd, data + done, size - done);
        if (wrote <= 0) {
            break;
        }
        done += static_cast<std::size_t>(wrote);
    }
    ::close(fd);
}

inline std::string readBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The folder as the system names files: host path with a trailing '/'.
inline std::wstring systemFolder(const std::filesystem::path& folder) {
    return folder.wstring() + L"/";
}

// Stops the run as a crash with a reason libFuzzer's report shows.
[[noreturn]] inline void fail(const char* why) {
    std::fprintf(stderr, "fuzz check failed: %s\n", why);
    std::abort();
}

// A text as a line of ASCII for a report: other characters as \\u{XXXX}.
inline std::string printable(const std::wstring& text) {
    std::string out;
    for (wchar_t c : text) {
        if (c >= 0x20 && c < 0x7F) {
            out += static_cast<char>(c);
        } else {
            char code[16];
            std::snprintf(code, sizeof code, "\\u{%X}", static_cast<unsigned>(c));
            out += code;
        }
    }
    return out;
}

} // namespace qn::fuzz
