#include "engine/render/texture.hpp"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>
#include <fstream>
#include <optional>
#include <string_view>
#include <utility>

#include "engine/core/console.hpp"
#include "engine/core/type.hpp"
#include "engine/render/gl.hpp"
#include "engine/render/graphics.hpp"

namespace Engine {

ENGINE_ENUM(FilterMode, Point, Bilinear);
ENGINE_ENUM(TextureWrapMode, Repeat, Clamp);
ENGINE_TYPE(Texture, Object);
ENGINE_TYPE(Texture2D, Texture);
ENGINE_TYPE(RenderTexture, Texture);

Texture::~Texture() {
    if (handle_ && Gl::Ready()) {
        GLuint id = handle_;
        glDeleteTextures(1, &id);
    }
}

bool Texture::WhiteWithin(int, int, int, int) const {
    return false;
}

void Texture::SetFilter(FilterMode filter) {
    filter_ = filter;
    samplingDirty_ = true;
}

void Texture::SetWrap(TextureWrapMode wrap) {
    wrap_ = wrap;
    samplingDirty_ = true;
}

void Texture::ApplySampling() {
    if (!samplingDirty_) {
        return;
    }
    const GLint filter = filter_ == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
    const GLint wrap = wrap_ == TextureWrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    samplingDirty_ = false;
}

Texture2D::Texture2D(int width, int height, Color32 fill) {
    width_ = width;
    height_ = height;
    pixels_.assign(static_cast<size_t>(width) * height, fill);
}

namespace {
/// Converts a decoded surface to RGBA rows from the bottom. False when it is empty or too large.
bool TakeSurface(SDL_Surface* surface, std::vector<Color32>& pixels, int& width, int& height) {
    if (!surface) {
        return false;
    }
    if (surface->w <= 0 || surface->h <= 0 || surface->w > Texture2D::kMaxSide || surface->h > Texture2D::kMaxSide) {
        SDL_FreeSurface(surface);
        return false;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(surface);
    if (!rgba) {
        return false;
    }
    width = rgba->w;
    height = rgba->h;
    pixels.resize(static_cast<size_t>(width) * height);
    SDL_LockSurface(rgba);
    for (int y = 0; y < height; ++y) {
        const auto* row = static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch;
        std::memcpy(&pixels[static_cast<size_t>(height - 1 - y) * width], row, static_cast<size_t>(width) * 4);
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return true;
}

/// Reads the size from a PNG header without decoding, so that a huge picture is refused before it is inflated.
bool PngTooLarge(std::span<const uint8_t> bytes) {
    static constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (bytes.size() < 24 || std::memcmp(bytes.data(), kSignature, 8) != 0) {
        return false;
    }
    auto word = [&](size_t at) {
        return (uint32_t(bytes[at]) << 24) | (uint32_t(bytes[at + 1]) << 16) | (uint32_t(bytes[at + 2]) << 8) |
               uint32_t(bytes[at + 3]);
    };
    return word(16) > uint32_t(Texture2D::kMaxSide) || word(20) > uint32_t(Texture2D::kMaxSide);
}
}  // namespace

bool Texture2D::LoadImage(std::span<const uint8_t> bytes) {
    if (bytes.empty() || PngTooLarge(bytes)) {
        return false;
    }
    SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    std::vector<Color32> pixels;
    int width = 0;
    int height = 0;
    if (!TakeSurface(IMG_Load_RW(stream, 1), pixels, width, height)) {
        return false;
    }
    width_ = width;
    height_ = height;
    pixels_ = std::move(pixels);
    pixelsDirty_ = true;
    released_ = false;
    file_.clear();
    return true;
}

namespace {
constexpr size_t kHeadBytes = 4096;  ///< Read first where the head may be enough: a PNG's size stands in its first 24.

/// The whole file, read through one open in one piece (read a character at a time, the cross-promotion icons alone
/// cost a start over a hundred million instructions); nothing when it cannot be opened or read. Given `enough`,
/// its first kHeadBytes only, unless `enough` finds them too few: an undecoded picture needs its size alone, and
/// reading the start's fifty-odd icons whole was most of what loading them cost.
std::optional<std::vector<uint8_t>> ReadFile(const std::filesystem::path& file,
                                             bool (*enough)(std::span<const uint8_t>) = nullptr) {
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    const std::streamoff size = in ? std::streamoff(in.tellg()) : -1;
    if (size < 0 || !in.seekg(0)) {
        return std::nullopt;
    }
    const auto whole = static_cast<size_t>(size);
    const size_t first = enough ? std::min(whole, kHeadBytes) : whole;
    std::vector<uint8_t> bytes(first);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(first));
    bytes.resize(static_cast<size_t>(in.gcount()));
    if (bytes.size() == first && first < whole && !enough(bytes)) {
        bytes.resize(whole);
        in.read(reinterpret_cast<char*>(bytes.data() + first), static_cast<std::streamsize>(whole - first));
        bytes.resize(first + static_cast<size_t>(in.gcount()));
    }
    return bytes;
}

/// Decodes a picture file's bytes: SVG drawn at `svgWidth` pixels wide when that is above 0.
bool Decode(const std::filesystem::path& file, std::span<const uint8_t> bytes, int svgWidth, Texture2D& into) {
    if (file.extension() == ".svg" && svgWidth > 0) {
        SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
        std::vector<Color32> pixels;
        int width = 0;
        int height = 0;
        const bool loaded = TakeSurface(IMG_LoadSizedSVG_RW(stream, svgWidth, 0), pixels, width, height);
        SDL_RWclose(stream);
        if (loaded) {
            into.Resize(width, height);
            into.SetPixels(std::move(pixels));
        }
        return loaded;
    }
    return into.LoadImage(bytes);
}

/// A number attribute of an SVG's opening tag, written plainly or in "px"; none when it is absent or written
/// otherwise (in other units, or a share of the page), which only decoding can tell.
std::optional<float> PlainSvgLength(std::string_view tag, std::string_view name) {
    for (size_t at = tag.find(name); at != std::string_view::npos; at = tag.find(name, at + 1)) {
        const size_t equals = at + name.size();
        // "stroke-width" is another attribute; so is a name without its value.
        if (at == 0 || !std::isspace(static_cast<unsigned char>(tag[at - 1])) || equals + 1 >= tag.size() ||
            tag[equals] != '=' || (tag[equals + 1] != '"' && tag[equals + 1] != '\'')) {
            continue;
        }
        const size_t start = equals + 2;
        const size_t end = tag.find(tag[equals + 1], start);
        if (end == std::string_view::npos) {
            return std::nullopt;
        }
        std::string_view value = tag.substr(start, end - start);
        if (value.ends_with("px")) {
            value.remove_suffix(2);
        }
        float number = 0;
        const auto [stop, error] = std::from_chars(value.data(), value.data() + value.size(), number);
        if (error != std::errc{} || stop != value.data() + value.size() || !(number > 0)) {
            return std::nullopt;
        }
        return number;
    }
    return std::nullopt;
}

/// The size an SVG is drawn at `width` pixels wide, worked out from its own width and height as the decoder does
/// (both sides rounded up); none when the file does not give them plainly or the picture would be too large.
std::optional<std::pair<int, int>> SvgSizeAt(std::span<const uint8_t> bytes, int width) {
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    const size_t open = text.find("<svg");
    const size_t close = open == std::string_view::npos ? open : text.find('>', open);
    if (close == std::string_view::npos) {
        return std::nullopt;
    }
    const std::string_view tag = text.substr(open, close - open);
    const auto ownWidth = PlainSvgLength(tag, "width");
    const auto ownHeight = PlainSvgLength(tag, "height");
    if (!ownWidth || !ownHeight) {
        return std::nullopt;
    }
    // As the decoder sizes it: both sides scaled in single precision and rounded up, so that a width such as 90
    // drawn at 48 comes out one pixel wider than asked.
    const float scale = static_cast<float>(width) / *ownWidth;
    const float drawnWidth = std::ceil(*ownWidth * scale);
    const float height = std::ceil(*ownHeight * scale);
    const auto side = static_cast<float>(Texture2D::kMaxSide);
    if (!(drawnWidth >= 1) || drawnWidth > side || !(height >= 1) || height > side) {
        return std::nullopt;
    }
    return std::pair{static_cast<int>(drawnWidth), static_cast<int>(height)};
}
/// The size a PNG or JPEG file gives in its header, read without decoding; none when it is neither, when the
/// header is cut short, or when the picture would be empty or too large (decoding then tells which).
std::optional<std::pair<int, int>> RasterSize(std::span<const uint8_t> bytes) {
    auto word16 = [&](size_t at) { return (uint32_t(bytes[at]) << 8) | uint32_t(bytes[at + 1]); };
    auto word32 = [&](size_t at) { return (word16(at) << 16) | word16(at + 2); };
    auto accepted = [](uint32_t width, uint32_t height) -> std::optional<std::pair<int, int>> {
        const auto side = uint32_t(Texture2D::kMaxSide);
        if (width == 0 || height == 0 || width > side || height > side) {
            return std::nullopt;
        }
        return std::pair{static_cast<int>(width), static_cast<int>(height)};
    };
    static constexpr uint8_t kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (bytes.size() >= 24 && std::memcmp(bytes.data(), kPng, 8) == 0) {
        if (std::memcmp(bytes.data() + 12, "IHDR", 4) != 0) {
            return std::nullopt;
        }
        return accepted(word32(16), word32(20));
    }
    if (bytes.size() < 4 || bytes[0] != 0xFF || bytes[1] != 0xD8) {
        return std::nullopt;
    }
    // A JPEG's segments up to its frame header, which holds the height and then the width.
    size_t at = 2;
    while (at + 4 <= bytes.size()) {
        if (bytes[at] != 0xFF) {
            return std::nullopt;
        }
        const uint8_t marker = bytes[at + 1];
        if (marker == 0xFF) {  // Fill bytes before a marker.
            ++at;
            continue;
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {  // Markers without a length.
            at += 2;
            continue;
        }
        if (marker == 0xD9 || marker == 0xDA) {  // The end or the scan before any frame header.
            return std::nullopt;
        }
        const uint32_t length = word16(at + 2);
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            if (length < 7 || at + 9 > bytes.size()) {
                return std::nullopt;
            }
            return accepted(word16(at + 7), word16(at + 5));
        }
        if (length < 2) {
            return std::nullopt;
        }
        at += 2 + length;
    }
    return std::nullopt;
}
}  // namespace

std::unique_ptr<Texture2D> Texture2D::Load(const std::filesystem::path& file, int svgWidth) {
    const auto bytes = ReadFile(file);
    if (!bytes) {
        Console::Error("The picture {} is missing.", file.string());
        return nullptr;
    }
    return FromFileBytes(file, *bytes, svgWidth);
}

std::unique_ptr<Texture2D> Texture2D::FromFileBytes(const std::filesystem::path& file, std::span<const uint8_t> bytes,
                                                    int svgWidth) {
    auto texture = std::make_unique<Texture2D>();
    texture->SetName(file.stem().string());
    if (!Decode(file, bytes, svgWidth, *texture)) {
        Console::Error("The picture {} is corrupt or larger than {} pixels a side.", file.string(), kMaxSide);
        return nullptr;
    }
    texture->file_ = file;
    texture->svgWidth_ = svgWidth;
    return texture;
}

std::unique_ptr<Texture2D> Texture2D::LoadUndecoded(const std::filesystem::path& file, int svgWidth) {
    const auto sized = [](std::span<const uint8_t> head) { return RasterSize(head).has_value(); };
    const auto bytes = ReadFile(file, file.extension() != ".svg" ? +sized : nullptr);
    if (!bytes) {
        Console::Error("The picture {} is missing.", file.string());
        return nullptr;
    }
    const auto size = file.extension() != ".svg" ? RasterSize(*bytes)
                      : svgWidth > 0             ? SvgSizeAt(*bytes, svgWidth)
                                                 : std::nullopt;
    if (!size) {
        auto texture = FromFileBytes(file, *bytes, svgWidth);
        if (texture) {
            texture->ReleasePixels();
        }
        return texture;
    }
    auto texture = std::make_unique<Texture2D>();
    texture->SetName(file.stem().string());
    texture->width_ = size->first;
    texture->height_ = size->second;
    texture->file_ = file;
    texture->svgWidth_ = svgWidth;
    texture->released_ = true;
    return texture;
}

void Texture2D::ReleasePixels() {
    if (file_.empty() || released_) {
        return;
    }
    pixels_ = std::vector<Color32>();  // Assigning a braced empty list would keep the capacity.
    released_ = true;
}

void Texture2D::RestorePixels() const {
    if (!released_) {
        return;
    }
    released_ = false;
    Texture2D decoded;
    const auto bytes = ReadFile(file_);
    if (bytes && Decode(file_, *bytes, svgWidth_, decoded) && decoded.width_ == width_ && decoded.height_ == height_) {
        pixels_ = std::move(decoded.pixels_);
        return;
    }
    // The file changed or went since it was loaded: the picture keeps its size and shows clear.
    Console::Error("The picture {} could not be decoded again.", file_.string());
    pixels_.assign(static_cast<size_t>(width_) * height_, Color32{});
}

void Texture2D::Resize(int width, int height) {
    released_ = false;
    file_.clear();
    width_ = width;
    height_ = height;
    pixels_.assign(static_cast<size_t>(width) * height, Color32{});
    pixelsDirty_ = true;
}

Color32 Texture2D::GetPixel(int x, int y) const {
    RestorePixels();
    if (pixels_.empty()) {
        return {};
    }
    x = Math::Clamp(x, 0, width_ - 1);
    y = Math::Clamp(y, 0, height_ - 1);
    return pixels_[static_cast<size_t>(y) * width_ + x];
}

void Texture2D::SetPixel(int x, int y, Color32 color) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        return;
    }
    RestorePixels();
    file_.clear();
    pixels_[static_cast<size_t>(y) * width_ + x] = color;
    pixelsDirty_ = true;
}

std::span<Color32> Texture2D::MutablePixels() {
    RestorePixels();
    file_.clear();
    pixelsDirty_ = true;
    return pixels_;
}

void Texture2D::SetPixels(std::vector<Color32> pixels) {
    if (pixels.size() != static_cast<size_t>(width_) * height_) {
        Console::Error("{} pixels given for a {}x{} texture.", pixels.size(), width_, height_);
        return;
    }
    released_ = false;
    file_.clear();
    pixels_ = std::move(pixels);
    pixelsDirty_ = true;
}

namespace {
std::vector<Color32> TopDown(std::span<const Color32> pixels, int width, int height) {
    std::vector<Color32> rows(pixels.size());
    for (int y = 0; y < height; ++y) {
        std::copy_n(pixels.begin() + static_cast<ptrdiff_t>(height - 1 - y) * width, width,
                    rows.begin() + static_cast<ptrdiff_t>(y) * width);
    }
    return rows;
}
}  // namespace

std::vector<uint8_t> Texture2D::EncodeToPng() const {
    RestorePixels();
    const auto rows = TopDown(pixels_, width_, height_);
    return EncodePng(rows.data(), width_, height_);
}

bool Texture2D::SavePng(const std::filesystem::path& file) const {
    RestorePixels();
    const auto rows = TopDown(pixels_, width_, height_);
    return WritePng(file.string(), rows.data(), width_, height_);
}

uint32_t Texture2D::NativeHandle() {
    if (!Gl::Ready() || width_ <= 0 || height_ <= 0) {
        return 0;
    }
    if (!handle_) {
        GLuint id = 0;
        glGenTextures(1, &id);
        handle_ = id;
        pixelsDirty_ = samplingDirty_ = true;
    }
    glBindTexture(GL_TEXTURE_2D, handle_);
    if (pixelsDirty_) {
        RestorePixels();
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels_.data());
        pixelsDirty_ = false;
        FindWhite();
        // What is drawn is the GL's copy: a picture as its file holds it is decoded again should its pixels be
        // read, rather than held twice for the life of the game.
        ReleasePixels();
    }
    ApplySampling();
    return handle_;
}

void Texture2D::FindWhite() {
    const int columns = (width_ + kWhiteBlock - 1) / kWhiteBlock;
    const int rows = (height_ + kWhiteBlock - 1) / kWhiteBlock;
    white_.assign(pixels_.size() == static_cast<size_t>(width_) * height_ ? static_cast<size_t>(columns) * rows : 0,
                  true);
    if (white_.empty()) {
        return;
    }
    constexpr Color32 kWhite{255, 255, 255, 255};
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            if (!(pixels_[static_cast<size_t>(y) * width_ + x] == kWhite)) {
                white_[static_cast<size_t>(y / kWhiteBlock) * columns + x / kWhiteBlock] = false;
            }
        }
    }
}

bool Texture2D::WhiteWithin(int x0, int y0, int x1, int y1) const {
    // Changed pixels not yet uploaded may be anything; so may texels beyond the edges, which wrap or clamp.
    if (white_.empty() || pixelsDirty_ || x0 < 0 || y0 < 0 || x1 > width_ || y1 > height_ || x0 >= x1 || y0 >= y1) {
        return false;
    }
    const int columns = (width_ + kWhiteBlock - 1) / kWhiteBlock;
    for (int by = y0 / kWhiteBlock; by <= (y1 - 1) / kWhiteBlock; ++by) {
        for (int bx = x0 / kWhiteBlock; bx <= (x1 - 1) / kWhiteBlock; ++bx) {
            if (!white_[static_cast<size_t>(by) * columns + bx]) {
                return false;
            }
        }
    }
    return true;
}

Texture2D& Texture2D::White() {
    static Texture2D white(4, 4);
    return white;
}

RenderTexture::RenderTexture(int width, int height) {
    width_ = width;
    height_ = height;
}

RenderTexture::~RenderTexture() {
    if (Gl::Ready()) {
        if (framebuffer_) {
            GLuint id = framebuffer_;
            glDeleteFramebuffers(1, &id);
        }
        if (depth_) {
            GLuint id = depth_;
            glDeleteRenderbuffers(1, &id);
        }
    }
}

bool RenderTexture::Create() {
    if (framebuffer_) {
        return true;
    }
    if (!Gl::Ready()) {
        return false;
    }
    GLuint texture = 0;
    glGenTextures(1, &texture);
    handle_ = texture;
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    samplingDirty_ = true;
    ApplySampling();
    GLuint depth = 0;
    glGenRenderbuffers(1, &depth);
    depth_ = depth;
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width_, height_);
    GLuint framebuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    framebuffer_ = framebuffer;
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) {
        Console::Error("A render texture of {}x{} cannot be drawn into.", width_, height_);
    }
    return complete;
}

uint32_t RenderTexture::NativeHandle() {
    if (!Create()) {
        return 0;
    }
    glBindTexture(GL_TEXTURE_2D, handle_);
    ApplySampling();
    return handle_;
}

bool RenderTexture::Bind() {
    if (!Create()) {
        return false;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glViewport(0, 0, width_, height_);
    return true;
}

void RenderTexture::ReadPixels(Texture2D& into) {
    into.Resize(width_, height_);
    if (!Bind()) {
        return;
    }
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, into.MutablePixels().data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void RenderTexture::Upload(std::span<const Color32> pixels) {
    if (pixels.size() != static_cast<size_t>(width_) * height_ || !Create()) {
        return;
    }
    glBindTexture(GL_TEXTURE_2D, handle_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
}

}  // namespace Engine
