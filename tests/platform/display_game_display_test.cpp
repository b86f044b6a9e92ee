// The game display: the frame-buffer decision, opening and closing, the key list, and the copy
// into display memory for each orientation, pitch layout and pixel doubling.
#include "platform/display/game_display.h"
#include "platform/image/bitmap.h"

#include <gtest/gtest.h>

#include <vector>

namespace qn {
namespace {

// Display memory of a given layout, addressed like the real thing through signed pitches, with
// a guard band around it so stray writes show.
struct FakeDisplayMemory {
    int width;
    int height;
    // Both pitches are in bytes: xPitch leads to the pixel on the right, yPitch to the pixel
    // below. Storage by rows has an xPitch of 2, storage by columns a yPitch of 2, and a negative
    // pitch runs backwards through memory.
    long xPitch;
    long yPitch;
    // Counted in 16-bit words, at each end.
    static constexpr size_t GUARD = 64;
    std::vector<uint16_t> words;
    // Points into words, so a copy of this struct would still address the memory of the original.
    // Hand it on by reference.
    uint8_t* frame = nullptr;

    // Exactly w * h words lie between the guards, so the pitches must describe a layout without
    // gaps. For 40 x 30 by columns that means 60 bytes per column and 2 per pixel.
    FakeDisplayMemory(int w, int h, long xp, long yp)
        : width(w), height(h), xPitch(xp), yPitch(yp),
          words(static_cast<size_t>(w) * h + 2 * GUARD, GUARD_WORD) {
        // Pixel (0, 0) sits where every pixel's address stays inside the memory.
        long offset = 0;
        // With xPitch -60 and w = 40 the origin moves up by 60 * 39 = 2340 bytes, which puts pixel
        // (39, 0) at the start of the memory.
        if (xPitch < 0) {
            offset += -xPitch * (w - 1);
        }
        if (yPitch < 0) {
            offset += -yPitch * (h - 1);
        }
        frame = reinterpret_cast<uint8_t*>(words.data() + GUARD) + offset;
        // Only the pixels are cleared, through the same addressing the tests use, so the guards
        // keep their pattern. From here on 0 means that nothing has been written to a pixel.
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                *at(x, y) = 0;
            }
        }
    }
    static constexpr uint16_t GUARD_WORD = 0xDEAD;
    // The result is writable although the method is const, because only the pointer is const here
    // and not the memory behind it.
    uint16_t* at(int x, int y) const {
        return reinterpret_cast<uint16_t*>(frame + x * xPitch + y * yPitch);
    }
    // Walks inwards from both ends at once, comparing word i and its mirror image at size - 1 - i.
    bool guardsIntact() const {
        for (size_t i = 0; i < GUARD; ++i) {
            if (words[i] != GUARD_WORD || words[words.size() - 1 - i] != GUARD_WORD) {
                return false;
            }
        }
        return true;
    }
};

class FakeService : public GameDeviceService {
public:
    // Keeps a reference, so the memory must outlive the service and the display that owns it.
    explicit FakeService(FakeDisplayMemory& memory) : memory(memory) {}

    FakeDisplayMemory& memory;
    // With these defaults the raw frame buffer is chosen: the text names no iPAQ and the major
    // version is 5. Tests change the fields before opening the devices to reach the other choices.
    std::wstring oem = L"Quarnet emulator";
    int osMajor = 5;
    bool dram = false;
    bool haveRaw = true;
    int systemWidth = 480;
    int beginDraws = 0;
    int endDraws = 0;
    int closes = 0;
    int inputCloses = 0;
    int suspends = 0;
    int resumes = 0;
    int writes = 0;

    // Opening succeeds only for full screen, so passing false leaves the display closed.
    bool openDisplay(Window*, bool fullScreen) override { return fullScreen; }
    DisplayProperties displayProperties() override {
        return DisplayProperties{memory.width,
                                 memory.height,
                                 memory.xPitch,
                                 memory.yPitch,
                                 16,
                                 DISPLAY_FORMAT_DIRECT | DISPLAY_FORMAT_565};
    }
    uint8_t* beginDraw() override {
        ++beginDraws;
        return memory.frame;
    }
    void endDraw() override { ++endDraws; }
    bool isDisplayDramBuffer() override { return dram; }
    void closeDisplay() override { ++closes; }
    bool openInput() override { return true; }
    GameKeyList defaultKeys() override { return GameKeyList{0x26, 0x28, 0x25, 0x27, {1, 2, 3, 4}}; }
    void closeInput() override { ++inputCloses; }
    void suspend() override { ++suspends; }
    void resume() override { ++resumes; }
    // Describes the same memory as displayProperties and beginDraw, so pictures land in the same
    // place whichever source is chosen. On failure the record is left untouched.
    bool rawFrameBuffer(RawFrameBuffer& record) override {
        if (!haveRaw) {
            return false;
        }
        record = RawFrameBuffer{RAW_FRAME_BUFFER_565,
                                16,
                                memory.frame,
                                static_cast<int>(memory.xPitch),
                                static_cast<int>(memory.yPitch),
                                memory.width,
                                memory.height};
        return true;
    }
    std::wstring oemInfo() override { return oem; }
    int osMajorVersion() override { return osMajor; }
    int systemScreenWidth() override { return systemWidth; }
    // The count tells whether a presentation reported a copy, which the pixels alone cannot show
    // when nothing was due to change.
    void displayWritten() override { ++writes; }
};

// Values are distinct and nonzero while width * height is at most 65535. Beyond that the 16-bit
// value wraps, so counting nonzero pixels suits small bitmaps only; the 240 x 320 ones are
// compared pixel by pixel.
std::unique_ptr<Bitmap> numbered(int width, int height) {
    auto bitmap = createBitmapOfDepth(width, height, 16);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Distinct, never 0: every pixel's origin can be told.
            bitmap->row16(y)[x] = static_cast<uint16_t>(1 + x + y * width);
        }
    }
    return bitmap;
}

// ---- decisions ----

TEST(FrameBufferDecision, OemTextChoosesTheFixedLayoutOnlyForIpaqWithoutH38) {
    // The service and the raw record differ in size and pitch, so the properties that come back
    // show which of them was used.
    const DisplayProperties service{240, 320, 2, 480, 16, 0xA0};
    const RawFrameBuffer raw{RAW_FRAME_BUFFER_565, 16, nullptr, 2, 960, 480, 640};
    struct Case {
        const wchar_t* oem;
        int osMajor;
        bool dram;
        FramePointerSource expected;
    };
    // The text is looked at first: "iPAQ" without "H38" gives the fixed address whatever the
    // version or DRAM flag. Otherwise a DRAM buffer or major version 5 selects the raw frame
    // buffer, and what remains uses begin draw. The H3800 and H3870 rows differ in the version
    // alone and so end at different sources.
    const Case cases[] = {
        {L"Compaq iPAQ H3600", 3, false, FramePointerSource::FixedAddress},
        {L"iPAQ", 5, true, FramePointerSource::FixedAddress},
        {L"HP iPAQ H3800", 3, false, FramePointerSource::BeginDraw},
        {L"HP iPAQ H3870", 5, false, FramePointerSource::RawFrameBuffer},
        {L"ipaq h3600", 3, false, FramePointerSource::BeginDraw}, // case-sensitive
        {L"IPAQ", 3, true, FramePointerSource::RawFrameBuffer},
        {L"Quarnet emulator", 4, false, FramePointerSource::BeginDraw},
        {L"Quarnet emulator", 4, true, FramePointerSource::RawFrameBuffer},
        {L"Quarnet emulator", 5, false, FramePointerSource::RawFrameBuffer},
    };
    for (const Case& c : cases) {
        const FrameBufferDecision d = decideFrameBuffer(c.oem, c.osMajor, c.dram, service, raw);
        // Narrows the text one character at a time for the message, which is enough for the ASCII
        // names in the table.
        EXPECT_EQ(d.source, c.expected) << std::string(c.oem, c.oem + wcslen(c.oem));
        switch (d.source) {
        case FramePointerSource::FixedAddress:
            // These pitches come from neither input. A column of 320 pixels takes 640 bytes, and
            // the minus sign means that the next column to the right lies lower in memory.
            EXPECT_EQ(d.properties, (DisplayProperties{240, 320, -640, 2, 16, 0xA8}));
            break;
        case FramePointerSource::RawFrameBuffer:
            EXPECT_EQ(d.properties, (DisplayProperties{480, 640, 2, 960, 16, 1}));
            break;
        case FramePointerSource::BeginDraw:
            EXPECT_EQ(d.properties, service);
            break;
        }
    }
}

TEST(GameDisplay, FixedLayoutIsRecordedButNoFixedAddressIsUsed) {
    FakeDisplayMemory memory(240, 320, 2, 480);
    auto service = std::make_unique<FakeService>(memory);
    service->oem = L"Compaq iPAQ H3630";
    // Taken before the move. The reference stays valid because the display owns the service from
    // then on.
    FakeService& fake = *service;
    GameDisplay display(std::move(service));
    // The second argument asks for the display, the third for the input.
    display.openGameDevices(nullptr, true, false);
    EXPECT_EQ(display.framePointerSource(), FramePointerSource::FixedAddress);
    EXPECT_EQ(display.displayProperties().xPitch, -640);
    EXPECT_FALSE(display.hasFramePointer());
    // Without display memory the display does not stay open: pictures go to the window.
    EXPECT_FALSE(display.displayOpen());
    EXPECT_EQ(fake.closes, 1);
    auto bitmap = numbered(240, 320);
    // With the display closed this call must return without touching memory or reporting a write.
    display.presentToDisplay(*bitmap, 0, 0, nullptr, 0);
    EXPECT_EQ(fake.writes, 0);
    EXPECT_EQ(*memory.at(0, 0), 0);
}

TEST(GameDisplay, NoDisplayMemoryLeavesTheDisplayClosed) {
    FakeDisplayMemory memory(240, 320, 2, 480);
    // Begin draw gives nothing.
    class NoMemory : public FakeService {
    public:
        using FakeService::FakeService;
        // Still counts the call, so the test can tell a failed begin draw from one that was never
        // tried.
        uint8_t* beginDraw() override {
            ++beginDraws;
            return nullptr;
        }
    };
    auto service = std::make_unique<NoMemory>(memory);
    // Version 3 without a DRAM buffer leads to begin draw, the one source this class disables.
    service->osMajor = 3;
    FakeService& fake = *service;
    GameDisplay display(std::move(service));
    display.openGameDevices(nullptr, true, true);
    EXPECT_EQ(fake.beginDraws, 1);
    EXPECT_FALSE(display.displayOpen());
    // Input opens independently of the display, so the failure above does not affect it.
    EXPECT_TRUE(display.inputOpen());
    display.closeGameDevices();
    // End draw belongs only to a begin draw that returned memory.
    EXPECT_EQ(fake.endDraws, 0);
    // One close in total, although closeGameDevices runs after the failed opening.
    EXPECT_EQ(fake.closes, 1);
}

TEST(GameDisplay, OpeningReadsVgaAndTheFramePointerClosingReleasesIt) {
    FakeDisplayMemory memory(480, 640, 2, 960);
    auto service = std::make_unique<FakeService>(memory);
    FakeService& fake = *service;
    // Version 4 without a DRAM buffer selects begin draw, which makes the begin and end calls
    // countable.
    fake.osMajor = 4;
    GameDisplay display(std::move(service));
    EXPECT_FALSE(display.displayOpen());
    display.openGameDevices(nullptr, true, true);
    EXPECT_TRUE(display.displayOpen());
    EXPECT_TRUE(display.inputOpen());
    EXPECT_TRUE(display.vga());
    EXPECT_TRUE(display.nativeVga());
    EXPECT_EQ(display.framePointerSource(), FramePointerSource::BeginDraw);
    EXPECT_TRUE(display.hasFramePointer());
    EXPECT_EQ(fake.beginDraws, 1);
    display.suspend();
    display.resume();
    EXPECT_EQ(fake.suspends, 1);
    EXPECT_EQ(fake.resumes, 1);
    display.closeGameDevices();
    EXPECT_FALSE(display.displayOpen());
    EXPECT_FALSE(display.inputOpen());
    EXPECT_FALSE(display.hasFramePointer());
    // Closing gives back the pointer taken by the single begin draw.
    EXPECT_EQ(fake.endDraws, 1);
    EXPECT_EQ(fake.closes, 1);
    EXPECT_EQ(fake.inputCloses, 1);
    display.closeGameDevices(); // closing twice does nothing more
    EXPECT_EQ(fake.closes, 1);
}

TEST(GameDisplay, VgaIsNativeOnlyWithAScreen480Wide) {
    FakeDisplayMemory memory(480, 640, 2, 960);
    auto service = std::make_unique<FakeService>(memory);
    // The memory is 480 wide but the system reports 240. This combination is the one in which
    // presentToDisplay doubles pixels.
    service->systemWidth = 240;
    GameDisplay display(std::move(service));
    display.openGameDevices(nullptr, true, false);
    EXPECT_TRUE(display.vga());
    EXPECT_FALSE(display.nativeVga());
    EXPECT_FALSE(display.inputOpen());
}

TEST(GameDisplay, KeyListGetsTheFourButtonCodes) {
    FakeDisplayMemory memory(240, 320, 2, 480);
    GameDisplay display(std::make_unique<FakeService>(memory));
    // Before opening there is no key list, and a button reads as 0.
    EXPECT_EQ(display.buttonCode(GameButton::A), 0);
    display.openGameDevices(nullptr, false, true);
    EXPECT_FALSE(display.displayOpen());
    // The service supplied 1 to 4 for the buttons; opening replaces them with 0xC1 to 0xC4, while
    // the arrow codes checked below pass through unchanged.
    EXPECT_EQ(display.buttonCode(GameButton::A), 0xC1);
    EXPECT_EQ(display.buttonCode(GameButton::B), 0xC2);
    EXPECT_EQ(display.buttonCode(GameButton::C), 0xC3);
    EXPECT_EQ(display.buttonCode(GameButton::Start), 0xC4);
    EXPECT_EQ(display.keyList().up, 0x26);
    EXPECT_EQ(display.keyList().left, 0x25);
}

// ---- presentation ----

// Opens a display over memory through the raw frame buffer.
std::unique_ptr<GameDisplay> openOver(FakeDisplayMemory& memory, int systemWidth,
                                      FakeService** fakeOut = nullptr) {
    // The default version 5 is what leads to the raw frame buffer here. The memory must outlive
    // the returned display, and the pointer given through fakeOut is valid only as long as that
    // display.
    auto service = std::make_unique<FakeService>(memory);
    service->systemWidth = systemWidth;
    // The pointer has to be read before the move below, which leaves service empty.
    if (fakeOut != nullptr) {
        *fakeOut = service.get();
    }
    auto display = std::make_unique<GameDisplay>(std::move(service));
    display->openGameDevices(nullptr, true, false);
    return display;
}

// Where source pixel (i, j) of a W x H bitmap lands, placed at (x, y) as a whole.
Point expectedPosition(int orientation, int W, int H, int x, int y, int i, int j) {
    // Orientation 1 turns counter-clockwise and brings the right edge of the bitmap to the top:
    // with W = 8, source (7, 0) lands on (x, y). Orientation 2 turns clockwise: with H = 12,
    // source (0, 0) lands on (x + 11, y). Either turn covers an area H wide and W high.
    switch (orientation) {
    case 1:
        return {x + j, y + W - 1 - i};
    case 2:
        return {x + H - 1 - j, y + i};
    default:
        return {x + i, y + j};
    }
}

struct Layout {
    long xPitch;
    long yPitch;
    const char* name;
};

// GoogleTest finds this overload through the namespace of Layout, so it has to stay beside the
// type. Failed cases are then labelled by name.
void PrintTo(const Layout& layout, std::ostream* os) {
    *os << layout.name;
}

class PresentLayouts : public ::testing::TestWithParam<std::tuple<Layout, int>> {};

// Five layouts times three orientations give 15 cases. The negative pitches cover memory that runs
// right to left or bottom to top.
INSTANTIATE_TEST_SUITE_P(PitchesAndOrientations, PresentLayouts,
                         ::testing::Combine(::testing::Values(Layout{2, 2 * 40, "rows"},
                                                              Layout{2 * 30, 2, "columns"},
                                                              Layout{-2 * 30, 2, "columnsMirrored"},
                                                              Layout{2 * 30, -2, "columnsUpward"},
                                                              Layout{2, -2 * 40, "rowsUpward"}),
                                            ::testing::Values(0, 1, 2)));

TEST_P(PresentLayouts, EveryPixelLandsWhereItsOrientationSends) {
    const auto [layout, orientation] = GetParam();
    // A 40 x 30 display stored by rows (|y pitch| 80 bytes) or by columns (|x pitch| 60).
    FakeDisplayMemory memory(40, 30, layout.xPitch, layout.yPitch);
    FakeService* fake = nullptr;
    auto display = openOver(memory, 240, &fake);
    ASSERT_TRUE(display->hasFramePointer());
    // Width and height are swapped for the quarter turns, so the picture always covers 12 x 8
    // display pixels. Placed at (5, 3) it fits the 40 x 30 display and nothing is cut.
    const int W = orientation == 0 ? 12 : 8;
    const int H = orientation == 0 ? 8 : 12;
    auto bitmap = numbered(W, H);
    display->presentToDisplay(*bitmap, 5, 3, nullptr, orientation);
    EXPECT_EQ(fake->writes, 1);
    int written = 0;
    for (int j = 0; j < H; ++j) {
        for (int i = 0; i < W; ++i) {
            const Point p = expectedPosition(orientation, W, H, 5, 3, i, j);
            ASSERT_EQ(*memory.at(p.x, p.y), bitmap->row16(j)[i])
                << layout.name << " o" << orientation << " " << i << "," << j;
            ++written;
        }
    }
    // The loop above proves that the wanted pixels are right; this count proves that no others
    // were written. The guards cover writes outside the display.
    int nonZero = 0;
    for (int y = 0; y < memory.height; ++y) {
        for (int x = 0; x < memory.width; ++x) {
            nonZero += *memory.at(x, y) != 0;
        }
    }
    EXPECT_EQ(nonZero, written);
    EXPECT_TRUE(memory.guardsIntact());
}

TEST(Present, OrientationTwoCopiesEachRowIntoADisplayColumnDownwards) {
    // y pitch 2 bytes: a display column is contiguous, so each source row is one block.
    FakeDisplayMemory memory(32, 24, 2 * 24, 2);
    auto display = openOver(memory, 240);
    auto bitmap = numbered(24, 32); // logical landscape for a quarter turn
    display->presentToDisplay(*bitmap, 0, 0, nullptr, 2);
    for (int j = 0; j < 32; ++j) {
        // Source row j is display column 31 - j, top to bottom, contiguous in memory.
        const uint16_t* column = memory.at(31 - j, 0);
        for (int i = 0; i < 24; ++i) {
            // Plain indexing down the column works only because the y pitch equals the size of one
            // pixel.
            ASSERT_EQ(column[i], bitmap->row16(j)[i]) << i << "," << j;
        }
    }
    EXPECT_TRUE(memory.guardsIntact());
}

TEST(Present, RectangleIsClippedToTheBitmapBeforePositioning) {
    FakeDisplayMemory memory(40, 40, 2, 80);
    auto display = openOver(memory, 240);
    auto bitmap = numbered(10, 8);
    // Reaches beyond the bitmap on every side: only the bitmap's own pixels are copied, each
    // at its upright position.
    const Rect rect{-5, 2, 30, 50};
    display->presentToDisplay(*bitmap, 4, 6, &rect, 0);
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 40; ++x) {
            const int i = x - 4;
            const int j = y - 6;
            const bool copied = i >= 0 && i < 10 && j >= 2 && j < 8;
            ASSERT_EQ(*memory.at(x, y), copied ? bitmap->row16(j)[i] : 0) << x << "," << y;
        }
    }
    // For a quarter turn the clipped rectangle decides the position: the right part of the
    // bitmap goes to the top of the display.
    FakeDisplayMemory turned(40, 40, 2, 80);
    auto display1 = openOver(turned, 240);
    // Clipped to {6, 0, 10, 8}. In orientation 1 column 9 goes to display row 0 and column 6 to
    // row 3, the same places they have when the whole bitmap is shown.
    const Rect right{6, -3, 99, 99};
    display1->presentToDisplay(*bitmap, 0, 0, &right, 1);
    for (int j = 0; j < 8; ++j) {
        for (int i = 6; i < 10; ++i) {
            const Point p = expectedPosition(1, 10, 8, 0, 0, i, j);
            ASSERT_EQ(*turned.at(p.x, p.y), bitmap->row16(j)[i]) << i << "," << j;
        }
    }
    EXPECT_EQ(*turned.at(0, 4), 0); // column 5 of the bitmap was not part of the rectangle
}

// A part one row high or one column wide is copied like any other, and an orientation other
// than the two quarter turns is upright.
TEST(Present, ARectangleOfOneRowOrOneColumnIsCopiedInEveryOrientation) {
    auto bitmap = numbered(10, 8);
    for (int orientation : {0, 1, 2, 3, -1}) {
        // The first rectangle is one row of 7 pixels, the second one column of 6.
        for (const Rect& rect : {Rect{2, 3, 9, 4}, Rect{4, 1, 5, 7}}) {
            SCOPED_TRACE(testing::Message() << "orientation " << orientation << ", rect "
                                            << rect.left << "," << rect.top);
            // New memory for each combination, since the count below must not include pixels of an
            // earlier picture.
            FakeDisplayMemory memory(20, 20, 2, 40);
            auto display = openOver(memory, 240);
            display->presentToDisplay(*bitmap, 1, 2, &rect, orientation);
            int written = 0;
            for (int y = 0; y < 20; ++y) {
                for (int x = 0; x < 20; ++x) {
                    written += *memory.at(x, y) != 0 ? 1 : 0;
                }
            }
            EXPECT_EQ(written, (rect.right - rect.left) * (rect.bottom - rect.top));
            for (int j = rect.top; j < rect.bottom; ++j) {
                for (int i = rect.left; i < rect.right; ++i) {
                    const Point p = expectedPosition(
                        orientation == 3 || orientation < 0 ? 0 : orientation, 10, 8, 1, 2, i, j);
                    ASSERT_EQ(*memory.at(p.x, p.y), bitmap->row16(j)[i]) << i << "," << j;
                }
            }
        }
    }
}

TEST(Present, RectangleOutsideTheBitmapCopiesNothing) {
    FakeDisplayMemory memory(20, 20, 2, 40);
    FakeService* fake = nullptr;
    auto display = openOver(memory, 240, &fake);
    auto bitmap = numbered(10, 10);
    // Right and bottom are exclusive. The first rectangle starts just past the last column, the
    // second ends just before the first, and the third has no width.
    for (const Rect& rect : {Rect{10, 0, 20, 10}, Rect{-10, -10, 0, 5}, Rect{3, 3, 3, 9}}) {
        display->presentToDisplay(*bitmap, 0, 0, &rect, 0);
    }
    // An empty copy is not reported as a write either.
    EXPECT_EQ(fake->writes, 0);
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 20; ++x) {
            ASSERT_EQ(*memory.at(x, y), 0);
        }
    }
}

TEST(Present, PartsOffTheDisplayAreCutInEveryOrientation) {
    for (int orientation = 0; orientation < 3; ++orientation) {
        FakeDisplayMemory memory(16, 16, 2, 32);
        auto display = openOver(memory, 240);
        const int W = 12;
        const int H = 10;
        auto bitmap = numbered(W, H);
        // The first two positions cut the picture at the top left and the bottom right; the other
        // two put it wholly off the display in each orientation.
        for (const Point at : {Point{-5, -4}, Point{9, 11}, Point{-20, 3}, Point{3, 40}}) {
            display->presentToDisplay(*bitmap, at.x, at.y, nullptr, orientation);
            for (int j = 0; j < H; ++j) {
                for (int i = 0; i < W; ++i) {
                    const Point p = expectedPosition(orientation, W, H, at.x, at.y, i, j);
                    // The memory is shared by the four positions, so older pictures remain in it.
                    // Only pixels due to be visible now are compared, and the guards catch writes
                    // beyond the ends of the memory.
                    if (p.x >= 0 && p.x < 16 && p.y >= 0 && p.y < 16) {
                        ASSERT_EQ(*memory.at(p.x, p.y), bitmap->row16(j)[i])
                            << "o" << orientation << " at " << at.x << "," << at.y;
                    }
                }
            }
            ASSERT_TRUE(memory.guardsIntact()) << "o" << orientation;
        }
    }
}

TEST(Present, PixelDoublingFillsVgaFromAQuarterSizedPicture) {
    FakeDisplayMemory memory(480, 640, 2, 960);
    auto display = openOver(memory, 240); // VGA memory, 240-wide screen
    ASSERT_TRUE(display->vga());
    ASSERT_FALSE(display->nativeVga());
    auto bitmap = numbered(240, 320);
    display->presentToDisplay(*bitmap, 0, 0, nullptr, 0);
    for (int y = 0; y < 640; ++y) {
        for (int x = 0; x < 480; ++x) {
            // Integer division maps each 2 x 2 block to one source pixel: display (479, 639) shows
            // source (239, 319).
            ASSERT_EQ(*memory.at(x, y), bitmap->row16(y / 2)[x / 2]) << x << "," << y;
        }
    }
    EXPECT_TRUE(memory.guardsIntact());
    // A quarter turn of a 320 x 240 picture fills it too.
    FakeDisplayMemory turned(480, 640, 2, 960);
    auto display2 = openOver(turned, 240);
    auto landscape = numbered(320, 240);
    display2->presentToDisplay(*landscape, 0, 0, nullptr, 2);
    for (int y = 0; y < 640; ++y) {
        for (int x = 0; x < 480; ++x) {
            // Inverts orientation 2: display (0, 0) shows column 0 of source row 239. The
            // assertion on p.x checks that this inverse agrees with the forward mapping.
            const Point p = expectedPosition(2, 320, 240, 0, 0, y / 2, 239 - x / 2);
            ASSERT_EQ(p.x, x / 2);
            ASSERT_EQ(*turned.at(x, y), landscape->row16(239 - x / 2)[y / 2]) << x << "," << y;
        }
    }
}

// Doubling in every orientation, with the picture hanging over each edge of the display: each
// source pixel that lands on the 240 x 320 picture grid fills its 2 x 2 block, nothing else is
// written.
TEST(Present, PixelDoublingFollowsEveryOrientationAndIsCutAtTheEdges) {
    const int W = 20;
    const int H = 12;
    auto bitmap = numbered(W, H);
    for (int orientation = 0; orientation < 3; ++orientation) {
        // Positions are in picture pixels, before doubling. The first hangs over the top left, the
        // second over the bottom right, and the third lies wholly inside.
        for (const Point at : {Point{-5, -3}, Point{230, 312}, Point{100, 150}}) {
            FakeDisplayMemory memory(480, 640, 2, 960);
            auto display = openOver(memory, 240);
            display->presentToDisplay(*bitmap, at.x, at.y, nullptr, orientation);
            int visible = 0;
            for (int j = 0; j < H; ++j) {
                for (int i = 0; i < W; ++i) {
                    const Point p = expectedPosition(orientation, W, H, at.x, at.y, i, j);
                    if (p.x < 0 || p.x >= 240 || p.y < 0 || p.y >= 320) {
                        continue;
                    }
                    // Upright at (-5, -3), 15 columns and 9 rows stay visible. That is 135 source
                    // pixels and 540 display pixels in the count below.
                    ++visible;
                    for (const Point d : {Point{0, 0}, Point{1, 0}, Point{0, 1}, Point{1, 1}}) {
                        ASSERT_EQ(*memory.at(2 * p.x + d.x, 2 * p.y + d.y), bitmap->row16(j)[i])
                            << "o" << orientation << " at " << at.x << "," << at.y << " pixel " << i
                            << "," << j;
                    }
                }
            }
            int nonZero = 0;
            for (int y = 0; y < 640; ++y) {
                for (int x = 0; x < 480; ++x) {
                    nonZero += *memory.at(x, y) != 0;
                }
            }
            EXPECT_EQ(nonZero, 4 * visible) << "o" << orientation << " at " << at.x << "," << at.y;
            EXPECT_TRUE(memory.guardsIntact()) << "o" << orientation;
        }
    }
}

TEST(Present, NativeVgaCopiesOneToOne) {
    FakeDisplayMemory memory(480, 640, 2, 960);
    auto display = openOver(memory, 480);
    ASSERT_TRUE(display->nativeVga());
    auto bitmap = numbered(240, 320);
    display->presentToDisplay(*bitmap, 0, 0, nullptr, 0);
    // The last source pixel holds 76800, which wraps to 11264. As this is not 0, untouched memory
    // cannot pass for a copy.
    EXPECT_EQ(*memory.at(239, 319), bitmap->row16(319)[239]);
    // The first pixels beyond the right and bottom edges stay 0, which doubling would have filled.
    EXPECT_EQ(*memory.at(240, 0), 0);
    EXPECT_EQ(*memory.at(0, 320), 0);
}

TEST(Present, OnlySixteenBitBitmapsAreCopied) {
    FakeDisplayMemory memory(20, 20, 2, 40);
    FakeService* fake = nullptr;
    auto display = openOver(memory, 240, &fake);
    auto deep = createBitmapOfDepth(10, 10, 32);
    // A white pixel would show up as a nonzero value if the bitmap were copied in any form.
    deep->setPixel(0, 0, 0xFFFFFF);
    display->presentToDisplay(*deep, 0, 0, nullptr, 0);
    EXPECT_EQ(fake->writes, 0);
    EXPECT_EQ(*memory.at(0, 0), 0);
}

} // namespace
} // namespace qn
