/*
 * Exercises the screen from framebuffer to output: the layout at two densities, the bars painted
 * into it, the PNG written from it and the backend that Present hands it to. Drawing changes the
 * surface that ScreenSurface gives access to, so the tests copy it before a step and compare
 * ranges of rows afterwards. Size and density come from the configuration of the device in use.
 * The window tests replace the function that opens windows, so that opening, reuse and closing can
 * be followed without a desktop.
 */
#include <png.h>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "device/Clock.h"
#include "device/Config.h"
#include "display/Backend.h"
#include "display/Screen.h"
#include "display/SdlBackend.h"
#include "support/CaseName.h"
#include "support/TempDevice.h"
#include "windows.h"

namespace nimbrel::display {
namespace {

struct ScreenCase {
    std::string name;
    int width;
    int height;
    int dpi;
    int captionHeight;
    int softKeyHeight;
};

void PrintTo(const ScreenCase& c, std::ostream* out)
{
    *out << c.name;
}

class ScreenAtDpi : public ::testing::TestWithParam<ScreenCase> {
protected:
    // The device member is constructed before SetUp runs, so the settings go to that device. They
    // are made here so that they are in place before a test body first asks for the layout or the
    // surface.
    void SetUp() override
    {
        device::SetConfig("screen.width", std::to_string(GetParam().width));
        device::SetConfig("screen.height", std::to_string(GetParam().height));
        device::SetConfig("screen.dpi", std::to_string(GetParam().dpi));
    }

    test::TempDevice device;
};

// Pixels of a PNG file read back as 0x00RRGGBB.
std::vector<std::uint32_t> ReadPng(const std::filesystem::path& path, int& width, int& height)
{
    // Reading takes two steps: the first call fills in the size, then the pixel format is chosen
    // and the buffer is measured from both. A failure returns no pixels and leaves width and
    // height untouched, so the zeros passed by PngHoldsTheFrame fail its size checks.
    png_image image;
    std::memset(&image, 0, sizeof image);
    // libpng wants the structure zeroed and its version set before the first call, and reports an
    // error otherwise.
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return {};
    image.format = PNG_FORMAT_RGB;
    std::vector<unsigned char> rgb(PNG_IMAGE_SIZE(image));
    // A row stride of 0 means rows packed without padding, which the index i * 3 below depends on.
    if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr))
        return {};
    width = int(image.width);
    height = int(image.height);
    std::vector<std::uint32_t> pixels(std::size_t(width) * height);
    // Three bytes become one number: 0x12, 0x34, 0x56 give 0x123456. The surface keeps its pixels
    // the same way, so the two vectors can be compared directly.
    for (std::size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = (std::uint32_t(rgb[i * 3]) << 16) | (std::uint32_t(rgb[i * 3 + 1]) << 8) | rgb[i * 3 + 2];
    return pixels;
}

// Compares the rows from top up to, but not including, bottom, so two adjoining bands can be
// checked without sharing a row. An empty range counts as equal. Both surfaces must have the same
// width and reach down to bottom, because the loop takes its width from a and checks neither
// height.
bool RowsDiffer(const gdi::Surface& a, const gdi::Surface& b, LONG top, LONG bottom)
{
    for (LONG y = top; y < bottom; ++y) {
        for (int x = 0; x < a.width; ++x) {
            if (a.pixels[std::size_t(y) * a.width + x] != b.pixels[std::size_t(y) * b.width + x])
                return true;
        }
    }
    return false;
}

// The three bands must meet without gap or overlap. At 96 dpi the caption takes rows 0 to 19, the
// client 20 to 293 and the soft keys 294 to 319. At 192 dpi the client takes rows 40 to 587.
TEST_P(ScreenAtDpi, LayoutSplitsScreenIntoCaptionClientAndSoftKeys)
{
    const FrameLayout& layout = Layout();
    const ScreenCase& c = GetParam();
    EXPECT_EQ(layout.screen.right, c.width);
    EXPECT_EQ(layout.screen.bottom, c.height);
    EXPECT_EQ(layout.caption.top, 0);
    EXPECT_EQ(layout.caption.bottom, c.captionHeight);
    EXPECT_EQ(layout.client.top, c.captionHeight);
    EXPECT_EQ(layout.client.bottom, c.height - c.softKeyHeight);
    EXPECT_EQ(layout.softKeys.top, c.height - c.softKeyHeight);
    EXPECT_EQ(layout.softKeys.bottom, c.height);
    EXPECT_EQ(ScreenSurface().width, c.width);
    EXPECT_EQ(ScreenSurface().height, c.height);
    // The platform's metrics agree with the frame.
    EXPECT_EQ(GetSystemMetrics(SM_CYCAPTION), c.captionHeight);
    // The client's height alone: 294 - 20 = 274 at 96 dpi, 588 - 40 = 548 at 192 dpi.
    EXPECT_EQ(GetSystemMetrics(SM_CYFULLSCREEN), layout.client.bottom - layout.client.top);
}

TEST_P(ScreenAtDpi, BarsPaintOnlyTheirOwnRows)
{
    const FrameLayout& layout = Layout();
    // This has to be a copy; a reference would follow the drawing below, and nothing would ever
    // differ.
    const gdi::Surface before = ScreenSurface();
    DrawCaption(u"Messages");
    const gdi::Surface afterCaption = ScreenSurface();
    EXPECT_TRUE(RowsDiffer(before, afterCaption, layout.caption.top, layout.caption.bottom));
    EXPECT_FALSE(RowsDiffer(before, afterCaption, layout.caption.bottom, layout.screen.bottom));

    DrawSoftKeys(SoftKey{u"New", true}, SoftKey{u"Menu", true});
    const gdi::Surface afterKeys = ScreenSurface();
    std::vector<std::u16string> labels;
    for (const auto& drawn : SoftKeyBarTexts())
        labels.push_back(drawn.text);
    EXPECT_EQ(labels, (std::vector<std::u16string>{u"New", u"Menu"}));
    EXPECT_TRUE(RowsDiffer(afterCaption, afterKeys, layout.softKeys.top, layout.softKeys.bottom));
    EXPECT_FALSE(RowsDiffer(afterCaption, afterKeys, layout.screen.top, layout.softKeys.top));

    // A disabled key is drawn differently from an enabled one.
    DrawSoftKeys(SoftKey{u"New", false}, SoftKey{u"Menu", true});
    EXPECT_TRUE(RowsDiffer(afterKeys, ScreenSurface(), layout.softKeys.top, layout.softKeys.bottom));
}

// Draws what a list screen shows: two items of a two-line list, the first
// selected, with separators under each, as the program's list drawing does.
void DrawSampleList(int dpi)
{
    const FrameLayout& layout = Layout();
    // The origin is the client's top left corner, so the coordinates below count from there and
    // not from the corner of the screen.
    HDC dc = gdi::CreateDeviceContext(&ScreenSurface(), POINT{layout.client.left, layout.client.top}, layout.client,
        nullptr);
    const int width = layout.client.right - layout.client.left;
    // Adding half of 96 rounds to the nearest pixel: 144 / 96 gives 1 at 96 dpi, and 240 / 96
    // gives 2 at 192 dpi.
    const int line = (dpi + 48) / 96;
    // The two minus signs cancel, so the height is positive, which GDI takes as the height of the
    // whole character cell. At 96 dpi that is 1248 / 72 = 17 here and 1152 / 72 = 16 for the
    // normal font.
    HFONT bold = CreateFontW(-(dpi * -13) / 72, 0, 0, 0, FW_BOLD, 0, 0, 0, 0, 0, 0, 0, 0, u"");
    HFONT normal = CreateFontW(-(dpi * -12) / 72, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, u"");
    HPEN pen = CreatePen(PS_SOLID, line, GetSysColor(COLOR_BTNFACE));
    // Margin, a line in each font and the separator: 5 + 17 + 16 + 1 = 39 pixels at 96 dpi, 10 +
    // 34 + 32 + 2 = 78 at 192 dpi.
    const int itemHeight = (dpi * 5 + 48) / 96 + 17 * dpi / 96 + 16 * dpi / 96 + line;
    const struct {
        const char16_t* first;
        const char16_t* second;
    } items[] = {{u"Groups", u"Send a text to a group of contacts"}, {u"Scheduled messages", u"3 messages waiting"},
        {u"Statistics", u"Messages per contact, day and hour"}};
    HGDIOBJ oldFont = SelectObject(dc, bold);
    HGDIOBJ oldPen = SelectObject(dc, pen);
    for (int i = 0; i < 3; ++i) {
        const bool selected = i == 0;
        // The separator is kept out of the background: at 96 dpi the second item fills rows 39 to
        // 76 and its line is drawn at 77.
        RECT bounds{0, i * itemHeight, width, (i + 1) * itemHeight - line};
        FillRect(dc, &bounds, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
        SetBkColor(dc, GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
        SetTextColor(dc, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
        const int h = bounds.bottom - bounds.top;
        const int margin = (dpi * 5 + 48) / 96;
        // The first text sits at the bottom of the upper half and the second at the top of the
        // lower half, so they meet in the middle and spare room goes to the outer edges.
        RECT first{margin, bounds.top, width - margin, bounds.top + h / 2};
        SelectObject(dc, bold);
        DrawTextW(dc, items[i].first, -1, &first, DT_SINGLELINE | DT_BOTTOM | DT_END_ELLIPSIS | DT_NOPREFIX);
        RECT second{margin, bounds.bottom - h / 2, width - margin, bounds.bottom};
        SelectObject(dc, normal);
        DrawTextW(dc, items[i].second, -1, &second, DT_SINGLELINE | DT_TOP | DT_END_ELLIPSIS | DT_NOPREFIX);
        MoveToEx(dc, 0, (i + 1) * itemHeight - line, nullptr);
        LineTo(dc, width, (i + 1) * itemHeight - line);
    }
    // GDI does not delete a pen or font properly while it is selected, so the old ones go back
    // into the context first.
    SelectObject(dc, oldFont);
    SelectObject(dc, oldPen);
    DeleteObject(bold);
    DeleteObject(normal);
    DeleteObject(pen);
    gdi::DestroyDeviceContext(dc);
}

TEST_P(ScreenAtDpi, PngHoldsTheFrame)
{
    DrawCaption(u"Nimbrel");
    DrawSampleList(GetParam().dpi);
    DrawSoftKeys(SoftKey{u"Select", true}, SoftKey{u"&Menu", true});
    Present(FrameContent::Windows);

    // The picture stays in the build tree for a person to look at.
    const std::filesystem::path folder = NIMBREL_TEST_OUTPUT_DIR;
    std::filesystem::create_directories(folder);
    const std::filesystem::path file = folder / ("frame-" + std::to_string(GetParam().dpi) + ".png");
    std::string error;
    ASSERT_TRUE(WritePng(file, &error)) << error;

    int width = 0;
    int height = 0;
    const std::vector<std::uint32_t> pixels = ReadPng(file, width, height);
    ASSERT_EQ(width, GetParam().width);
    ASSERT_EQ(height, GetParam().height);
    // PNG is lossless, so the file must give back the framebuffer pixel for pixel.
    EXPECT_EQ(pixels, ScreenSurface().pixels);
    // A successful write must leave no file with this suffix beside the picture.
    EXPECT_FALSE(std::filesystem::exists(file.string() + ".partial"));
}

INSTANTIATE_TEST_SUITE_P(Display, ScreenAtDpi,
    ::testing::Values(ScreenCase{"qvga_96dpi", 240, 320, 96, 20, 26}, ScreenCase{"vga_192dpi", 480, 640, 192, 40, 52}),
    test::NameOfCase());

TEST(CaptionClock, RepaintsWhenTheMinuteChanges)
{
    test::TempDevice device;
    device::SetClock(1767225600LL * 1000000 + 30 * 1000000);  // half a minute past a full minute
    // With the clock frozen, time moves only through AdvanceClock, so a slow run cannot slip into
    // the next minute between the calls.
    device::FreezeClock();
    DrawCaption(u"Nimbrel");
    const gdi::Surface before = ScreenSurface();
    EXPECT_FALSE(RefreshCaptionClock()) << "same minute";

    // 30 s plus 40 s is 70 s, which is 10 s into the next minute.
    device::AdvanceClock(40LL * 1000000);
    EXPECT_TRUE(RefreshCaptionClock());
    const FrameLayout& layout = Layout();
    EXPECT_TRUE(RowsDiffer(before, ScreenSurface(), layout.caption.top, layout.caption.bottom));
    EXPECT_FALSE(RowsDiffer(before, ScreenSurface(), layout.caption.bottom, layout.screen.bottom));
    // The repaint above has already recorded the new minute, so there is nothing left to do.
    EXPECT_FALSE(RefreshCaptionClock());
}

TEST(Png, UnwritablePathFailsWithReason)
{
    test::TempDevice device;
    std::string error;
    EXPECT_FALSE(WritePng(device.Path() / "no-such-folder" / "shot.png", &error));
    EXPECT_NE(error.find("No such file"), std::string::npos) << error;
    // The folder exists this time; what is refused is a surface without pixels.
    EXPECT_FALSE(WritePng(gdi::Surface(), device.Path() / "empty.png", &error));
}

// A backend that counts the frames it is given and, when asked, tells when
// it goes.
class CountingBackend : public Backend {
public:
    // Both pointers are borrowed: the variables behind them must outlive the backend, whose
    // destructor may still write through closed.
    explicit CountingBackend(int* frames, bool* closed = nullptr) : frames_(frames), closed_(closed) {}
    ~CountingBackend() override
    {
        if (closed_)
            *closed_ = true;
    }
    const char* Name() const override { return "counting"; }
    void Present(const gdi::Surface& frame) override
    {
        // Empty frames are not counted, so a count also shows that real pixels arrived.
        if (frame.width > 0)
            ++*frames_;
    }

private:
    int* frames_;
    bool* closed_;
};

TEST(Backend, PresentReachesTheBackendInUse)
{
    test::TempDevice device;
    int frames = 0;
    auto previous = SetBackend(std::make_unique<CountingBackend>(&frames));
    Present(FrameContent::BarsOnly);
    Present(FrameContent::Windows);
    EXPECT_EQ(frames, 2);
    EXPECT_STREQ(CurrentBackend().Name(), "counting");
    // Putting the old backend back destroys the counting one within this statement, while frames
    // is still alive.
    SetBackend(std::move(previous));
    EXPECT_STRNE(CurrentBackend().Name(), "counting");
}

// display.backend sdl with the window's opener replaced: the configuration
// decides as it does for the real window, and the test sees each opening.
class WindowOpening : public ::testing::Test {
protected:
    WindowOpening()
    {
        // The maker captures this fixture. It notes the options before it decides, so refused
        // attempts are counted in opened_ as well.
        SetWindowBackendMaker([this](const SdlOptions& options, std::string* error) -> std::unique_ptr<Backend> {
            opened_.push_back(options);
            if (refuse_) {
                *error = "refused by the test";
                return nullptr;
            }
            closed_ = false;
            return std::make_unique<CountingBackend>(&frames_, &closed_);
        });
        device::SetConfig("display.backend", "sdl");
        device::SetConfig("display.scale", "3");
    }
    ~WindowOpening() override
    {
        // The backend goes first, because its destructor writes to closed_; then the maker goes,
        // because it would otherwise keep pointing at a dead fixture.
        SetBackend(nullptr);
        SetWindowBackendMaker(nullptr);
    }

    test::TempDevice device_;
    std::vector<SdlOptions> opened_;
    int frames_ = 0;
    bool closed_ = false;
    bool refuse_ = false;
};

TEST_F(WindowOpening, OpensAtTheFirstFrameWithWindowsAndTakesEveryFrameAfter)
{
    // Using the screen and presenting its bars opens nothing.
    Layout();
    DrawCaption(u"Nimbrel");
    Present(FrameContent::BarsOnly);
    EXPECT_STREQ(CurrentBackend().Name(), "headless");
    EXPECT_TRUE(opened_.empty());

    Present(FrameContent::Windows);
    ASSERT_EQ(opened_.size(), 1u);
    EXPECT_EQ(opened_[0].width, 240);
    EXPECT_EQ(opened_[0].height, 320);
    EXPECT_EQ(opened_[0].scale, 3);
    EXPECT_STREQ(CurrentBackend().Name(), "counting");
    // The two bars-only steps before left no count, since no counting backend existed yet; the
    // next two frames bring it to 3.
    EXPECT_EQ(frames_, 1) << "the frame that opened the window is shown in it";

    // Once open, a frame of bars alone (the caption's clock) reaches it too,
    // and later frames open nothing more.
    Present(FrameContent::BarsOnly);
    Present(FrameContent::Windows);
    EXPECT_EQ(frames_, 3);
    EXPECT_EQ(opened_.size(), 1u);
}

TEST_F(WindowOpening, AnotherDeviceKeepsTheWindowItAlsoAsksForAndHeadlessClosesIt)
{
    Present(FrameContent::BarsOnly);
    // A move to a device that asks for a window too, before any was
    // opened, opens none: the window still waits for windows.
    test::TempDevice second;
    // A new device starts out headless, so each one that should keep the window has to ask for it
    // before the next Present.
    device::SetConfig("display.backend", "sdl");
    Present(FrameContent::BarsOnly);
    EXPECT_TRUE(opened_.empty());
    Present(FrameContent::Windows);
    EXPECT_EQ(opened_.size(), 1u);

    test::TempDevice third;
    device::SetConfig("display.backend", "sdl");
    Present(FrameContent::Windows);
    EXPECT_EQ(opened_.size(), 1u) << "the open window stays";
    EXPECT_FALSE(closed_);

    // This device keeps the default setting, and the first frame presented on it is what closes
    // the window.
    test::TempDevice headless;
    Present(FrameContent::Windows);
    EXPECT_TRUE(closed_) << "a headless device closes the window";
    EXPECT_STREQ(CurrentBackend().Name(), "headless");
    EXPECT_EQ(opened_.size(), 1u);
}

TEST_F(WindowOpening, AWindowThatCannotOpenLeavesTheScreenHeadlessWithOneNote)
{
    refuse_ = true;
    ::testing::internal::CaptureStderr();
    // The second frame is there to show that a refusal is remembered: without that, opened_ would
    // hold two entries and the note would appear twice.
    Present(FrameContent::Windows);
    Present(FrameContent::Windows);
    const std::string note = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(opened_.size(), 1u) << "tried once, not at every frame";
    EXPECT_STREQ(CurrentBackend().Name(), "headless");
    EXPECT_EQ(note, "nimbrel: no sdl window, the screen stays headless: refused by the test\n");
}

}  // namespace
}  // namespace nimbrel::display
