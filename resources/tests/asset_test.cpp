// Checks the committed pictures: the splash GIF block by block and pixel by
// pixel (decoded by giflib), the 16-colour icons, the Windows .ico against the
// Linux picture, the hicolor set, and the Qt resources built into the program.
#include <gif_lib.h>
#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QSet>
#include <QString>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// Checks the committed picture files at three depths. ParseGif walks a GIF's blocks by hand,
// giflib and QImage decode the pixels, and PNG and ICO fields are read at their fixed byte offsets
// through U8, U16 and U32. ReadSource fetches the files from the source directory, so the tests
// see what is committed; only BuiltInResource opens the copies linked into the binary and compares
// the two. The small pictures serve as the reference for the icon file and for the twins of double
// size.
const QString kSourceDir = QStringLiteral(VELISTRA_RESOURCES_DIR);

constexpr int kSplashWidth = 154;
constexpr int kSplashHeight = 151;
// Both control blocks of the splash and of its twin must name this palette index as transparent,
// so the pixel tests can tell figure from ground by index alone.
constexpr int kTransparentIndex = 28;

// A missing file marks the test as failed but does not stop it. The caller goes on with an empty
// array, which the parser and the image decoder then reject.
QByteArray ReadSource(const QString &name) {
    QFile file(kSourceDir + QLatin1Char('/') + name);
    if (!file.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "cannot read " << name.toStdString();
        return {};
    }
    return file.readAll();
}

unsigned U8(const QByteArray &data, qsizetype at) {
    // at() returns a char, which may be signed: without the cast, byte 0xF9 could become -7
    // instead of 249.
    return static_cast<std::uint8_t>(data.at(at));
}
unsigned U16(const QByteArray &data, qsizetype at) {
    // Low byte first, as GIF and ICO store their numbers: the bytes 9A 00 give 154.
    return U8(data, at) | (U8(data, at + 1) << 8);
}
std::uint32_t U32(const QByteArray &data, qsizetype at) {
    // The upper half is widened to 32 bits before the shift. Bytes 28 00 00 00 give 40.
    return U16(data, at) | (std::uint32_t{U16(data, at + 2)} << 16);
}

// ---- the splash picture, read block by block

struct GifBlock {
    // Has no default, unlike the label: ParseGif sets it as soon as it knows the introducer.
    enum Kind { Extension, Image } kind;
    unsigned label = 0;            // extension label, 0 for an image
    QByteArray head;               // extension: first sub-block; image: the 9-byte descriptor
    std::vector<QByteArray> data;  // the following sub-blocks
};

// What ParseGif found. The blocks stand in file order; colour tables are skipped and the trailer
// is kept only as a flag. When ok is false, error tells why and the blocks read so far remain.
struct GifLayout {
    bool ok = false;
    std::string error;
    unsigned width = 0, height = 0, screenFlags = 0;
    std::vector<GifBlock> blocks;
    bool endsWithTrailer = false;
};

// Reads one run of sub-blocks starting at `at`; returns false when the file ends inside it.
bool ReadSubBlocks(const QByteArray &gif, qsizetype &at, std::vector<QByteArray> &out) {
    // Each sub-block is a length byte followed by that many bytes, and a length of 0 ends the run.
    // On success the position is left just past that 0, where the next block starts. An empty run
    // succeeds and adds nothing.
    while (at < gif.size()) {
        const unsigned size = U8(gif, at++);
        if (size == 0) {
            return true;
        }
        // The length promises more bytes than the file still holds.
        if (at + size > gif.size()) {
            return false;
        }
        out.push_back(gif.mid(at, size));
        at += size;
    }
    return false;
}

// Walks the file once from front to back. Nothing in a GIF gives the length of a whole block, so
// each part has to be stepped over exactly, or the next introducer is read from the wrong place.
GifLayout ParseGif(const QByteArray &gif) {
    GifLayout layout;
    // 13 bytes are the 6 of the signature and the 7 of the screen descriptor, so the fixed fields
    // read below exist.
    if (gif.size() < 13 || !gif.startsWith("GIF89a")) {
        layout.error = "not a GIF89a file";
        return layout;
    }
    layout.width = U16(gif, 6);
    layout.height = U16(gif, 8);
    layout.screenFlags = U8(gif, 10);
    qsizetype at = 13;
    if (layout.screenFlags & 0x80) {
        // The low three bits n mean 2 << n colours of three bytes each: n = 7 gives 256 colours,
        // so 768 bytes are skipped and the blocks begin at 781.
        at += 3 * (qsizetype{2} << (layout.screenFlags & 7));
    }
    while (at < gif.size()) {
        const unsigned introducer = U8(gif, at++);
        if (introducer == 0x3B) {
            // The trailer must be the very last byte; anything behind it makes the whole layout
            // invalid.
            layout.endsWithTrailer = at == gif.size();
            layout.ok = layout.endsWithTrailer;
            if (!layout.ok) {
                layout.error = "bytes after the trailer";
            }
            return layout;
        }
        GifBlock block;
        if (introducer == 0x21) {
            block.kind = GifBlock::Extension;
            block.label = U8(gif, at++);
            std::vector<QByteArray> all;
            // An extension without any sub-block is refused, because its first one becomes the
            // head below.
            if (!ReadSubBlocks(gif, at, all) || all.empty()) {
                layout.error = "broken extension";
                return layout;
            }
            // In an application extension the first sub-block is its 11-byte identifier, so the
            // payload begins in data[0].
            block.head = all.front();
            block.data.assign(all.begin() + 1, all.end());
        } else if (introducer == 0x2C) {
            block.kind = GifBlock::Image;
            block.head = gif.mid(at, 9);
            at += 9;
            // The last byte of the descriptor flags a local colour table, sized by the same rule
            // as the global one.
            if (U8(block.head, 8) & 0x80) {
                at += 3 * (qsizetype{2} << (U8(block.head, 8) & 7));
            }
            ++at;  // LZW minimum code size
            if (!ReadSubBlocks(gif, at, block.data)) {
                layout.error = "broken image data";
                return layout;
            }
        } else {
            layout.error = "unknown block introducer " + std::to_string(introducer);
            return layout;
        }
        layout.blocks.push_back(block);
    }
    layout.error = "no trailer";
    return layout;
}

// Parses the splash afresh for each test. The assertion in SetUp keeps the test body from running
// on a layout that could not be read.
class SplashLayout : public ::testing::Test {
protected:
    void SetUp() override {
        m_layout = ParseGif(ReadSource(QStringLiteral("splash.gif")));
        ASSERT_TRUE(m_layout.ok) << m_layout.error;
    }
    GifLayout m_layout;
};

TEST_F(SplashLayout, ScreenAndPalette) {
    EXPECT_EQ(m_layout.width, kSplashWidth);
    EXPECT_EQ(m_layout.height, kSplashHeight);
    EXPECT_TRUE(m_layout.screenFlags & 0x80) << "no global palette";
    // Size field 7 stands for 2 << 7 = 256 colours.
    EXPECT_EQ(m_layout.screenFlags & 7, 7u) << "global palette is not 256 colours";
}

// Compares kind and label in file order. An image has no label of its own, so its 0 is the default
// that ParseGif leaves in place.
TEST_F(SplashLayout, BlocksInOrder) {
    // loop block, two images each after its control block, comment, editor's block
    const std::vector<std::pair<GifBlock::Kind, unsigned>> expected = {
        {GifBlock::Extension, 0xFF}, {GifBlock::Extension, 0xF9}, {GifBlock::Image, 0},
        {GifBlock::Extension, 0xF9}, {GifBlock::Image, 0},        {GifBlock::Extension, 0xFE},
        {GifBlock::Extension, 0xFF},
    };
    // Has to stop the test on a mismatch, since the loop below indexes both lists by the same
    // counter.
    ASSERT_EQ(m_layout.blocks.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(m_layout.blocks[i].kind, expected[i].first) << "block " << i;
        EXPECT_EQ(m_layout.blocks[i].label, expected[i].second) << "block " << i;
    }
}

TEST_F(SplashLayout, ImagesAndTheirControlBlocks) {
    int images = 0;
    for (std::size_t i = 0; i < m_layout.blocks.size(); ++i) {
        const GifBlock &block = m_layout.blocks[i];
        if (block.kind != GifBlock::Image) {
            continue;
        }
        ++images;
        // Guards the reads at fixed offsets that follow: a descriptor is left, top, width and
        // height of two bytes each, then one byte of flags.
        ASSERT_EQ(block.head.size(), 9);
        EXPECT_EQ(U16(block.head, 0), 0u) << "left";
        EXPECT_EQ(U16(block.head, 2), 0u) << "top";
        EXPECT_EQ(U16(block.head, 4), kSplashWidth);
        EXPECT_EQ(U16(block.head, 6), kSplashHeight);
        EXPECT_EQ(U8(block.head, 8) & 0x80, 0u) << "local palette in image " << images;
        EXPECT_EQ(U8(block.head, 8) & 0x40, 0u) << "image " << images << " is interlaced";

        // Image 0 would have no block in front of it, and i - 1 would wrap around for an unsigned
        // index.
        ASSERT_GT(i, 0u);
        const GifBlock &control = m_layout.blocks[i - 1];
        ASSERT_EQ(control.label, 0xF9u) << "image " << images << " has no control block before it";
        ASSERT_EQ(control.head.size(), 4);
        // Bits 2 to 4 hold the disposal and bit 0 the transparency flag. A byte of 0x09 gives (9
        // >> 2) & 7 = 2, restore to background, and 9 & 1 = 1.
        EXPECT_EQ((U8(control.head, 0) >> 2) & 7, 2u) << "disposal";
        EXPECT_EQ(U8(control.head, 0) & 1, 1u) << "transparency flag";
        // GIF counts delays in hundredths of a second, so 55 is 0.55 seconds for each image.
        EXPECT_EQ(U16(control.head, 1), 55u) << "delay";
        EXPECT_EQ(U8(control.head, 3), static_cast<unsigned>(kTransparentIndex));
    }
    EXPECT_EQ(images, 2);
}

TEST_F(SplashLayout, LoopCommentAndEditorBlocks) {
    std::vector<const GifBlock *> applications;
    int comments = 0;
    for (const GifBlock &block : m_layout.blocks) {
        // Images carry label 0 and match neither branch, so they need no test of their kind.
        if (block.label == 0xFF) {
            applications.push_back(&block);
        } else if (block.label == 0xFE) {
            ++comments;
            EXPECT_FALSE(block.head.isEmpty());
        }
    }
    EXPECT_EQ(comments, 1);
    ASSERT_EQ(applications.size(), 2u);

    const GifBlock &loop = *applications[0];
    EXPECT_EQ(loop.head, QByteArray("NETSCAPE2.0"));
    ASSERT_EQ(loop.data.size(), 1u);
    ASSERT_EQ(loop.data[0].size(), 3);
    EXPECT_EQ(U8(loop.data[0], 0), 1u);
    // The count follows the leading 1 with its low byte first: E8 03 is 0x03E8 = 1000.
    EXPECT_EQ(U16(loop.data[0], 1), 1000u) << "loop count";

    const GifBlock &editor = *applications[1];
    EXPECT_EQ(editor.head.size(), 11) << "identifier and authentication code";
    // The second application block has to be another program's, not a repeated loop block.
    EXPECT_NE(editor.head, QByteArray("NETSCAPE2.0"));
}

// ---- the splash picture, decoded by giflib

struct GifCloser {
    // Lets unique_ptr close the file on every way out, including an assertion that returns early.
    // giflib wants somewhere to put an error code, which is of no interest by then.
    void operator()(GifFileType *gif) const {
        int error = 0;
        DGifCloseFile(gif, &error);
    }
};

// Decodes the pixels with giflib, independently of ParseGif, and compares palette indexes, not
// colours.
TEST(SplashPixels, SecondImageIsTheFirstMirrored) {
    const std::string path = (kSourceDir + QStringLiteral("/splash.gif")).toStdString();
    int error = 0;
    std::unique_ptr<GifFileType, GifCloser> gif(DGifOpenFileName(path.c_str(), &error));
    ASSERT_TRUE(gif) << GifErrorString(error);
    // Reads the whole file into SavedImages; opening it has loaded only the header and the global
    // palette.
    ASSERT_EQ(DGifSlurp(gif.get()), GIF_OK) << GifErrorString(gif->Error);

    ASSERT_EQ(gif->ImageCount, 2);
    ASSERT_NE(gif->SColorMap, nullptr);
    EXPECT_EQ(gif->SColorMap->ColorCount, 256);

    for (int i = 0; i < 2; ++i) {
        const SavedImage &image = gif->SavedImages[i];
        EXPECT_EQ(image.ImageDesc.ColorMap, nullptr);
        EXPECT_FALSE(image.ImageDesc.Interlace);
        ASSERT_EQ(image.ImageDesc.Width, kSplashWidth);
        ASSERT_EQ(image.ImageDesc.Height, kSplashHeight);
        GraphicsControlBlock control;
        // Looks up the control block that belongs to image i, and fails if there is none.
        ASSERT_EQ(DGifSavedExtensionToGCB(gif.get(), i, &control), GIF_OK);
        EXPECT_EQ(control.DisposalMode, DISPOSE_BACKGROUND);
        EXPECT_EQ(control.DelayTime, 55);
        EXPECT_EQ(control.TransparentColor, kTransparentIndex);
    }

    // These buffers belong to the open gif and hold one index per pixel, row after row without
    // padding.
    const GifByteType *first = gif->SavedImages[0].RasterBits;
    const GifByteType *second = gif->SavedImages[1].RasterBits;
    int transparent = 0, differing = 0, warm = 0;
    for (int y = 0; y < kSplashHeight; ++y) {
        for (int x = 0; x < kSplashWidth; ++x) {
            const GifByteType pixel = first[y * kSplashWidth + x];
            // In a row of 154 pixels, column 0 is matched with column 153 of the second image.
            ASSERT_EQ(second[y * kSplashWidth + (kSplashWidth - 1 - x)], pixel)
                << "at " << x << "," << y;
            // Compares the same place in both images without mirroring. A symmetric picture would
            // pass the mirror check even if the second image were a plain copy, so enough pixels
            // must differ here.
            differing += pixel != second[y * kSplashWidth + x];
            if (pixel == kTransparentIndex) {
                ++transparent;
            } else {
                const GifColorType &c = gif->SColorMap->Colors[pixel];
                // Warm is taken as more red than blue in the palette entry; the comparison adds 1
                // or 0.
                warm += c.Red > c.Blue;
            }
        }
    }
    // 154 x 151 = 23254 pixels, so more than 7751 must be transparent and more than 2325 drawn.
    const int total = kSplashWidth * kSplashHeight;
    const int drawn = total - transparent;
    // A figure on a transparent ground, not mirror-symmetric, mostly in warm colours.
    EXPECT_GT(transparent, total / 3);
    EXPECT_GT(drawn, total / 10);
    EXPECT_GT(differing, drawn / 4);
    EXPECT_GT(warm, drawn * 9 / 10);
    EXPECT_EQ(first[0], kTransparentIndex);
}

// ---- the 16-colour icons

int DistinctColours(const QImage &image) {
    // The set holds full ARGB values, so transparent counts as one more colour: 15 visible ones
    // and transparent make 16.
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            colours.insert(image.pixel(x, y));
        }
    }
    return static_cast<int>(colours.size());
}

class SixteenColourPicture : public ::testing::TestWithParam<const char *> {};

TEST_P(SixteenColourPicture, IsA32By32FourBitPalettePng) {
    const QByteArray png = ReadSource(QString::fromLatin1(GetParam()));
    // The PNG signature takes 8 bytes and the whole IHDR chunk 25, together 33. That covers the
    // fixed offsets read below.
    ASSERT_GT(png.size(), 33);
    ASSERT_EQ(png.mid(12, 4), QByteArray("IHDR"));
    // The chunk's data begins at 16 with width and height, four bytes each, so the bit depth is at
    // 24 and the colour type at 25.
    EXPECT_EQ(U8(png, 24), 4u) << "bit depth";
    EXPECT_EQ(U8(png, 25), 3u) << "colour type (palette)";

    const QImage image = QImage::fromData(png, "PNG");
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(32, 32));
    const int colours = DistinctColours(image);
    EXPECT_LE(colours, 16);
    EXPECT_GE(colours, 6) << "hardly a picture";
    EXPECT_EQ(qAlpha(image.pixel(0, 31)), 0) << "the corner should be transparent";
}

INSTANTIATE_TEST_SUITE_P(Icons, SixteenColourPicture, ::testing::Values("form1.png", "about.png"));

TEST(Icons, AboutIconDiffersFromTheMainIcon) {
    const QImage main = QImage::fromData(ReadSource(QStringLiteral("form1.png")));
    // Both are brought to one format so that the comparison is about pixels, not about how each
    // palette is arranged.
    const QImage about = QImage::fromData(ReadSource(QStringLiteral("about.png")));
    EXPECT_NE(main.convertToFormat(QImage::Format_ARGB32),
              about.convertToFormat(QImage::Format_ARGB32));
}

// Decodes the 4-bit entry of the given size from an .ico file, or a null image.
QImage DecodeIcoEntry(const QByteArray &ico, int size) {
    // The six-byte header is a reserved 0, the type 1 for icons, and the number of entries.
    if (ico.size() < 6 || U16(ico, 0) != 0 || U16(ico, 2) != 1) {
        return {};
    }
    for (unsigned i = 0; i < U16(ico, 4); ++i) {
        const qsizetype entry = 6 + 16 * i;
        // The width is a single byte, in which 0 stands for 256.
        const int width = U8(ico, entry) ? static_cast<int>(U8(ico, entry)) : 256;
        // Entries of another size or colour depth are passed over, as an icon file may hold the
        // same size several times.
        if (width != size || U8(ico, entry + 2) != 16 || U16(ico, entry + 6) != 4) {
            continue;
        }
        const qsizetype at = U32(ico, entry + 12);
        // The header inside the entry must agree with the directory. Its height is doubled because
        // it counts the colour rows and the mask rows together: 64 for a 32-pixel icon.
        if (U32(ico, at) != 40 || static_cast<int>(U32(ico, at + 4)) != size ||
            static_cast<int>(U32(ico, at + 8)) != 2 * size || U16(ico, at + 14) != 4) {
            return {};
        }
        const qsizetype palette = at + 40, colourBits = palette + 16 * 4;
        // Rows are padded to whole groups of four bytes. At size 32 a colour row takes 16 bytes
        // and a mask row 4; at size 16 they take 8 and 4.
        const qsizetype colourStride = ((size * 4 + 31) / 32) * 4,
                        maskStride = ((size + 31) / 32) * 4;
        const qsizetype maskBits = colourBits + colourStride * size;
        // Checks the end of the last part, which covers the palette and colour rows before it. For
        // size 32 the entry needs 40 + 64 + 512 + 128 = 744 bytes.
        if (maskBits + maskStride * size > ico.size()) {
            return {};
        }
        QImage image(size, size, QImage::Format_ARGB32);
        for (int y = 0; y < size; ++y) {
            const qsizetype row = size - 1 - y;  // rows are stored bottom up
            for (int x = 0; x < size; ++x) {
                const unsigned pair = U8(ico, colourBits + row * colourStride + x / 2);
                // Two pixels share a byte, the left one in the high half: x = 5 is the low half of
                // byte 2.
                const unsigned index = x % 2 ? pair & 0xF : pair >> 4;
                // One mask bit per pixel, leftmost in the top bit: x = 10 is bit 0x20 of byte 1. A
                // set bit means transparent.
                const bool clear = U8(ico, maskBits + row * maskStride + x / 8) & (0x80 >> (x % 8));
                const qsizetype c = palette + 4 * index;
                // Palette entries are stored blue, green, red, so the offsets run backwards. qRgb
                // makes the pixel fully opaque.
                image.setPixel(x, y, clear ? 0u : qRgb(U8(ico, c + 2), U8(ico, c + 1), U8(ico, c)));
            }
        }
        return image;
    }
    return {};
}

TEST(Icons, WindowsIconHoldsTheSamePictureIn16Colours) {
    const QByteArray ico = ReadSource(QStringLiteral("velistra.ico"));
    const QImage big = DecodeIcoEntry(ico, 32);
    ASSERT_FALSE(big.isNull()) << "no 32x32 16-colour entry";
    const QImage linux = QImage::fromData(ReadSource(QStringLiteral("form1.png")))
                             .convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            const QRgb a = big.pixel(x, y), b = linux.pixel(x, y);
            // Transparency has to match everywhere, but colours are compared only where something
            // is drawn, since a hidden colour may differ between the formats.
            ASSERT_EQ(qAlpha(a) == 0, qAlpha(b) == 0) << "transparency at " << x << "," << y;
            if (qAlpha(a) != 0) {
                ASSERT_EQ(a, b) << "colour at " << x << "," << y;
            }
        }
    }
    const QImage small = DecodeIcoEntry(ico, 16);
    ASSERT_FALSE(small.isNull()) << "no 16x16 16-colour entry";
    EXPECT_LE(DistinctColours(small), 16);
}

class HicolorIcon : public ::testing::TestWithParam<int> {};

TEST_P(HicolorIcon, HasItsSizeAndATransparentGround) {
    const int size = GetParam();
    const QString name = QStringLiteral("icons/hicolor/%1x%1/apps/%2.png")
                             .arg(size)
                             .arg(QStringLiteral(VELISTRA_APP_ID));
    const QImage image = QImage::fromData(ReadSource(name));
    ASSERT_FALSE(image.isNull()) << name.toStdString();
    EXPECT_EQ(image.size(), QSize(size, size));
    EXPECT_TRUE(image.hasAlphaChannel());
    EXPECT_EQ(qAlpha(image.pixel(0, size - 1)), 0);
    // The pixel just past the middle must be fully opaque, so a blank or faded picture fails at
    // any size.
    EXPECT_EQ(qAlpha(image.pixel(size / 2, size / 2)), 255) << "the heart fills the middle";
}

INSTANTIATE_TEST_SUITE_P(Sizes, HicolorIcon, ::testing::Values(16, 22, 24, 32, 48, 64, 128, 256));

TEST(Icons, ScalableIconIsSvg) {
    const QByteArray svg = ReadSource(
        QStringLiteral("icons/hicolor/scalable/apps/%1.svg").arg(QStringLiteral(VELISTRA_APP_ID)));
    EXPECT_TRUE(svg.contains("<svg")) << "not an SVG file";
    // Looks only at the file's text; nothing is rendered here.
    EXPECT_TRUE(svg.contains("viewBox=\"0 0 256 256\""));
}

// ---- the twins drawn at twice the resolution for high-density screens

QImage ReadPicture(const QString &name) {
    // One common format lets pixels from GIF and PNG be compared by value. A file that cannot be
    // decoded stays a null image, which the callers test for.
    return QImage::fromData(ReadSource(name)).convertToFormat(QImage::Format_ARGB32);
}

class DenseTwin : public ::testing::TestWithParam<std::pair<const char *, const char *>> {};

// The same artwork drawn afresh, not the small picture blown up: reduced to
// the small size the twin covers the same pixels, yet it holds detail that
// doubling the small picture's pixels cannot give.
TEST_P(DenseTwin, IsTheSameArtworkAtTwiceTheResolution) {
    const QImage small = ReadPicture(QString::fromLatin1(GetParam().first));
    const QImage dense = ReadPicture(QString::fromLatin1(GetParam().second));
    ASSERT_FALSE(small.isNull());
    ASSERT_FALSE(dense.isNull());
    // Must hold before the loops, which read dense pixels at up to twice the small picture's
    // coordinates.
    ASSERT_EQ(dense.size(), small.size() * 2);

    int drawn = 0, agreeing = 0, unlikeDoubled = 0;
    for (int y = 0; y < small.height(); ++y) {
        for (int x = 0; x < small.width(); ++x) {
            const bool smallDrawn = qAlpha(small.pixel(x, y)) != 0;
            int denseDrawn = 0;
            for (int dy = 0; dy < 2; ++dy) {
                for (int dx = 0; dx < 2; ++dx) {
                    // Each small pixel corresponds to a block of 2 x 2 dense ones: (5, 3) covers
                    // columns 10 and 11 of rows 6 and 7.
                    const QRgb pixel = dense.pixel(2 * x + dx, 2 * y + dy);
                    denseDrawn += qAlpha(pixel) != 0;
                    // Counts dense pixels that plain doubling would not have produced. Where both
                    // are transparent a difference in the hidden colour is ignored.
                    unlikeDoubled +=
                        pixel != small.pixel(x, y) && (qAlpha(pixel) != 0 || smallDrawn);
                }
            }
            drawn += smallDrawn;
            // The outlines agree when at least two of the four dense pixels are drawn under a
            // drawn small pixel, or fewer than two under a transparent one.
            agreeing += smallDrawn == (denseDrawn >= 2);
        }
    }
    const int pixels = small.width() * small.height();
    EXPECT_GT(drawn, pixels / 10) << "hardly a picture";
    // For a 32 x 32 picture, 1024 * 95 / 100 is 972, so at least 973 pixels must agree. The rest
    // leaves room for an edge that falls differently at the finer size.
    EXPECT_GT(agreeing, pixels * 95 / 100) << "not the same outline";
    // There are four dense pixels to each small one, so this asks for roughly one in eight of the
    // drawn area to differ.
    EXPECT_GT(unlikeDoubled, drawn / 2) << "no more detail than the small picture doubled";
}

INSTANTIATE_TEST_SUITE_P(Pictures, DenseTwin,
                         ::testing::Values(std::pair{"splash.gif", "splash@2x.gif"},
                                           std::pair{"form1.png", "form1@2x.png"},
                                           std::pair{"about.png", "about@2x.png"}));

// The icons' twins keep the 16-colour 4-bit form, in the very colours of the
// small pictures.
TEST(DenseTwins, IconsUseTheColoursOfTheSmallPictures) {
    for (const char *name : {"form1", "about"}) {
        const QString base = QString::fromLatin1(name);
        const QByteArray png = ReadSource(base + QStringLiteral("@2x.png"));
        // Makes sure that offsets 24 and 25 exist before they are read.
        ASSERT_GT(png.size(), 33) << name;
        EXPECT_EQ(U8(png, 24), 4u) << name << ": bit depth";
        EXPECT_EQ(U8(png, 25), 3u) << name << ": colour type (palette)";
        const QImage small = ReadPicture(base + QStringLiteral(".png"));
        const QImage dense = ReadPicture(base + QStringLiteral("@2x.png"));
        QSet<QRgb> colours;
        for (int y = 0; y < small.height(); ++y) {
            for (int x = 0; x < small.width(); ++x) {
                colours.insert(small.pixel(x, y));
            }
        }
        for (int y = 0; y < dense.height(); ++y) {
            for (int x = 0; x < dense.width(); ++x) {
                const QRgb pixel = dense.pixel(x, y);
                // Transparent pixels are let through whatever colour they hide; any other must
                // match a colour of the small picture exactly, alpha included.
                ASSERT_TRUE(qAlpha(pixel) == 0 || colours.contains(pixel))
                    << name << ": a colour the small picture lacks at " << x << "," << y;
            }
        }
    }
}

// The splash's twin is laid out as the splash picture: two images of the full
// size with their control blocks, the second the first mirrored.
TEST(DenseTwins, SplashTwinHasTheSplashPicturesLayout) {
    const GifLayout layout = ParseGif(ReadSource(QStringLiteral("splash@2x.gif")));
    ASSERT_TRUE(layout.ok) << layout.error;
    EXPECT_EQ(layout.width, 2u * kSplashWidth);
    EXPECT_EQ(layout.height, 2u * kSplashHeight);
    // One mask covers both facts: 0x80 says that there is a global palette, and 7 in the low bits
    // that it has 256 colours.
    EXPECT_EQ(layout.screenFlags & 0x87, 0x87u) << "no global palette of 256 colours";

    const std::string path = (kSourceDir + QStringLiteral("/splash@2x.gif")).toStdString();
    int error = 0;
    std::unique_ptr<GifFileType, GifCloser> gif(DGifOpenFileName(path.c_str(), &error));
    ASSERT_TRUE(gif) << GifErrorString(error);
    ASSERT_EQ(DGifSlurp(gif.get()), GIF_OK) << GifErrorString(gif->Error);
    ASSERT_EQ(gif->ImageCount, 2);
    const int width = 2 * kSplashWidth, height = 2 * kSplashHeight;
    for (int i = 0; i < 2; ++i) {
        // Has to stop the test on failure, because the loops below index the pixel buffers by
        // these dimensions.
        ASSERT_EQ(gif->SavedImages[i].ImageDesc.Width, width);
        ASSERT_EQ(gif->SavedImages[i].ImageDesc.Height, height);
        GraphicsControlBlock control;
        ASSERT_EQ(DGifSavedExtensionToGCB(gif.get(), i, &control), GIF_OK);
        EXPECT_EQ(control.TransparentColor, kTransparentIndex);
    }
    const GifByteType *first = gif->SavedImages[0].RasterBits;
    const GifByteType *second = gif->SavedImages[1].RasterBits;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // With 308 columns, column 0 pairs with column 307.
            ASSERT_EQ(second[y * width + (width - 1 - x)], first[y * width + x])
                << "at " << x << "," << y;
        }
    }
}

// ---- the pictures as built into the program

class BuiltInResource : public ::testing::TestWithParam<const char *> {};

TEST_P(BuiltInResource, IsRegisteredWithoutInitCallAndMatchesTheFile) {
    // Linking the OBJECT library is all it takes; this test never calls Q_INIT_RESOURCE.
    QFile resource(QStringLiteral(":/velistra/") + QString::fromLatin1(GetParam()));
    ASSERT_TRUE(resource.open(QIODevice::ReadOnly)) << resource.fileName().toStdString();
    // Byte for byte, so a built-in copy that no longer matches the file in the source directory
    // fails too.
    EXPECT_EQ(resource.readAll(), ReadSource(QString::fromLatin1(GetParam())));
}

INSTANTIATE_TEST_SUITE_P(Pictures, BuiltInResource,
                         ::testing::Values("form1.png", "splash.gif", "about.png"));

// A second set of rows for the same test; googletest needs a different prefix for each set.
INSTANTIATE_TEST_SUITE_P(DenseTwins, BuiltInResource,
                         ::testing::Values("form1@2x.png", "about@2x.png"));

}  // namespace
