/*
 * Encodes indexed frames as one GIF in memory: header and shared colour table, an optional loop
 * block, then a control block, a descriptor and compressed pixels for each frame. compressIndices
 * turns the indices into LZW codes, and CodePacker cuts these into sub-blocks. Both write to the
 * same ByteWriter, so nothing else may be written there until finish has closed the frame's data.
 */
#include "tools/writers/gif_writer.h"

#include "tools/writers/byte_writer.h"

#include <unordered_map>

namespace qn::writers {
namespace {

// Packs variable-length codes least significant bit first into 255-byte sub-blocks.
class CodePacker {
public:
    explicit CodePacker(ByteWriter& out) : out_(out) {}

    // At most 7 bits wait between calls, so a 12-bit code brings the buffer to 19 bits at the
    // most. Code 256 at 9 bits, put into an empty buffer, sends the byte 0 and leaves a single 1
    // bit waiting.
    void put(int code, int size) {
        bitBuffer_ |= static_cast<uint32_t>(code) << bitCount_;
        bitCount_ += size;
        while (bitCount_ >= 8) {
            pushByte(static_cast<uint8_t>(bitBuffer_ & 0xFF));
            bitBuffer_ >>= 8;
            bitCount_ -= 8;
        }
    }

    // Sends the leftover bits as a last byte, its upper bits zero, and must be called once after
    // the end code.
    void finish() {
        if (bitCount_ > 0)
            pushByte(static_cast<uint8_t>(bitBuffer_ & 0xFF));
        flushBlock();
        out_.u8(0); // block terminator
    }

private:
    void pushByte(uint8_t b) {
        block_[blockSize_++] = b;
        if (blockSize_ == 255)
            flushBlock();
    }
    void flushBlock() {
        // A block of length zero would read as the terminator, so an empty one is not written.
        if (blockSize_ == 0)
            return;
        out_.u8(static_cast<uint8_t>(blockSize_));
        out_.raw(block_, static_cast<size_t>(blockSize_));
        blockSize_ = 0;
    }

    ByteWriter& out_;
    uint32_t bitBuffer_ = 0;
    int bitCount_ = 0;
    uint8_t block_[255] = {};
    int blockSize_ = 0;
};

// LZW as GIF readers expect it: the code size grows once the next free code no longer fits,
// and a clear code follows as soon as the 4096-entry table is full (readers reject a stream
// that would add entry 4096).
void compressIndices(ByteWriter& out, const std::vector<uint8_t>& pixels, int minCodeSize) {
    // With minCodeSize 8 the pixels use codes 0 to 255, clear is 256, end is 257, and the first
    // new entry is 258.
    const int clearCode = 1 << minCodeSize;
    const int endCode = clearCode + 1;
    int codeSize = minCodeSize + 1;
    int nextCode = clearCode + 2;
    std::unordered_map<uint32_t, int> table;
    table.reserve(8192);

    out.u8(static_cast<uint8_t>(minCodeSize));
    CodePacker packer(out);
    packer.put(clearCode, codeSize);
    if (pixels.empty()) {
        packer.put(endCode, codeSize);
        packer.finish();
        return;
    }
    int prefix = pixels[0];
    for (size_t i = 1; i < pixels.size(); ++i) {
        const int c = pixels[i];
        // The prefix stays below 4096 and the pixel takes 8 bits, so each pair has a key of its
        // own.
        const uint32_t key = (static_cast<uint32_t>(prefix) << 8) | static_cast<uint32_t>(c);
        auto found = table.find(key);
        if (found != table.end()) {
            prefix = found->second;
            continue;
        }
        packer.put(prefix, codeSize);
        if (nextCode < 4096) {
            // At 9 bits the width grows when nextCode reaches 513, that is, just after entry 512
            // was added.
            table.emplace(key, nextCode++);
            // The reader lags one entry behind, so it widens after reading this many codes.
            if (nextCode > (1 << codeSize) && codeSize < 12)
                ++codeSize;
        } else {
            // The clear code still goes out at the old width; the reader returns to the short
            // width only after it.
            packer.put(clearCode, codeSize);
            table.clear();
            codeSize = minCodeSize + 1;
            nextCode = clearCode + 2;
        }
        prefix = c;
    }
    packer.put(prefix, codeSize);
    packer.put(endCode, codeSize);
    packer.finish();
}

// Finds the smallest power of two that holds the entries, from 2 up to 256 colours: 5 entries give
// 3 bits, a table of 8.
int tableBits(size_t entries) {
    int bits = 1;
    while ((static_cast<size_t>(1) << bits) < entries && bits < 8)
        ++bits;
    return bits;
}

} // namespace

std::vector<uint8_t> encodeGif(int screenWidth, int screenHeight, const Palette& palette,
                               const std::vector<GifFrame>& frames, bool loop) {
    const int bits = tableBits(palette.size());
    const int entries = 1 << bits;
    ByteWriter out;
    out.text("GIF89a");
    out.u16(static_cast<uint16_t>(screenWidth));
    out.u16(static_cast<uint16_t>(screenHeight));
    // The top bit announces a global table, and both size fields hold bits - 1. For 256 colours
    // this gives 0x80 | 0x70 | 7 = 0xF7.
    out.u8(static_cast<uint8_t>(0x80 | ((bits - 1) << 4) | (bits - 1)));
    out.u8(0); // background colour index
    out.u8(0); // no aspect ratio
    for (int i = 0; i < entries; ++i) {
        // The table must have its full power-of-two length, so missing entries are filled with
        // black.
        uint32_t c = i < static_cast<int>(palette.size()) ? palette[static_cast<size_t>(i)] : 0;
        out.u8(static_cast<uint8_t>((c >> 16) & 0xFF));
        out.u8(static_cast<uint8_t>((c >> 8) & 0xFF));
        out.u8(static_cast<uint8_t>(c & 0xFF));
    }
    if (loop && frames.size() > 1) {
        out.u8(0x21);
        out.u8(0xFF);
        out.u8(11);
        out.text("NETSCAPE2.0");
        out.u8(3);
        out.u8(1);
        out.u16(0); // repeat forever
        out.u8(0);
    }
    // GIF allows no code size below 2, even for a two-colour table.
    const int minCodeSize = bits < 2 ? 2 : bits;
    for (const GifFrame& frame : frames) {
        out.u8(0x21);
        out.u8(0xF9);
        out.u8(4);
        const bool transparent = frame.transparentIndex >= 0;
        // A negative index means no transparency. Disposal 1 with a transparent index gives 5.
        out.u8(static_cast<uint8_t>(((frame.disposal & 7) << 2) | (transparent ? 1 : 0)));
        out.u16(static_cast<uint16_t>(frame.delayCentiseconds));
        out.u8(static_cast<uint8_t>(transparent ? frame.transparentIndex : 0));
        out.u8(0);

        out.u8(0x2C);
        out.u16(static_cast<uint16_t>(frame.left));
        out.u16(static_cast<uint16_t>(frame.top));
        out.u16(static_cast<uint16_t>(frame.image.width));
        out.u16(static_cast<uint16_t>(frame.image.height));
        out.u8(0); // no local table, not interlaced
        compressIndices(out, frame.image.indices, minCodeSize);
    }
    out.u8(0x3B);
    return out.take();
}

} // namespace qn::writers
