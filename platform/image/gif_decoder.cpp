// The system's own GIF reader: screen descriptor, colour tables, graphic control blocks,
// images and the frame bitmaps built from them (first frame, or all with disposal).
#include "platform/core/little_endian.h"
#include "platform/image/image_decoders.h"
#include "platform/image/image_loader.h"
#include "platform/system/message_box.h"

#include <cstring>
#include <vector>

namespace qn {

namespace {

// Turns a GIF byte stream into bitmaps of the full logical screen, one for each image that
// decodes. GifReader checks the signature, takes the screen size and global colours, then loops
// over the blocks. A graphic control block fills control, which the next image uses and clears. An
// image's sub-blocks are joined in data before decodeLzwFrame draws them. In all-frames mode a new
// frame can start from the last stored bitmap, as previousDisposal says, so images have to be
// handled in file order.
constexpr int BLOCK_EXTENSION = 0x21;
constexpr int BLOCK_IMAGE = 0x2C;
constexpr int BLOCK_TRAILER = 0x3B;
constexpr int LABEL_GRAPHIC_CONTROL = 0xF9;
constexpr int DISPOSE_KEEP = 1;
constexpr int DISPOSE_BACKGROUND = 2;

// Colour table entries as 0x00RRGGBB; entries past the table's count stay 0.
struct ColourTable {
    uint32_t entries[256] = {};
    int count = 0;

    bool read(ByteSource& source, int entryCount) {
        // Sized for the largest table: callers pass 1 << n with n from 1 to 8, so entryCount runs
        // from 2 to 256.
        uint8_t rgb[256 * 3];
        const size_t bytes = static_cast<size_t>(entryCount) * 3;
        if (source.read(rgb, bytes) != bytes) {
            return false;
        }
        count = entryCount;
        for (int i = 0; i < entryCount; ++i) {
            const uint8_t* e = rgb + 3 * i;
            // The file stores red first: bytes FF 80 00 become 0xFF8000.
            entries[i] = (static_cast<uint32_t>(e[0]) << 16) | (e[1] << 8) | e[2];
        }
        return true;
    }

    // Used when the file has no global table: index i becomes a grey with all three channels i, so
    // 0x80 gives 0x808080.
    void makeGrey() {
        count = 256;
        for (uint32_t i = 0; i < 256; ++i) {
            entries[i] = (i << 16) | (i << 8) | i;
        }
    }
};

// What the graphic control block before an image said about it.
struct GraphicControl {
    bool present = false;
    int flags = 0;
    int delay = 0; // hundredths of a second
    int transparentIndex = 0;

    bool transparent() const { return present && (flags & 1) != 0; }
    // Bits 2 to 4 hold the method. With flags 9 (binary 1001), bit 0 marks transparency and (9 >>
    // 2) & 7 gives 2, DISPOSE_BACKGROUND. Without a control block the method is 0.
    int disposal() const { return present ? (flags >> 2) & 7 : 0; }
};

class GifReader {
public:
    GifReader(ByteSource& input, bool everyFrame, const DecodeTarget& decodeTarget)
        : source(input), allFrames(everyFrame), target(decodeTarget) {}

    std::vector<std::unique_ptr<Bitmap>> read() {
        uint8_t header[6];
        const size_t got = source.read(header, sizeof header);
        if (got < 3 || std::memcmp(header, "GIF", 3) != 0) {
            report(notValidText(target.path));
            return {};
        }
        if (got == sizeof header && readScreen()) {
            if (!imageSizeAllowed(screenWidth, screenHeight, target.bitsPerPixel,
                                  target.byteLimit)) {
                report(notValidText(target.path));
                return {};
            }
            readBlocks();
        }
        if (frames.empty()) {
            report(GIF_PREMATURE_END_TEXT);
        }
        return std::move(frames);
    }

private:
    void report(const std::wstring& text) {
        if (text == GIF_CORRUPT_TEXT) {
            if (corruptReported) {
                return; // one box for a file, however many of its frames are damaged
            }
            corruptReported = true;
        }
        if (target.report) {
            target.report(text, L"Error", MB_ICONEXCLAMATION);
        }
    }

    bool readScreen() {
        uint8_t screen[7];
        if (source.read(screen, sizeof screen) != sizeof screen) {
            return false;
        }
        screenWidth = readLittle16(screen);
        screenHeight = readLittle16(screen + 2);
        const int flags = screen[4];
        background = screen[5];
        if ((flags & 0x80) != 0) {
            // The low three bits give the table size: 0 means 1 << 1 = 2 entries, 7 means 1 << 8 =
            // 256.
            return global.read(source, 1 << ((flags & 7) + 1));
        }
        global.makeGrey();
        return true;
    }

    // Blocks until the trailer, the end of the file, or the first decoded frame when only one
    // is wanted.
    void readBlocks() {
        for (;;) {
            const int block = source.readByte();
            // A missing trailer is no error: the frames decoded so far are kept.
            if (block < 0 || block == BLOCK_TRAILER) {
                return;
            }
            // A byte that is neither an extension nor an image start is passed over, and the loop
            // tries the next one.
            if (block == BLOCK_EXTENSION) {
                if (!readExtension()) {
                    return;
                }
            } else if (block == BLOCK_IMAGE) {
                // A corrupt image does not stop the loop if its sub-block chain was complete. With
                // only one frame wanted, the next image is then tried.
                if (!readImage() || (!allFrames && !frames.empty()) || framesFull) {
                    return;
                }
            }
        }
    }

    bool readExtension() {
        const int label = source.readByte();
        if (label < 0) {
            return false;
        }
        if (label == LABEL_GRAPHIC_CONTROL) {
            // The sub-block's length byte comes first, so the fields start at block[1].
            uint8_t block[5];
            if (source.read(block, sizeof block) != sizeof block) {
                return false;
            }
            control.present = true;
            control.flags = block[1];
            control.delay = readLittle16(block + 2);
            control.transparentIndex = block[4];
            return source.readByte() >= 0; // the terminator
        }
        return skipSubBlocks();
    }

    // Sub-blocks: a length byte and that many bytes, until a length 0. False at end of file.
    bool skipSubBlocks() {
        // A length is a single byte, so 255 bytes hold the longest sub-block.
        uint8_t chunk[255];
        for (;;) {
            const int length = source.readByte();
            if (length < 0) {
                return false;
            }
            if (length == 0) {
                return true;
            }
            if (source.read(chunk, static_cast<size_t>(length)) != static_cast<size_t>(length)) {
                return false;
            }
        }
    }

    // The data sub-blocks joined, followed by 4 spare zero bytes for the code window. False
    // when the file ended inside the chain (what was read is kept).
    bool readData() {
        data.clear();
        uint8_t chunk[255];
        bool complete = false;
        for (;;) {
            const int length = source.readByte();
            if (length <= 0) {
                complete = length == 0;
                break;
            }
            const size_t got = source.read(chunk, static_cast<size_t>(length));
            // The bytes of a short read are kept too, so a cut-off file can still show the part of
            // the picture that arrived.
            data.insert(data.end(), chunk, chunk + got);
            if (got != static_cast<size_t>(length)) {
                break;
            }
        }
        data.insert(data.end(), 4, 0);
        return complete;
    }

    // The starting picture of a new frame in all-frames mode, from the previous frame's
    // disposal method.
    void prepareFrame(Bitmap& bitmap) {
        // The first frame has no predecessor, and a single wanted frame never builds on another.
        // Disposal values other than the two below leave the bitmap as it was created.
        if (!allFrames || frames.empty()) {
            return;
        }
        const Bitmap& previous = *frames.back();
        if (previousDisposal == DISPOSE_KEEP) {
            copyRect(bitmap, previous, 0, 0, 0, 0, -1, -1, NO_KEY);
        } else if (previousDisposal == DISPOSE_BACKGROUND) {
            // control already describes the frame about to be drawn; only previousDisposal is
            // carried over from the frame before it.
            const int index = control.transparent() ? control.transparentIndex : background;
            drawRect(bitmap, global.entries[index & 0xFF], 0, 0, -1, -1, true);
        }
    }

    // False at end of file (the block loop then ends).
    bool readImage() {
        uint8_t descriptor[9];
        if (source.read(descriptor, sizeof descriptor) != sizeof descriptor) {
            return false;
        }
        GifFrameRect rect;
        rect.left = readLittle16(descriptor);
        rect.top = readLittle16(descriptor + 2);
        rect.width = readLittle16(descriptor + 4);
        rect.height = readLittle16(descriptor + 6);
        const int flags = descriptor[8];
        rect.interlaced = (flags & 0x40) != 0;
        ColourTable local;
        // Points at the global table or at local, which lives until this method returns and so
        // covers the decodeFrame call.
        const ColourTable* table = &global;
        if ((flags & 0x80) != 0) {
            if (!local.read(source, 1 << ((flags & 7) + 1))) {
                return false;
            }
            table = &local;
        }
        const int minimumCodeSize = source.readByte();
        if (minimumCodeSize < 0) {
            return false;
        }
        // The result is held back until after decoding: a broken chain is still drawn from what
        // was read, and only then ends the block loop.
        const bool chainComplete = readData();
        decodeFrame(rect, *table, minimumCodeSize);
        // A control block applies to one image. Without this reset its delay and transparency
        // would carry over to a following image that has none.
        control = GraphicControl{};
        return chainComplete;
    }

    void decodeFrame(const GifFrameRect& rect, const ColourTable& table, int minimumCodeSize) {
        // Every frame bitmap made for the file counts against the limit, the dropped ones
        // too: a frame that would pass it is refused before it is decoded.
        const size_t frameBytes = static_cast<size_t>(rowStride(screenWidth, target.bitsPerPixel)) *
                                  static_cast<size_t>(screenHeight);
        if (frameBytes > target.byteLimit - bytesMade) {
            framesFull = true;
            return;
        }
        bytesMade += frameBytes;
        auto bitmap = createBitmapOfDepth(screenWidth, screenHeight, target.bitsPerPixel,
                                          target.followsScreen);
        prepareFrame(*bitmap);
        if (control.present) {
            bitmap->frameTime = static_cast<float>(control.delay) / 100.0f; // hundredths
            bitmap->transparent = control.transparent();
            if (bitmap->transparent) {
                bitmap->keyColour = table.entries[control.transparentIndex];
            }
        }
        uint32_t native[256];
        for (int i = 0; i < 256; ++i) {
            native[i] = bitmap->nativeColour(table.entries[i]);
        }
        if (!decodeLzwFrame(data.data(), data.size() - 4, minimumCodeSize, native, *bitmap, rect)) {
            report(GIF_CORRUPT_TEXT);
            return;
        }
        previousDisposal = control.disposal();
        frames.push_back(std::move(bitmap));
    }

    ByteSource& source;
    bool allFrames;
    const DecodeTarget& target;
    int screenWidth = 0;
    int screenHeight = 0;
    int background = 0;
    ColourTable global;
    GraphicControl control;
    std::vector<uint8_t> data;
    std::vector<std::unique_ptr<Bitmap>> frames;
    int previousDisposal = 0;
    bool framesFull = false;
    size_t bytesMade = 0; // pixel bytes of the frame bitmaps made so far
    bool corruptReported = false;
};

} // namespace

std::vector<std::unique_ptr<Bitmap>> decodeGif(ByteSource& source, bool allFrames,
                                               const DecodeTarget& target) {
    GifReader reader(source, allFrames, target);
    return reader.read();
}

} // namespace qn
