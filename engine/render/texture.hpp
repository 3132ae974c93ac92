#pragma once
// Pictures on the GPU: textures made from pixels or image files, and render targets that a camera draws into.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/color.hpp"
#include "engine/core/math.hpp"
#include "engine/core/object.hpp"

namespace Engine {

enum class FilterMode { Point, Bilinear };
enum class TextureWrapMode { Repeat, Clamp };

class Texture : public Object {
public:
    ~Texture() override;

    int Width() const { return width_; }
    int Height() const { return height_; }
    FilterMode Filter() const { return filter_; }
    void SetFilter(FilterMode filter);
    TextureWrapMode Wrap() const { return wrap_; }
    void SetWrap(TextureWrapMode wrap);

    /// The GL texture, uploading what changed; 0 without a context.
    virtual uint32_t NativeHandle() = 0;
    /// Whether every texel of the columns [x0, x1) and rows [y0, y1) (rows from the bottom) is opaque white in
    /// what the GL holds: what samples only those texels shows its own colour alone. False where that is not known.
    virtual bool WhiteWithin(int x0, int y0, int x1, int y1) const;

protected:
    void ApplySampling();

    int width_ = 0;
    int height_ = 0;
    FilterMode filter_ = FilterMode::Bilinear;
    TextureWrapMode wrap_ = TextureWrapMode::Clamp;
    uint32_t handle_ = 0;
    bool samplingDirty_ = true;
};

/// A picture in memory, uploaded when it is first drawn after a change.
class Texture2D : public Texture {
public:
    /// The largest side accepted from an image file, in pixels.
    static constexpr int kMaxSide = 8192;

    Texture2D() = default;
    Texture2D(int width, int height, Color32 fill = {255, 255, 255, 255});

    /// Decodes PNG, JPEG or SVG bytes. False (and the texture unchanged) when they are corrupt or too large.
    bool LoadImage(std::span<const uint8_t> bytes);
    /// Loads an image file; null, with a logged error, when it is missing, corrupt or larger than `kMaxSide`.
    /// SVG is drawn at `svgWidth` pixels wide when that is above 0, else at its own size.
    static std::unique_ptr<Texture2D> Load(const std::filesystem::path& file, int svgWidth = 0);
    /// As Load followed by ReleasePixels, for a picture whose pixels may never be needed: a PNG or JPEG, and an SVG
    /// whose file gives its width and height in plain numbers, is not decoded at all until its pixels are first
    /// read (its size comes from its header or those numbers), so a fault in its data is told only then. Anything
    /// else is decoded and let go.
    static std::unique_ptr<Texture2D> LoadUndecoded(const std::filesystem::path& file, int svgWidth);

    void Resize(int width, int height);
    Color32 GetPixel(int x, int y) const;  ///< Rows from the bottom, as GL counts them.
    void SetPixel(int x, int y, Color32 color);
    /// Rows from the bottom.
    std::span<const Color32> Pixels() const {
        RestorePixels();
        return pixels_;
    }
    std::span<Color32> MutablePixels();
    void SetPixels(std::vector<Color32> pixels);  ///< width × height, rows from the bottom.
    /// Marks the pixels for upload; reads need no call.
    void Apply() { pixelsDirty_ = true; }
    /// Lets go of the pixels of a picture loaded from a file while nothing reads or draws them: the file is decoded
    /// again the first time they are needed. The size stays. A frame without drawing never needs them.
    void ReleasePixels();

    std::vector<uint8_t> EncodeToPng() const;
    bool SavePng(const std::filesystem::path& file) const;

    uint32_t NativeHandle() override;
    bool WhiteWithin(int x0, int y0, int x1, int y1) const override;

    /// A plain white 4×4 texture that untextured drawing samples.
    static Texture2D& White();

private:
    static std::unique_ptr<Texture2D> FromFileBytes(const std::filesystem::path& file,
                                                    std::span<const uint8_t> bytes, int svgWidth);
    /// Decodes the file again after ReleasePixels; a read of the pixels is no change to them.
    void RestorePixels() const;
    /// Notes which blocks of the pixels being uploaded are opaque white (see WhiteWithin).
    void FindWhite();

    /// The side of a block of texels in `white_`: a bit for every 16 texels outlives the pixels let go.
    static constexpr int kWhiteBlock = 4;

    mutable std::vector<Color32> pixels_;
    bool pixelsDirty_ = true;
    std::filesystem::path file_;  ///< Where a loaded picture came from; empty once its pixels were changed.
    int svgWidth_ = 0;
    mutable bool released_ = false;
    std::vector<bool> white_;  ///< By block of kWhiteBlock texels a side, rows from the bottom, as last uploaded.
};

/// A target that a camera draws into; its pixels can be read back into a Texture2D.
class RenderTexture : public Texture {
public:
    explicit RenderTexture(int width = 256, int height = 256);
    ~RenderTexture() override;

    uint32_t NativeHandle() override;
    /// Binds it for drawing; false without a context.
    bool Bind();
    /// Reads the pixels into `into` (resized to fit).
    void ReadPixels(Texture2D& into);
    /// Replaces the whole picture with `pixels` (width × height, rows from the bottom), as a video player does
    /// with each new picture. Nothing happens without a context.
    void Upload(std::span<const Color32> pixels);

private:
    bool Create();
    uint32_t framebuffer_ = 0;
    uint32_t depth_ = 0;
};

}  // namespace Engine
