#include "engine/text/font.hpp"

#include <fcntl.h>
#include <fontconfig/fontconfig.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_SYNTHESIS_H

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <map>
#include <mutex>
#include <new>
#include <span>
#include <thread>
#include <unordered_map>
#include <utility>

#include "engine/core/console.hpp"
#include "engine/core/type.hpp"

namespace Engine {

ENGINE_TYPE(Font, Object);

namespace {

FT_Library Library() {
    static FT_Library library = [] {
        FT_Library made = nullptr;
        if (FT_Init_FreeType(&made) != 0) {
            Console::Error("FreeType does not start; no text can be drawn.");
        }
        return made;
    }();
    return library;
}

/// Font files are read, not mapped. FreeType maps a file it opens by name, and a page of a mapped file is made
/// resident with its neighbours (the kernel maps 64 KB around a fault): the glyphs of a text in Chinese lie all
/// over their 5 MB file, and kept 3 MB of it resident. Read through this stream, a face holds the tables it reads
/// once (its character map, glyph offsets and metrics) and reads each glyph as it is first drawn.
unsigned long ReadFontFile(FT_Stream stream, unsigned long offset, unsigned char* buffer, unsigned long count) {
    if (count == 0) {
        return offset <= stream->size ? 0 : 1;  // A seek: 0 is success.
    }
    const int file = static_cast<int>(stream->descriptor.value);
    unsigned long read = 0;
    while (read < count) {
        const ssize_t got = pread(file, buffer + read, count - read, static_cast<off_t>(offset + read));
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            break;
        }
        read += static_cast<unsigned long>(got);
    }
    return read;
}

/// FreeType calls it once for every stream it was given, as the face goes or when no face could be made of it.
void CloseFontFile(FT_Stream stream) {
    close(static_cast<int>(stream->descriptor.value));
    delete stream;
}

FT_Error OpenFace(FT_Library library, const std::filesystem::path& path, FT_Face* face) {
    const int file = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (file < 0) {
        return FT_Err_Cannot_Open_Resource;
    }
    struct stat status {};
    if (fstat(file, &status) != 0) {
        close(file);
        return FT_Err_Cannot_Open_Resource;
    }
    auto* stream = new FT_StreamRec{};
    stream->size = static_cast<unsigned long>(status.st_size);
    stream->descriptor.value = file;
    stream->read = ReadFontFile;
    stream->close = CloseFontFile;
    FT_Open_Args args{};
    args.flags = FT_OPEN_STREAM;
    args.stream = stream;
    return FT_Open_Face(library, &args, 0, face);
}

/// The families the default font is made of: the main face (the second when the first is not installed), then
/// its fallbacks, in the order they are tried for a character the main face lacks.
constexpr const char* kDefaultMain[] = {"Noto Sans", "DejaVu Sans"};
constexpr const char* kDefaultFallbacks[] = {"Noto Sans Arabic",    "WenQuanYi Micro Hei", "Noto Sans Hebrew",
                                             "Noto Sans Thai",      "Noto Sans Devanagari", "Noto Sans Armenian",
                                             "Noto Sans Georgian",  "Noto Sans Bengali",    "Noto Sans Symbols",
                                             "Noto Sans Symbols2"};

/// Resolves font families to files through the system's font configuration. Reading the configuration parses
/// every configuration file and font cache, which costs more than all the game's own content at start, and the
/// default font asks for a dozen families: a worker thread does both while the first scene is built (see
/// Font::PrepareDefault). Only the main thread asks; it waits for the worker first. The configuration is let go
/// as the process ends, so that none of it is left over when the program is checked for leaks.
class FontLookup {
public:
    ~FontLookup() {
        Wait();
        if (config_) {
            FcConfigDestroy(config_);
        }
    }

    void StartDefault() {
        if (started_) {
            return;
        }
        started_ = true;
        worker_ = std::thread([this] {
            const auto remember = [this](std::span<const char* const> families) {
                for (const char* family : families) {
                    Remember(family, false);
                    Remember(family, true);
                }
            };
            remember(kDefaultMain);
            remember(kDefaultFallbacks);
        });
    }

    /// The file of a family in that style; empty when nothing matches the family.
    std::filesystem::path Locate(std::string_view family, bool bold) {
        Wait();
        started_ = true;  // Too late for the worker to help.
        return Remember(family, bold);
    }

    void Wait() {
        if (worker_.joinable()) {
            worker_.join();
        }
    }

private:

    const std::filesystem::path& Remember(std::string_view family, bool bold) {
        auto key = std::make_pair(std::string(family), bold);
        if (const auto found = found_.find(key); found != found_.end()) {
            return found->second;
        }
        std::filesystem::path file = Match(key.first, bold);
        return found_.emplace(std::move(key), std::move(file)).first->second;
    }

    FcConfig* Configuration() {
        if (!read_) {
            read_ = true;
            config_ = FcInitLoadConfigAndFonts();
        }
        return config_;
    }

    std::filesystem::path Match(const std::string& name, bool bold);

    std::thread worker_;
    bool started_ = false;
    bool read_ = false;
    FcConfig* config_ = nullptr;
    std::map<std::pair<std::string, bool>, std::filesystem::path> found_;
};

FontLookup& Lookup() {
    static FontLookup lookup;
    return lookup;
}

std::filesystem::path Locate(std::string_view family, bool bold) {
    return Lookup().Locate(family, bold);
}

/// fontconfig always answers something; only a font of the family asked for counts. A font has a name in each of
/// several languages, and the desktop's language comes first ("文泉驿微米黑" before "WenQuanYi Micro Hei" under
/// a Chinese locale), so every one of its names is compared.
bool HasFamily(FcPattern* match, std::string_view wanted) {
    const auto lower = [](std::string_view text) {
        std::string lowered(text);
        std::transform(lowered.begin(), lowered.end(), lowered.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        return lowered;
    };
    const std::string want = lower(wanted);
    FcChar8* family = nullptr;
    for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &family) == FcResultMatch; ++i) {
        if (lower(reinterpret_cast<const char*>(family)) == want) {
            return true;
        }
    }
    return false;
}

/// Resolves a family and style to a file through fontconfig; empty when nothing matches the family.
std::filesystem::path FontLookup::Match(const std::string& name, bool bold) {
    FcConfig* config = Configuration();
    if (!config) {
        return {};
    }
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config, pattern, &result);
    std::filesystem::path file;
    if (match) {
        FcChar8* found = nullptr;
        if (FcPatternGetString(match, FC_FILE, 0, &found) == FcResultMatch && HasFamily(match, name)) {
            file = reinterpret_cast<const char*>(found);
        }
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    return file;
}

struct GlyphKey {
    char32_t codepoint;
    int size;
    int style;
    bool operator==(const GlyphKey&) const = default;
};
struct GlyphKeyHash {
    size_t operator()(const GlyphKey& k) const {
        return std::hash<uint64_t>()((uint64_t(k.codepoint) << 20) ^ (uint64_t(k.size) << 2) ^ uint64_t(k.style));
    }
};

}  // namespace

struct Font::Impl {
    FT_Face regular = nullptr;
    FT_Face bold = nullptr;  ///< Null: bold is made by thickening the regular outlines.
    std::unordered_map<GlyphKey, CharacterInfo, GlyphKeyHash> glyphs;
    uint64_t atlasGeneration = 0;
    int regularSize = 0;  ///< The pixel size each face was last set to; 0 before the first.
    int boldSize = 0;

    ~Impl() {
        if (bold) {
            FT_Done_Face(bold);
        }
        if (regular) {
            FT_Done_Face(regular);
        }
    }

    FT_Face FaceFor(FontStyle style) const {
        const bool wantBold = style == FontStyle::Bold || style == FontStyle::BoldAndItalic;
        return wantBold && bold ? bold : regular;
    }

    /// Sets the face to `size` unless it is at that size already: asking again, even for the size it has, makes
    /// the next glyph run the font's program for the size anew (most of what a hinted glyph cost).
    void SetSize(FT_Face face, int size) {
        int& current = face == bold ? boldSize : regularSize;
        if (current == size) {
            return;
        }
        current = size;
        if (FT_IS_SCALABLE(face)) {
            FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(size));
        } else if (face->num_fixed_sizes > 0) {
            FT_Select_Size(face, 0);
        }
    }

    /// Rasterises into the atlas. False when the face has no glyph for it.
    bool Rasterise(char32_t codepoint, int size, FontStyle style, CharacterInfo& info) {
        FT_Face face = FaceFor(style);
        const FT_UInt index = FT_Get_Char_Index(face, codepoint);
        if (index == 0 && codepoint != U' ') {
            return false;
        }
        SetSize(face, size);
        if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP) != 0) {
            return false;
        }
        const bool wantBold = style == FontStyle::Bold || style == FontStyle::BoldAndItalic;
        const bool wantItalic = style == FontStyle::Italic || style == FontStyle::BoldAndItalic;
        if (wantBold && face != bold) {
            FT_GlyphSlot_Embolden(face->glyph);
        }
        if (wantItalic) {
            FT_GlyphSlot_Oblique(face->glyph);
        }
        if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0) {
            return false;
        }
        const FT_GlyphSlot slot = face->glyph;
        const FT_Bitmap& bitmap = slot->bitmap;
        info.codepoint = codepoint;
        info.size = size;
        info.style = style;
        info.advance = static_cast<int>(std::lround(static_cast<double>(slot->advance.x) / 64.0));
        info.minX = slot->bitmap_left;
        info.maxX = slot->bitmap_left + static_cast<int>(bitmap.width);
        info.maxY = slot->bitmap_top;
        info.minY = slot->bitmap_top - static_cast<int>(bitmap.rows);
        info.uvMin = info.uvMax = {};
        if (bitmap.width > 0 && bitmap.rows > 0) {
            auto& atlas = GlyphAtlas::Get();
            int x = 0;
            int y = 0;
            if (!atlas.Place(static_cast<int>(bitmap.width), static_cast<int>(bitmap.rows), x, y)) {
                return false;
            }
            atlas.Write(x, y, static_cast<int>(bitmap.width), static_cast<int>(bitmap.rows), bitmap.buffer,
                        bitmap.pitch);
            const float s = static_cast<float>(atlas.Size());
            // Atlas rows run from the top; uv v runs up, so the glyph's top row has the larger v.
            info.uvMin = {static_cast<float>(x) / s, 1.0f - static_cast<float>(y + static_cast<int>(bitmap.rows)) / s};
            info.uvMax = {static_cast<float>(x + static_cast<int>(bitmap.width)) / s, 1.0f - static_cast<float>(y) / s};
        }
        return true;
    }
};

GlyphAtlas& GlyphAtlas::Get() {
    static GlyphAtlas atlas;
    return atlas;
}

GlyphAtlas::GlyphAtlas() : coverage_(Allocate(static_cast<size_t>(size_) * size_)) {}

std::unique_ptr<uint8_t[], GlyphAtlas::ZeroedPages> GlyphAtlas::Allocate(size_t bytes) {
    void* pages = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (pages == MAP_FAILED) {
        throw std::bad_alloc();
    }
    return {static_cast<uint8_t*>(pages), ZeroedPages{bytes}};
}

void GlyphAtlas::ZeroedPages::operator()(uint8_t* pixels) const {
    munmap(pixels, bytes);
}

bool GlyphAtlas::Place(int width, int height, int& x, int& y) {
    if (width + 2 > size_ || height + 2 > size_) {
        return false;
    }
    if (shelfX_ + width + 1 > size_) {
        shelfX_ = 1;
        shelfY_ += shelfHeight_ + 1;
        shelfHeight_ = 0;
    }
    if (shelfY_ + height + 1 > size_) {
        Grow();
        return false;
    }
    x = shelfX_;
    y = shelfY_;
    shelfX_ += width + 1;
    shelfHeight_ = std::max(shelfHeight_, height);
    return true;
}

void GlyphAtlas::Write(int x, int y, int width, int height, const uint8_t* rows, int pitch) {
    for (int row = 0; row < height; ++row) {
        std::copy_n(rows + static_cast<ptrdiff_t>(row) * pitch, width,
                    coverage_.get() + static_cast<ptrdiff_t>(y + row) * size_ + x);
    }
    ++version_;
}

void GlyphAtlas::Grow() {
    size_ = std::min(size_ * 2, 4096);
    coverage_.reset();
    coverage_ = Allocate(static_cast<size_t>(size_) * size_);
    shelfX_ = shelfY_ = 1;
    shelfHeight_ = 0;
    ++version_;
    ++generation_;
}

Font::Font() : impl_(std::make_unique<Impl>()) {}
Font::~Font() = default;

std::unique_ptr<Font> Font::Load(const std::filesystem::path& file) {
    FT_Library library = Library();
    if (!library) {
        return nullptr;
    }
    std::unique_ptr<Font> font(new Font());
    if (OpenFace(library, file, &font->impl_->regular) != 0) {
        Console::Error("The font {} does not load.", file.string());
        return nullptr;
    }
    font->file_ = file;
    font->SetName(font->impl_->regular->family_name ? font->impl_->regular->family_name : file.stem().string());
    return font;
}

Font* Font::Find(std::string_view family) {
    static std::map<std::string, std::unique_ptr<Font>, std::less<>> fonts;
    const auto known = fonts.find(family);
    if (known != fonts.end()) {
        return known->second.get();
    }
    std::unique_ptr<Font> font;
    const auto regular = Locate(family, false);
    if (!regular.empty()) {
        font = Load(regular);
        const auto bold = Locate(family, true);
        if (font && !bold.empty() && bold != regular) {
            OpenFace(Library(), bold, &font->impl_->bold);
        }
        if (font) {
            font->SetName(std::string(family));
        }
    }
    Font* result = font.get();
    fonts.emplace(std::string(family), std::move(font));
    return result;
}

void Font::PrepareDefault() {
    Lookup().StartDefault();
}

void Font::FinishPreparing() {
    Lookup().Wait();
}

Font& Font::Default() {
    static Font* font = [] {
        Font* main = Find(kDefaultMain[0]);
        if (!main) {
            Console::Error("The font \"Noto Sans\" is not installed (fonts-noto-core); text uses any font there is.");
            main = Find(kDefaultMain[1]);
        }
        if (!main) {
            Console::Error("No font is installed; text cannot be drawn.");
            std::abort();
        }
        std::vector<Font*> chain;
        for (const char* family : kDefaultFallbacks) {
            if (Font* fallback = Find(family)) {
                chain.push_back(fallback);
            }
        }
        main->SetFallbacks(chain);
        return main;
    }();
    return *font;
}

int Font::LineHeight(int size) const {
    const FT_Face face = impl_->regular;
    const int pixels = size > 0 ? size : FontSize();
    return static_cast<int>(std::lround(static_cast<double>(face->height) * pixels / face->units_per_EM));
}

int Font::Ascent(int size) const {
    const FT_Face face = impl_->regular;
    const int pixels = size > 0 ? size : FontSize();
    return static_cast<int>(std::lround(static_cast<double>(face->ascender) * pixels / face->units_per_EM));
}

bool Font::HasCharacter(char32_t codepoint) const {
    return FT_Get_Char_Index(impl_->regular, codepoint) != 0;
}

bool Font::GetCharacterInfo(char32_t codepoint, CharacterInfo& info, int size, FontStyle style) {
    if (size <= 0) {
        size = FontSize();
    }
    auto& atlas = GlyphAtlas::Get();
    if (impl_->atlasGeneration != atlas.Generation()) {
        impl_->glyphs.clear();  // The atlas started over; glyphs are placed again.
        impl_->atlasGeneration = atlas.Generation();
    }
    const GlyphKey key{codepoint, size, static_cast<int>(style)};
    if (const auto found = impl_->glyphs.find(key); found != impl_->glyphs.end()) {
        info = found->second;
        return true;
    }
    if (HasCharacter(codepoint) || codepoint == U' ') {
        // A full atlas grows once and the glyph is placed again.
        for (int attempt = 0; attempt < 2; ++attempt) {
            const uint64_t generation = atlas.Generation();
            if (impl_->Rasterise(codepoint, size, style, info)) {
                impl_->glyphs.emplace(key, info);
                return true;
            }
            if (generation == atlas.Generation()) {
                break;
            }
            impl_->glyphs.clear();
            impl_->atlasGeneration = atlas.Generation();
        }
    }
    for (Font* fallback : fallbacks_) {
        if (fallback != this && fallback->HasCharacter(codepoint) &&
            fallback->GetCharacterInfo(codepoint, info, size, style)) {
            impl_->glyphs.emplace(key, info);
            return true;
        }
    }
    return false;
}

bool Font::RequestCharactersInTexture(std::u32string_view text, int size, FontStyle style) {
    bool all = true;
    CharacterInfo info;
    for (const char32_t cp : text) {
        if (cp < 0x20 || cp == 0x200F || cp == 0x200E) {
            continue;
        }
        all = GetCharacterInfo(cp, info, size, style) && all;
    }
    return all;
}

}  // namespace Engine
