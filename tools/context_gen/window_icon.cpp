/*
 * Loads an image file with gdk-pixbuf, brings it to four channels, checks its shape and copies the
 * pixels into a tightly packed vector. The library's objects and errors are held by smart
 * pointers, so they are released on the throwing paths too.
 */
#include "window_icon.hpp"

#include <gdk-pixbuf/gdk-pixbuf.h>
#include <memory>
#include <stdexcept>
#include <string>

namespace vvgen {
namespace {

struct ObjectUnref {
    void operator()(gpointer object) const { g_object_unref(object); }
};
using PixbufPtr = std::unique_ptr<GdkPixbuf, ObjectUnref>;

struct ErrorFree {
    void operator()(GError* error) const { g_error_free(error); }
};

} // namespace

std::vector<std::uint8_t> decode_window_icon(const std::filesystem::path& png) {
    GError* raw_error = nullptr;
    PixbufPtr loaded(gdk_pixbuf_new_from_file(png.c_str(), &raw_error));
    // Takes ownership before the first throw. On success the pointer is null and the deleter does
    // not run.
    std::unique_ptr<GError, ErrorFree> error(raw_error);
    if (!loaded) {
        throw std::runtime_error("cannot decode the window icon " + png.string() + ": " +
                                 (error ? error->message : "unknown error"));
    }
    // Images without an alpha channel get an opaque one, so the layout is always RGBA.
    PixbufPtr pixbuf(gdk_pixbuf_add_alpha(loaded.get(), FALSE, 0, 0, 0));
    // These checks must precede the copy, which relies on fixed sizes.
    if (!pixbuf || gdk_pixbuf_get_width(pixbuf.get()) != 32 || gdk_pixbuf_get_height(pixbuf.get()) != 32 ||
        gdk_pixbuf_get_bits_per_sample(pixbuf.get()) != 8 || gdk_pixbuf_get_n_channels(pixbuf.get()) != 4) {
        throw std::runtime_error("the window icon must be a 32 x 32 image: " + png.string());
    }
    const auto* pixels = gdk_pixbuf_read_pixels(pixbuf.get());
    const std::ptrdiff_t stride = gdk_pixbuf_get_rowstride(pixbuf.get());
    std::vector<std::uint8_t> rgba;
    rgba.reserve(std::size_t{32} * 32 * 4);
    for (std::ptrdiff_t row = 0; row < 32; ++row) {
        // Rows may be padded, so the source advances by the stride while only 32 * 4 = 128 bytes
        // are taken from each.
        rgba.insert(rgba.end(), pixels + row * stride, pixels + row * stride + std::ptrdiff_t{32} * 4);
    }
    return rgba;
}

} // namespace vvgen
