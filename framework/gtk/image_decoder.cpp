// Image decoding with gdk-pixbuf, which reads every format the desktop has a loader for.
// Thread: any (a loader is used by one call only).

#include "framework/core/image_decoder.hpp"

#include "framework/linux/glib_handle.hpp"

#include <gdk-pixbuf/gdk-pixbuf.h>

namespace framework {

namespace {

// Returns tightly packed RGBA bytes. gdk_pixbuf_add_alpha makes a new pixbuf with four channels,
// which is adopted here, while the one passed in stays the caller's. FALSE means no colour is
// turned transparent.
Result<DecodedImage> from_pixbuf(GdkPixbuf* decoded) {
    auto pixbuf = GObjectPtr<GdkPixbuf>::adopt(gdk_pixbuf_add_alpha(decoded, FALSE, 0, 0, 0));
    if (!pixbuf || gdk_pixbuf_get_bits_per_sample(pixbuf.get()) != 8) return fail("the image has an unsupported pixel format");
    const int width = gdk_pixbuf_get_width(pixbuf.get());
    const int height = gdk_pixbuf_get_height(pixbuf.get());
    const int stride = gdk_pixbuf_get_rowstride(pixbuf.get());
    const guint8* pixels = gdk_pixbuf_read_pixels(pixbuf.get());
    DecodedImage image;
    image.width = static_cast<std::uint32_t>(width);
    image.height = static_cast<std::uint32_t>(height);
    image.rgba.reserve(static_cast<std::size_t>(width) * height * 4);
    for (int row = 0; row < height; ++row) {
        // Rows are found by the stride, which may exceed the pixel bytes; a row 3 pixels wide
        // copies 12 bytes and leaves any padding behind.
        const guint8* start = pixels + static_cast<std::ptrdiff_t>(row) * stride;
        image.rgba.insert(image.rgba.end(), start, start + static_cast<std::ptrdiff_t>(width) * 4);
    }
    return image;
}

}  // namespace

Result<DecodedImage> decode_image(std::span<const std::uint8_t> bytes) {
    auto loader = GObjectPtr<GdkPixbufLoader>::adopt(gdk_pixbuf_loader_new());
    GErrorHolder error;
    bool read = gdk_pixbuf_loader_write(loader.get(), bytes.data(), bytes.size(), error.out());
    // The loader must be closed before its last reference goes, even after a failed write. That
    // failure has already filled the error, so close then gets nullptr.
    read = gdk_pixbuf_loader_close(loader.get(), read ? error.out() : nullptr) && read;
    // The loader owns this pixbuf, so its pixels are copied out before the loader is released on
    // return.
    GdkPixbuf* pixbuf = read ? gdk_pixbuf_loader_get_pixbuf(loader.get()) : nullptr;
    if (!pixbuf) return fail("could not read the image: " + error.message("unknown format"));
    return from_pixbuf(pixbuf);
}

}  // namespace framework
