// platform/properties/line_reader.h - platform-internal
#pragma once

#include <cstdio>
#include <string>

namespace qn {

// Reads a UTF-8 text stream as wide lines: a carriage return before a line feed is dropped,
// invalid bytes become U+FFFD and a leading byte-order mark is skipped. Like a wide line
// reader with a fixed buffer, one read returns at most maxChars characters and stops after a
// line feed (which it keeps); the rest of a longer line comes with the next reads.
class PropertiesLineReader {
public:
    explicit PropertiesLineReader(std::FILE* stream) : stream_(stream) {}

    // False at the end of the stream.
    bool readLine(std::wstring& out, std::size_t maxChars);
    bool atEnd();
    // Whether the last read reached the end of its physical line.
    bool lineEnded() const { return position_ >= pending_.size(); }
    // Drops what is left of the current physical line; true when something was left.
    bool skipRestOfLine();

private:
    bool fillPending();

    std::FILE* stream_;
    std::string bytes_;
    std::wstring pending_;
    std::size_t position_ = 0;
    bool firstLine_ = true;
};

} // namespace qn
