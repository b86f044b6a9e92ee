/*
 * Decodes a byte stream one physical line at a time into pending_, which readLine hands out in
 * pieces by advancing position_. A new line is fetched only once position_ reaches the end, so
 * atEnd may itself consume input.
 */
#include "platform/properties/line_reader.h"

#include "platform/core/utf8.h"

namespace qn {

bool PropertiesLineReader::fillPending() {
    // One buffer for all the lines of the file: a line costs no allocation of its own.
    std::string& bytes = bytes_;
    bytes.clear();
    int c = 0;
    while ((c = getc_unlocked(stream_)) != EOF) {
        bytes += static_cast<char>(c);
        if (c == '\n') {
            break;
        }
    }
    if (bytes.empty()) {
        return false;
    }
    // For "a\r\n" this erases one byte at index 1, leaving "a\n".
    if (bytes.size() >= 2 && bytes[bytes.size() - 1] == '\n' && bytes[bytes.size() - 2] == '\r') {
        bytes.erase(bytes.size() - 2, 1);
    }
    if (firstLine_ && bytes.starts_with("\xEF\xBB\xBF")) {
        bytes.erase(0, 3);
    }
    firstLine_ = false;
    pending_ = fromUtf8(bytes);
    position_ = 0;
    return true;
}

bool PropertiesLineReader::atEnd() {
    // Loops because a first line holding only a byte-order mark fills pending_ with nothing.
    while (position_ >= pending_.size()) {
        if (!fillPending()) {
            return true;
        }
    }
    return false;
}

bool PropertiesLineReader::readLine(std::wstring& out, std::size_t maxChars) {
    out.clear();
    if (maxChars == 0 || atEnd()) {
        return false;
    }
    // With maxChars 4, "abcdef\n" comes out as "abcd", then "ef\n".
    std::size_t end = position_;
    while (end < pending_.size() && end - position_ < maxChars) {
        if (pending_[end++] == L'\n') {
            break;
        }
    }
    out.assign(pending_, position_, end - position_);
    position_ = end;
    return true;
}

bool PropertiesLineReader::skipRestOfLine() {
    const bool left = !lineEnded();
    // Using up the line makes the next read fetch another.
    position_ = pending_.size();
    return left;
}

} // namespace qn
