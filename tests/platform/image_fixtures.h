// tests/platform/image_fixtures.h - tests of platform/image and engine/texture
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace qn::imagetest {

using Bytes = std::vector<uint8_t>;

// Writes the low byte first and drops everything above 16 bits, so a caller may pass a wider
// value.
inline void put16(Bytes& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}
// The low half goes first, which makes all four bytes little-endian.
inline void put32(Bytes& out, uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}
// Overwrites four bytes in place, low byte first. at + 4 must not pass the end, since the index is
// not checked.
inline void set32(Bytes& out, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        out[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
    }
}

// A folder of its own for one test, removed afterwards.
class ImageFolder {
public:
    ImageFolder() {
        // A fresh name: tests of several executables may run at the same time.
        std::random_device random;
        for (int attempt = 0; attempt < 100; ++attempt) {
            root = std::filesystem::temp_directory_path() /
                   ("qn_image_" + std::to_string(random()) + "_" + std::to_string(attempt));
            // The call gives false when the name already exists, and then the next name is tried.
            // Accepting only a new folder matters because the destructor deletes everything in it.
            if (std::filesystem::create_directory(root)) {
                return;
            }
        }
    }
    ~ImageFolder() {
        // With an error code remove_all reports a failure instead of throwing, and an exception
        // leaving a destructor would end the program.
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }
    // Two copies would share one folder, and the first to be destroyed would delete it under the
    // other.
    ImageFolder(const ImageFolder&) = delete;
    ImageFolder& operator=(const ImageFolder&) = delete;

    // Writes the file and gives its system path ('\' separators).
    std::wstring write(const std::string& name, const Bytes& bytes) const {
        // Binary mode keeps the bytes as they are; text mode may change line ends on some
        // platforms. The stream closes as the function returns, so the caller can open the file at
        // once.
        std::ofstream out(root / name, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        return system(name);
    }
    std::wstring system(const std::string& name) const {
        std::wstring text = (root / name).wstring();
        for (wchar_t& c : text) {
            if (c == L'/') {
                c = L'\\';
            }
        }
        return text;
    }
    // The same file in the form the standard library takes, with the separators unchanged.
    std::filesystem::path host(const std::string& name) const { return root / name; }

private:
    std::filesystem::path root;
};

// ---------------------------------------------------------------- BMP

struct BmpSpec {
    int width = 4;
    int height = 3; // stored in the header as given (negative: top-down rows)
    int bitCount = 24;
    uint32_t compression = 0;
    // Goes into the header as given and is not compared with the palette's size, so a test can
    // make the two disagree.
    uint32_t coloursUsed = 0;
    std::vector<uint32_t> palette; // 0x00RRGGBB, written as blue, green, red, 0
    std::vector<uint32_t> masks;   // bit-field masks written after the header
    bool zeroOffset = false;       // data offset 0: the data follows the table directly
    // The value stored for the pixel in row y counted from the top: a palette index, a 16-bit
    // word, or 0x00RRGGBB for 24 and 32 bits.
    std::function<uint32_t(int x, int y)> pixel = [](int x, int y) {
        // Gives each pixel of the default 4x3 picture a different value, from 0 to 3 * 40 + 2 * 70
        // = 260.
        return static_cast<uint32_t>(x * 40 + y * 70);
    };
};

inline Bytes makeBmp(const BmpSpec& picture) {
    // Widened before the sign changes, because the lowest int cannot be negated as an int.
    const int64_t rows =
        picture.height < 0 ? -static_cast<int64_t>(picture.height) : picture.height;
    // Rounds the row up to whole 32-bit units: eleven 1-bit pixels take 4 bytes, and seven 24-bit
    // pixels take 24 instead of 21.
    const int64_t rowBytes =
        ((picture.bitCount * static_cast<int64_t>(picture.width) + 31) / 32) * 4;
    const size_t tableBytes = picture.palette.size() * 4 + picture.masks.size() * 4;
    Bytes out;
    out.push_back('B');
    out.push_back('M');
    put32(out, 0); // file size, not checked
    put16(out, 0);
    put16(out, 0);
    // 54 is the file header of 14 bytes plus the info header of 40; masks and palette follow
    // before the rows.
    put32(out, picture.zeroOffset ? 0 : static_cast<uint32_t>(54 + tableBytes));
    put32(out, 40);
    put32(out, static_cast<uint32_t>(picture.width));
    put32(out, static_cast<uint32_t>(picture.height));
    put16(out, 1);
    put16(out, static_cast<uint32_t>(picture.bitCount));
    put32(out, picture.compression);
    put32(out, 0);
    put32(out, 2835);
    put32(out, 2835);
    put32(out, picture.coloursUsed);
    put32(out, 0);
    for (uint32_t m : picture.masks) {
        put32(out, m);
    }
    for (uint32_t c : picture.palette) {
        out.push_back(static_cast<uint8_t>(c));
        out.push_back(static_cast<uint8_t>(c >> 8));
        out.push_back(static_cast<uint8_t>(c >> 16));
        out.push_back(0);
    }
    // Such a header is wanted for tests of refusal, so the file ends here instead of growing by
    // rows that make no sense or by billions of them.
    if (picture.width <= 0 || rowBytes <= 0 || rows > 4096) {
        return out;
    }
    for (int64_t stored = 0; stored < rows; ++stored) {
        // With a positive height the bottom row comes first: of 3 rows, stored row 0 is y = 2.
        const int y = static_cast<int>(picture.height > 0 ? rows - 1 - stored : stored);
        Bytes row(static_cast<size_t>(rowBytes), 0);
        for (int x = 0; x < picture.width; ++x) {
            const uint32_t v = picture.pixel(x, y);
            switch (picture.bitCount) {
            case 1:
            case 4:
            case 8: {
                const int perByte = 8 / picture.bitCount;
                // The leftmost pixel takes the highest bits: with 4 bits, pixel 0 is shifted by 4
                // and pixel 1 by 0. The value must fit its bit count or it runs into the
                // neighbour.
                const int shift = 8 - picture.bitCount * (x % perByte + 1);
                row[static_cast<size_t>(x / perByte)] |= static_cast<uint8_t>(v << shift);
                break;
            }
            case 16:
                row[2 * x] = static_cast<uint8_t>(v);
                row[2 * x + 1] = static_cast<uint8_t>(v >> 8);
                break;
            case 24:
                row[3 * x] = static_cast<uint8_t>(v);
                row[3 * x + 1] = static_cast<uint8_t>(v >> 8);
                row[3 * x + 2] = static_cast<uint8_t>(v >> 16);
                break;
            case 32:
                for (int i = 0; i < 4; ++i) {
                    row[4 * x + i] = static_cast<uint8_t>(v >> (8 * i));
                }
                break;
            default: // other bit counts keep zero rows of the right length
                break;
            }
        }
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}

// ---------------------------------------------------------------- GIF

// Packs codes least significant bit first.
class BitWriter {
public:
    void write(uint32_t code, int bits) {
        for (int i = 0; i < bits; ++i) {
            // used counts the bits taken in the last byte, and 0 means a new byte is due. The
            // 3-bit codes 4 and 5 give 4 | 5 << 3 = 0x2C; unused top bits stay 0.
            if (used == 0) {
                bytes.push_back(0);
            }
            bytes.back() |= static_cast<uint8_t>(((code >> i) & 1) << used);
            used = (used + 1) & 7;
        }
    }
    Bytes bytes;

private:
    int used = 0;
};

// Codes written with explicit sizes, for hand-made streams.
inline Bytes packCodes(const std::vector<std::pair<uint32_t, int>>& codes) {
    BitWriter w;
    for (auto [code, bits] : codes) {
        w.write(code, bits);
    }
    return w.bytes;
}

// A plain GIF LZW encoder. clearWhenFull false keeps sending codes with a full table instead
// of a clear code (the deferred clear some encoders use).
inline Bytes lzwEncode(const std::vector<uint8_t>& indices, int minimumCodeSize,
                       bool clearWhenFull = true) {
    // The clear and end codes follow the plain indices, and new strings start behind them. For a
    // minimum size of 2 these are 4, 5 and 6, and the first code has 3 bits.
    const uint32_t clear = 1u << minimumCodeSize;
    const uint32_t end = clear + 1;
    uint32_t next = clear + 2;
    int size = minimumCodeSize + 1;
    std::map<uint32_t, uint32_t> table;
    BitWriter w;
    const auto emit = [&](uint32_t code) {
        w.write(code, size);
        // The width is tested after the write but before the caller adds its entry, since a
        // decoder is one entry behind. With a minimum size of 2, entries 6 and 7 follow the first
        // two index codes; the third still goes out in 3 bits, and only then does the width become
        // 4. It stops at 12 bits, the most GIF allows.
        if (next >= (1u << size) && size < 12) {
            ++size;
        }
    };
    emit(clear);
    if (!indices.empty()) {
        uint32_t prefix = indices[0];
        for (size_t i = 1; i < indices.size(); ++i) {
            const uint32_t c = indices[i];
            // An index fits in 8 bits, so prefix code and index together give a key that no other
            // pair has.
            const uint32_t key = (prefix << 8) | c;
            auto found = table.find(key);
            if (found != table.end()) {
                prefix = found->second;
                continue;
            }
            emit(prefix);
            // With clearing, entry 4094 is the last one made and the next miss sends a clear code.
            // Without it the table fills up to 4095 and then stays as it is, with 12-bit codes to
            // the end.
            if (next < 4095 || (!clearWhenFull && next < 4096)) {
                table[key] = next++;
            } else if (clearWhenFull) {
                // The clear code must go out at the old width; only after it do both sides start
                // again with the small one.
                emit(clear);
                table.clear();
                next = clear + 2;
                size = minimumCodeSize + 1;
            }
            // The index that ended the match has not been sent yet, so it starts the next string.
            prefix = c;
        }
        emit(prefix);
    }
    emit(end);
    return w.bytes;
}

struct GifFrameSpec {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool interlaced = false;
    std::vector<uint32_t> localTable; // empty: none; else a power-of-two count of colours
    bool control = false;             // a graphic control block before the image
    int disposal = 0;
    int delay = 0;
    bool transparent = false;
    int transparentIndex = 0;
    // Every index must be below 1 << minimumCodeSize, or it would be taken for a clear, end or
    // string code.
    int minimumCodeSize = 2;
    std::vector<uint8_t> indices; // width * height, row by row (top to bottom)
    Bytes rawData;                // when set, used as the LZW data instead of encoding indices
    // Wins over rawData and indices: only the closing 0 follows the code size.
    bool noData = false;          // no data sub-blocks at all
};

struct GifSpec {
    int width = 4;
    int height = 4;
    std::vector<uint32_t> globalTable; // empty: no global table
    int background = 0;
    std::vector<GifFrameSpec> frames;
    bool trailer = true;
    bool commentBefore = false; // an application/comment extension before the first frame
};

inline void putTable(Bytes& out, const std::vector<uint32_t>& table) {
    for (uint32_t c : table) {
        out.push_back(static_cast<uint8_t>(c >> 16));
        out.push_back(static_cast<uint8_t>(c >> 8));
        out.push_back(static_cast<uint8_t>(c));
    }
}

inline int tableBits(size_t count) {
    int bits = 1;
    // Finds the smallest width that can number the table, but at least 1: 2 colours give 1, 4 give
    // 2 and 256 give 8.
    while ((size_t{1} << bits) < count) {
        ++bits;
    }
    return bits;
}

// Rows of the frame in the order an interlaced image stores them.
inline std::vector<uint8_t> interlaceRows(const std::vector<uint8_t>& indices, int width,
                                          int height) {
    std::vector<uint8_t> out;
    // The four passes over 8 rows store them as 0, 4, 2, 6, 1, 3, 5, 7.
    const int start[4] = {0, 4, 2, 1};
    const int step[4] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass) {
        for (int y = start[pass]; y < height; y += step[pass]) {
            // Needs width * height indices; with fewer, the iterators would pass the end.
            out.insert(out.end(), indices.begin() + y * width, indices.begin() + (y + 1) * width);
        }
    }
    return out;
}

inline Bytes subBlocks(const Bytes& data) {
    Bytes out;
    // Each block has its length in front, at most 255, and a length of 0 ends the list: 600 bytes
    // become blocks of 255, 255 and 90. Empty data gives the closing 0 alone.
    for (size_t at = 0; at < data.size(); at += 255) {
        const size_t n = std::min<size_t>(255, data.size() - at);
        out.push_back(static_cast<uint8_t>(n));
        out.insert(out.end(), data.begin() + static_cast<std::ptrdiff_t>(at),
                   data.begin() + static_cast<std::ptrdiff_t>(at + n));
    }
    out.push_back(0);
    return out;
}

inline Bytes makeGif(const GifSpec& picture) {
    Bytes out{'G', 'I', 'F', '8', '9', 'a'};
    put16(out, static_cast<uint32_t>(picture.width));
    put16(out, static_cast<uint32_t>(picture.height));
    uint8_t flags = 0;
    if (!picture.globalTable.empty()) {
        // The header stores the table's width less one, so four colours give 0x81. putTable writes
        // just the colours it is given, so a count that is no power of two would make a reader
        // take the following bytes for colours.
        flags = static_cast<uint8_t>(0x80 | (tableBits(picture.globalTable.size()) - 1));
    }
    out.push_back(flags);
    out.push_back(static_cast<uint8_t>(picture.background));
    out.push_back(0);
    putTable(out, picture.globalTable);
    if (picture.commentBefore) {
        // The comment's text comes in two blocks, so a reader has to follow the lengths up to the
        // 0 and cannot skip just one.
        out.insert(out.end(), {0x21, 0xFE, 3, 'h', 'i', '!', 2, 'x', 'y', 0});
    }
    for (const GifFrameSpec& f : picture.frames) {
        if (f.control) {
            out.insert(out.end(), {0x21, 0xF9, 4});
            // Disposal starts at bit 2 and bit 0 says whether the transparent index counts:
            // disposal 2 with transparency gives 0x09. The index is written below in either case.
            out.push_back(static_cast<uint8_t>((f.disposal << 2) | (f.transparent ? 1 : 0)));
            put16(out, static_cast<uint32_t>(f.delay));
            out.push_back(static_cast<uint8_t>(f.transparentIndex));
            out.push_back(0);
        }
        out.push_back(0x2C);
        put16(out, static_cast<uint32_t>(f.left));
        put16(out, static_cast<uint32_t>(f.top));
        put16(out, static_cast<uint32_t>(f.width));
        put16(out, static_cast<uint32_t>(f.height));
        uint8_t imageFlags = f.interlaced ? 0x40 : 0;
        if (!f.localTable.empty()) {
            imageFlags |= static_cast<uint8_t>(0x80 | (tableBits(f.localTable.size()) - 1));
        }
        out.push_back(imageFlags);
        putTable(out, f.localTable);
        out.push_back(static_cast<uint8_t>(f.minimumCodeSize));
        if (f.noData) {
            out.push_back(0);
            continue;
        }
        // Hand-made data goes in as it is, so for an interlaced frame it must already be in stored
        // row order; only indices are reordered here.
        Bytes data = f.rawData;
        if (data.empty()) {
            const auto stored =
                f.interlaced ? interlaceRows(f.indices, f.width, f.height) : f.indices;
            data = lzwEncode(stored, f.minimumCodeSize);
        }
        const Bytes blocks = subBlocks(data);
        out.insert(out.end(), blocks.begin(), blocks.end());
    }
    if (picture.trailer) {
        out.push_back(0x3B);
    }
    return out;
}

inline std::vector<uint32_t> fourColours() {
    // Four colours match the default minimum code size of 2, which allows the indices 0 to 3.
    return {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};
}

} // namespace qn::imagetest
