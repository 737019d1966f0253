#pragma once
// Decoding an image file (PNG, JPEG, ICO and the other formats the platform reads) into RGBA pixels,
// with the platform's decoder (gdk-pixbuf on Linux: framework/gtk/image_decoder.cpp).
// Thread: any.

#include "framework/core/invoke.hpp"
#include "framework/core/result.hpp"

#include <cstdint>
#include <span>

namespace framework {

struct DecodedImage {
    Bytes rgba;  // 8 bits per channel, rows without padding
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

// The pixels, or "could not read the image: <reason>".
Result<DecodedImage> decode_image(std::span<const std::uint8_t> bytes);

}  // namespace framework
