// The system's own BMP reader: file and information headers, colour table or bit-field masks,
// pixel rows of 1, 4, 8, 16, 24 or 32 bits, bottom-up or top-down, converted into a top-down
// bitmap of the target depth.
#include "platform/core/little_endian.h"
#include "platform/image/image_decoders.h"
#include "platform/system/message_box.h"

#include <bit>
#include <cstring>
#include <vector>

namespace qn {

namespace {

constexpr size_t FILE_HEADER_SIZE = 14;
constexpr size_t INFO_HEADER_SIZE = 40;
constexpr uint32_t COMPRESSION_RGB = 0;
constexpr uint32_t COMPRESSION_BITFIELDS = 3;

struct BmpInfo {
    int64_t width = 0;
    int64_t height = 0; // negative: top-down rows
    int bitCount = 0;
    uint32_t compression = 0;
    uint32_t coloursUsed = 0;
};

// One channel of a bit-field pixel: the mask's position and width, widened to 8 bits by
// repeating its bits.
struct Channel {
    uint32_t mask = 0;
    int shift = 0;
    int bits = 0;

    explicit Channel(uint32_t m) : mask(m) {
        if (m != 0) {
            shift = std::countr_zero(m);
            bits = 32 - std::countl_zero(m) - shift;
        }
    }
    uint32_t expand(uint32_t pixel) const {
        if (bits == 0) {
            return 0;
        }
        const uint32_t v = (pixel & mask) >> shift;
        if (bits >= 8) {
            return (v >> (bits - 8)) & 0xFF;
        }
        // v has fewer than 8 bits: repeat them from the top of the byte downwards.
        uint32_t out = 0;
        for (int pos = 8 - bits; pos > -bits; pos -= bits) {
            out |= pos >= 0 ? v << pos : v >> -pos;
        }
        return out & 0xFF;
    }
};

// Turns one stored row of the file into 0x00RRGGBB colours.
class RowConverter {
public:
    RowConverter(const BmpInfo& info, const std::vector<uint32_t>& palette, uint32_t redMask,
                 uint32_t greenMask, uint32_t blueMask)
        : bitCount(info.bitCount), colours(palette), red(redMask), green(greenMask),
          blue(blueMask) {}

    void convert(const uint8_t* row, int width, uint32_t* out) const {
        switch (bitCount) {
        case 1:
        case 4:
        case 8:
            convertIndexed(row, width, out);
            break;
        case 16:
            for (int x = 0; x < width; ++x) {
                out[x] = fields(readLittle16(row + 2 * x));
            }
            break;
        case 24:
            for (int x = 0; x < width; ++x) {
                const uint8_t* p = row + 3 * x;
                out[x] = (static_cast<uint32_t>(p[2]) << 16) | (p[1] << 8) | p[0];
            }
            break;
        default:
            for (int x = 0; x < width; ++x) {
                out[x] = fields(readLittle32(row + 4 * x));
            }
            break;
        }
    }

private:
    uint32_t fields(uint32_t pixel) const {
        return (red.expand(pixel) << 16) | (green.expand(pixel) << 8) | blue.expand(pixel);
    }

    // Pixels are packed from the most significant bits of each byte. The palette always has
    // 256 entries (black past the file's table), so every index has a colour.
    void convertIndexed(const uint8_t* row, int width, uint32_t* out) const {
        if (bitCount == 8) {
            for (int x = 0; x < width; ++x) {
                out[x] = colours[row[x]];
            }
            return;
        }
        const uint32_t mask = (1u << bitCount) - 1;
        int x = 0;
        for (const uint8_t* byte = row; x < width; ++byte) {
            for (int shift = 8 - bitCount; shift >= 0 && x < width; shift -= bitCount) {
                out[x++] = colours[(*byte >> shift) & mask];
            }
        }
    }

    int bitCount;
    const std::vector<uint32_t>& colours;
    Channel red;
    Channel green;
    Channel blue;
};

bool formatAccepted(const BmpInfo& info) {
    if (info.width <= 0 || info.height == 0) {
        return false;
    }
    switch (info.bitCount) {
    case 1:
    case 4:
    case 8:
    case 24:
        return info.compression == COMPRESSION_RGB;
    case 16:
    case 32:
        return info.compression == COMPRESSION_RGB || info.compression == COMPRESSION_BITFIELDS;
    default:
        return false;
    }
}

void reportInvalid(const DecodeTarget& target) {
    if (target.report) {
        target.report(notValidBmpText(target.path), L"Error", MB_ICONEXCLAMATION);
    }
}

} // namespace

bool decodeBmp(ByteSource& source, Bitmap& bitmap, const DecodeTarget& target) {
    bitmap.release();
    uint8_t fileHeader[FILE_HEADER_SIZE];
    if (source.read(fileHeader, sizeof fileHeader) != sizeof fileHeader ||
        readLittle16(fileHeader) != 0x4D42 || readLittle16(fileHeader + 6) != 0 ||
        readLittle16(fileHeader + 8) != 0) {
        return false;
    }
    const uint32_t dataOffset = readLittle32(fileHeader + 10);
    uint8_t infoHeader[INFO_HEADER_SIZE];
    if (source.read(infoHeader, sizeof infoHeader) != sizeof infoHeader ||
        readLittle32(infoHeader) != INFO_HEADER_SIZE) {
        return false;
    }
    BmpInfo info;
    info.width = static_cast<int32_t>(readLittle32(infoHeader + 4));
    info.height = static_cast<int32_t>(readLittle32(infoHeader + 8));
    info.bitCount = readLittle16(infoHeader + 14);
    info.compression = readLittle32(infoHeader + 16);
    info.coloursUsed = readLittle32(infoHeader + 32);

    // Colour table: the colours-used field (its low 16 bits) when set, else the full palette
    // of an indexed picture, else none.
    size_t tableEntries = 0;
    if (info.coloursUsed != 0) {
        tableEntries = info.coloursUsed & 0xFFFF;
    } else if (info.bitCount >= 1 && info.bitCount <= 8) {
        tableEntries = size_t{1} << info.bitCount;
    }
    const int64_t absHeight = info.height < 0 ? -info.height : info.height;
    const int64_t rowBytes = rowStride(info.width, info.bitCount);
    // Refuse what cannot be a picture we would allocate before reading any of it.
    if (info.width > 0 &&
        (!imageSizeAllowed(info.width, absHeight, 32, target.byteLimit) ||
         !imageSizeAllowed(info.width, absHeight, info.bitCount, target.byteLimit))) {
        reportInvalid(target);
        return false;
    }
    const size_t dataSize = rowBytes > 0 ? static_cast<size_t>(rowBytes * absHeight) : 0;

    // Bit-field masks follow the information header, before any colour table.
    uint32_t masks[3] = {0, 0, 0};
    if (info.compression == COMPRESSION_BITFIELDS) {
        uint8_t maskBytes[12];
        if (source.read(maskBytes, sizeof maskBytes) != sizeof maskBytes) {
            return false;
        }
        for (int i = 0; i < 3; ++i) {
            masks[i] = readLittle32(maskBytes + 4 * i);
        }
    } else if (info.bitCount == 16) {
        masks[0] = 0x7C00;
        masks[1] = 0x03E0;
        masks[2] = 0x001F;
    } else {
        masks[0] = 0xFF0000;
        masks[1] = 0x00FF00;
        masks[2] = 0x0000FF;
    }

    std::vector<uint8_t> table(tableEntries * 4);
    if (!table.empty() && source.read(table.data(), table.size()) != table.size()) {
        return false;
    }
    if (dataOffset != 0 && !source.seek(dataOffset)) {
        return false;
    }
    std::vector<uint8_t> data(dataSize);
    if (dataSize > 0 && source.read(data.data(), dataSize) != dataSize) {
        return false;
    }

    if (!formatAccepted(info)) {
        reportInvalid(target);
        return false;
    }
    // Palette entries are stored blue, green, red, reserved.
    std::vector<uint32_t> palette(256, 0);
    if (info.bitCount <= 8) {
        const size_t used = std::min(tableEntries, size_t{1} << info.bitCount);
        for (size_t i = 0; i < used; ++i) {
            const uint8_t* e = &table[4 * i];
            palette[i] = (static_cast<uint32_t>(e[2]) << 16) | (e[1] << 8) | e[0];
        }
    }
    if (!bitmap.allocate(static_cast<int>(info.width), static_cast<int>(absHeight),
                         target.bitsPerPixel)) {
        reportInvalid(target);
        return false;
    }
    bitmap.followsScreen = target.followsScreen;

    const RowConverter converter(info, palette, masks[0], masks[1], masks[2]);
    std::vector<uint32_t> colours(static_cast<size_t>(info.width));
    const bool bottomUp = info.height > 0;
    for (int y = 0; y < bitmap.height; ++y) {
        const int fileRow = bottomUp ? bitmap.height - 1 - y : y;
        converter.convert(&data[static_cast<size_t>(fileRow) * static_cast<size_t>(rowBytes)],
                          bitmap.width, colours.data());
        if (bitmap.bitsPerPixel == 16) {
            uint16_t* out = bitmap.row16(y);
            for (int x = 0; x < bitmap.width; ++x) {
                out[x] = toRgb565(colours[static_cast<size_t>(x)]);
            }
        } else {
            std::memcpy(bitmap.row32(y), colours.data(), colours.size() * sizeof(uint32_t));
        }
    }
    return true;
}

} // namespace qn
