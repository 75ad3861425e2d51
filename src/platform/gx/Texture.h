#pragma once

#include "platform/gx/Texels.h"

namespace platform::gx {

/// Encoded texels in main memory; each mip level follows the one before.
struct TextureData {
    TextureFormat format = TextureFormat::Rgba8;
    int width = 0;
    int height = 0;
    int levels = 1;
    const void* texels = nullptr;  ///< none samples as transparent black
    Palette palette = {};
};

/// An image that draws can sample. Its data is uploaded once, by the first draw that needs it, and must stay in
/// place until then. A frame-buffer copy replaces its contents and size, and stays on the GPU; a copy of a layer may
/// show the layer itself until that is drawn into again.
class Texture {
public:
    explicit Texture(const TextureData& data) : data(data) {}
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;
    ~Texture();

private:
    friend class TextureUnits;

    TextureData data;
    unsigned name = 0;  ///< in OpenGL; 0 until first used
    unsigned view = 0;  ///< in OpenGL, a layer of a stack of targets that stands for the contents, when not 0
};

}  // namespace platform::gx
