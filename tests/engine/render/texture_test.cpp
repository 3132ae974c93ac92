// A picture loaded from a file may let its pixels go while nothing reads or draws them, and decodes the file again
// when they are next needed. A load reads the file once.

#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <iterator>
#include <fstream>
#include <string>
#include <vector>

#include "engine/render/texture.hpp"

namespace Engine::Testing {
namespace {

namespace fs = std::filesystem;

// Drives Texture2D through the states a picture from a file can be in: decoded, released, loaded
// undecoded, or changed in memory. The tests write small files into a temporary folder or walk the
// content folder, then read pictures through calls such as Pixels and GetPixel, which must bring
// absent pixels back from the file. A plain Load serves as the reference where an undecoded load
// is checked. Because a later read goes back to the path, a test's file has to stay in place and
// unchanged until its last read, unless its loss is what is tested.
class ReleasedPictures : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time out of each other's
        // folders; within one process the tests reuse the name, since TearDown removes the folder
        // after each.
        folder = fs::temp_directory_path() / ("vantorel-texture-" + std::to_string(getpid()));
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    // Fills the left 20 of 40 units and leaves the right half clear, so one picture can show both
    // a coloured and a transparent pixel. At width 64 the scale is 1.6, which gives 64×32 with the
    // edge at x = 32. The stream is a temporary, closed before the path is returned, so the file
    // is complete when it is loaded.
    fs::path WriteSvg(const std::string& name, const std::string& fill) {
        const fs::path file = folder / name;
        std::ofstream(file) << R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="20" viewBox="0 0 40 20">)"
                            << R"(<rect x="0" y="0" width="20" height="20" fill=")" << fill << R"("/></svg>)";
        return file;
    }

    // Copies the pixels out, so that the result can still be compared after the picture has
    // released its own.
    static std::vector<Color32> Copy(const Texture2D& texture) {
        const auto pixels = texture.Pixels();
        return {pixels.begin(), pixels.end()};
    }

    fs::path folder;
};

TEST_F(ReleasedPictures, KeepTheirSizeAndDecodeTheSamePixelsWhenNextRead) {
    const auto picture = Texture2D::Load(WriteSvg("half.svg", "#ff0000"), 64);
    ASSERT_NE(picture, nullptr);
    ASSERT_EQ(picture->Width(), 64);
    ASSERT_EQ(picture->Height(), 32);
    const auto decoded = Copy(*picture);
    EXPECT_EQ(picture->GetPixel(8, 8), Color32(255, 0, 0, 255));

    picture->ReleasePixels();
    EXPECT_EQ(picture->Width(), 64);
    EXPECT_EQ(picture->Height(), 32);
    EXPECT_EQ(Copy(*picture), decoded);

    // Released a second time so that GetPixel, and not Pixels as above, is the call that has to
    // bring the pixels back.
    picture->ReleasePixels();
    EXPECT_EQ(picture->GetPixel(60, 8).a, 0) << "the right half is clear";
    EXPECT_EQ(picture->EncodeToPng().empty(), false);
}

TEST_F(ReleasedPictures, AnUndecodedPictureHasTheDecodedSizeAndPixelsWhenFirstRead) {
    struct Case {
        const char* what;
        std::string tag;
        int width;
    };
    // The cases compare a size worked out from the tag with the decoder's own. For 30×7 at width
    // 64 the height is 7 × 64 / 30 = 14.93, so both ways must round alike. In the third case, a
    // search that took the "width" inside stroke-width would scale from 3 instead of 33.
    const Case cases[] = {
        {"plain numbers", R"(width="40" height="20")", 64},
        {"a height rounded up", R"(width="30" height="7")", 64},
        {"pixels, single quotes, a stroke width first", R"(stroke-width='3' width='33px' height='100px')", 50},
        {"a share of the page: decoded", R"(width="100%" height="50%" viewBox="0 0 40 20")", 64},
        {"other units: decoded", R"(width="40mm" height="20mm")", 64},
        {"no height: decoded", R"(width="40" viewBox="0 0 40 20")", 64},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case overwrites the same file, so the undecoded picture must be read before the
        // next turn of the loop.
        const fs::path file = folder / "sized.svg";
        std::ofstream(file) << R"(<svg xmlns="http://www.w3.org/2000/svg" )" << c.tag
                            << R"(><rect x="0" y="0" width="10" height="10" fill="#ff0000"/></svg>)";
        const auto decoded = Texture2D::Load(file, c.width);
        const auto undecoded = Texture2D::LoadUndecoded(file, c.width);
        ASSERT_TRUE(decoded && undecoded);
        // Sizes are compared before Copy, which forces the decode: until then they can come only
        // from the undecoded load.
        EXPECT_EQ(undecoded->Width(), decoded->Width());
        EXPECT_EQ(undecoded->Height(), decoded->Height());
        EXPECT_EQ(Copy(*undecoded), Copy(*decoded));
    }
    // A missing file is reported by the load itself, not put off until the first read.
    EXPECT_EQ(Texture2D::LoadUndecoded(folder / "missing.svg", 64), nullptr);
}

TEST_F(ReleasedPictures, EveryShippedPictureHasItsDecodedSizeUndecodedAtTheWidthsTheContentDraws) {
    const fs::path content = fs::path(VANTOREL_SOURCE_DIR) / "content";
    int pictures = 0;
    for (const auto& entry : fs::recursive_directory_iterator(content)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".svg") {
            continue;
        }
        ++pictures;
        // Each width scales the height by another factor, so a rounding difference hidden at one
        // width can show at another.
        for (const int width : {24, 32, 48, 64, 96, 128, 160, 180, 256, 512}) {
            const auto decoded = Texture2D::Load(entry.path(), width);
            const auto undecoded = Texture2D::LoadUndecoded(entry.path(), width);
            ASSERT_TRUE(decoded && undecoded) << entry.path();
            EXPECT_EQ(undecoded->Width(), decoded->Width()) << entry.path() << " at " << width;
            EXPECT_EQ(undecoded->Height(), decoded->Height()) << entry.path() << " at " << width;
        }
    }
    // Keeps the test from passing on a content folder in which the loop found little or nothing to
    // compare.
    EXPECT_GT(pictures, 40);
}

TEST_F(ReleasedPictures, AnUndecodedPngOrJpegTakesItsSizeFromItsHeaderAndDecodesWhenFirstRead) {
    // The shipped photographs and icons, a PNG of an odd size written here, and files whose header cannot be
    // trusted, which are decoded at once as before.
    std::vector<fs::path> files;
    const fs::path content = fs::path(VANTOREL_SOURCE_DIR) / "content";
    for (const auto& entry : fs::recursive_directory_iterator(content)) {
        const auto extension = entry.path().extension();
        if (entry.is_regular_file() && (extension == ".png" || extension == ".jpg")) {
            files.push_back(entry.path());
        }
    }
    ASSERT_GT(files.size(), 40u);
    Texture2D odd(37, 5, {10, 200, 30, 255});
    // Marks the last column of the last row with a nearly clear colour, so a slip in row length or
    // a lost alpha value shows up in the comparison.
    odd.SetPixel(36, 4, {1, 2, 3, 4});
    ASSERT_TRUE(odd.SavePng(folder / "odd.png"));
    files.push_back(folder / "odd.png");
    for (const auto& file : files) {
        SCOPED_TRACE(file.string());
        const auto decoded = Texture2D::Load(file);
        const auto undecoded = Texture2D::LoadUndecoded(file, 0);
        ASSERT_TRUE(decoded && undecoded);
        EXPECT_EQ(undecoded->Width(), decoded->Width());
        EXPECT_EQ(undecoded->Height(), decoded->Height());
        EXPECT_EQ(Copy(*undecoded), Copy(*decoded));
    }

    const auto png = odd.EncodeToPng();
    struct Broken {
        const char* what;
        std::vector<uint8_t> bytes;
        bool sized;  ///< Its header is whole, so it is loaded with its size and its fault shows at the first read.
    };
    // A PNG's signature and header chunk take 33 bytes, with the width at bytes 16 to 19 and the
    // height at 20 to 23. Cut at 20, the height is missing and the load must fail; cut at 40, the
    // header is whole and only the picture data is lost.
    const Broken broken[] = {
        {"a PNG cut inside its header", {png.begin(), png.begin() + 20}, false},
        {"a PNG whose data is cut off", {png.begin(), png.begin() + 40}, true},
        {"a JPEG with nothing after its start", {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10}, false},
        {"a JPEG that ends before a frame", {0xFF, 0xD8, 0xFF, 0xD9, 0x00, 0x00}, false},
        {"neither", {'G', 'I', 'F', '8', '9', 'a', 0, 0}, false},
    };
    for (const Broken& b : broken) {
        SCOPED_TRACE(b.what);
        const fs::path file = folder / "broken.png";
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(b.bytes.data()), static_cast<std::streamsize>(b.bytes.size()));
        const auto undecoded = Texture2D::LoadUndecoded(file, 0);
        ASSERT_EQ(undecoded != nullptr, b.sized);
        if (undecoded) {
            EXPECT_EQ(undecoded->Width(), 37);
            // The failed decode shows as a default pixel in a picture that keeps its size, not as
            // a crash or a null picture.
            EXPECT_EQ(undecoded->GetPixel(0, 0), Color32{});
        }
    }
}

// A PNG's or a JPEG's size stands in its first bytes, so a picture loaded undecoded reads no more of its file: a
// large file is neither read nor held. A JPEG whose frame header lies further in is read on to it.
TEST_F(ReleasedPictures, AnUndecodedPngOrJpegReadsItsFileOnlyAsFarAsItsSize) {
    // The peak, in kilobytes on Linux, does not fall when memory is freed, so a buffer that the
    // load has already let go can still show in it.
    const auto peakKilobytes = [] {
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        return usage.ru_maxrss;
    };
    Texture2D odd(37, 5, {10, 200, 30, 255});
    const fs::path large = folder / "large.png";
    ASSERT_TRUE(odd.SavePng(large));
    fs::resize_file(large, 256u << 20);  // Zeros after the picture, which the file system need not store.
    const long before = peakKilobytes();
    const auto undecoded = Texture2D::LoadUndecoded(large, 0);
    ASSERT_NE(undecoded, nullptr);
    EXPECT_EQ(undecoded->Width(), 37);
    EXPECT_EQ(undecoded->Height(), 5);
    // The limit is 65,536 KB, or 64 MB, a quarter of the 256 MB file: ample for ordinary
    // allocations, but passed if the whole file were held.
    EXPECT_LT(peakKilobytes() - before, 64 << 10) << "the whole file was read";

    // An application segment of 10,000 bytes before the frame header, which gives 300 rows of 200 pixels.
    std::vector<uint8_t> jpeg{0xFF, 0xD8, 0xFF, 0xE1, 10000 >> 8, 10000 & 0xFF};
    // A segment's length counts its own two bytes but not the marker, hence the 2 taken off. The
    // frame header then starts at byte 6 + 9,998 = 10,004.
    jpeg.resize(jpeg.size() + 10000 - 2, 'x');
    const uint8_t frame[] = {0xFF, 0xC0, 0x00, 0x11, 0x08, 300 >> 8, 300 & 0xFF, 200 >> 8, 200 & 0xFF, 0x03};
    jpeg.insert(jpeg.end(), std::begin(frame), std::end(frame));
    // The frame segment declares 17 bytes and the array supplies 8 of them; the zeros fill the
    // rest. There is no picture data, so only the size can be asked of this file.
    jpeg.resize(jpeg.size() + 64, 0);
    const fs::path late = folder / "late.jpg";
    std::ofstream(late, std::ios::binary)
        .write(reinterpret_cast<const char*>(jpeg.data()), static_cast<std::streamsize>(jpeg.size()));
    const auto sized = Texture2D::LoadUndecoded(late, 0);
    ASSERT_NE(sized, nullptr);
    EXPECT_EQ(sized->Width(), 200);
    EXPECT_EQ(sized->Height(), 300);
}

TEST_F(ReleasedPictures, PixelsChangedInMemoryAreNeverLetGo) {
    const auto picture = Texture2D::Load(WriteSvg("changed.svg", "#00ff00"), 64);
    ASSERT_NE(picture, nullptr);
    picture->SetPixel(1, 1, Color32(1, 2, 3, 4));
    // Letting go here would lose the change: decoding the file again would give green at this
    // place.
    picture->ReleasePixels();
    EXPECT_EQ(picture->GetPixel(1, 1), Color32(1, 2, 3, 4));

    Texture2D made(4, 4, {9, 9, 9, 255});
    made.ReleasePixels();  // Made in memory: there is no file to read it from again.
    EXPECT_EQ(made.GetPixel(3, 3), Color32(9, 9, 9, 255));
}

TEST_F(ReleasedPictures, AFileGoneSinceTheLoadLeavesAClearPictureOfTheSameSize) {
    const fs::path file = WriteSvg("gone.svg", "#0000ff");
    const auto picture = Texture2D::Load(file, 64);
    ASSERT_NE(picture, nullptr);
    picture->ReleasePixels();
    fs::remove(file);
    EXPECT_EQ(picture->Pixels().size(), 64u * 32u);
    // The pixel was blue when loaded, so a default value shows that the old pixels were really
    // gone.
    EXPECT_EQ(picture->GetPixel(8, 8), Color32{});
}

// The watch starts after the file is written, so the writing is not counted. Each call of opens
// empties the queue and returns only the opens since the call before, which is why every step
// expects 1 and not a running total.
TEST_F(ReleasedPictures, ALoadAndARestoreEachOpenTheFileOnce) {
    const fs::path file = WriteSvg("opened.svg", "#ff0000");
    const int watch = inotify_init1(IN_NONBLOCK);
    ASSERT_GE(watch, 0);
    // Closes are watched too: the same event twice in a row would be told once.
    ASSERT_GE(inotify_add_watch(watch, file.c_str(), IN_OPEN | IN_CLOSE), 0);
    const auto opens = [&] {
        int count = 0;
        alignas(inotify_event) char events[4096];
        // The descriptor does not block, so read fails once the queue is empty, and that ends the
        // loop.
        for (ssize_t n; (n = read(watch, events, sizeof events)) > 0;) {
            for (ssize_t at = 0; at < n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(events + at);
                count += (event->mask & IN_OPEN) ? 1 : 0;
                // Events vary in length: each is a fixed header followed by len bytes of name.
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
        return count;
    };

    const auto picture = Texture2D::Load(file, 64);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(opens(), 1);
    picture->ReleasePixels();
    EXPECT_EQ(picture->GetPixel(8, 8), Color32(255, 0, 0, 255));
    EXPECT_EQ(opens(), 1);
    // An undecoded load opens the file once for the size, and the first pixel read opens it once
    // more to decode.
    const auto undecoded = Texture2D::LoadUndecoded(file, 64);
    ASSERT_NE(undecoded, nullptr);
    EXPECT_EQ(opens(), 1);
    EXPECT_EQ(undecoded->GetPixel(8, 8), Color32(255, 0, 0, 255));
    EXPECT_EQ(opens(), 1);
    close(watch);
}

}  // namespace
}  // namespace Engine::Testing
