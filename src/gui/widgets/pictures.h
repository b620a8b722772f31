#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include <QPixmap>

namespace kalvor {

// The program's pictures ("appicon", "decoration", "gear", "language", "logo"), built into the
// program as premultiplied 32-bit pixels: showing one needs no decoder and none of Qt's image
// plug-ins, which would otherwise be looked up at start. An unknown name gives a null pixmap.
QPixmap picture(std::string_view name);

namespace detail {

struct PictureData
{
    const char *name;
    int width;
    int height;
    const std::uint32_t *pixels;
};

// Made at build time from resources/images.
extern const PictureData kPictures[];
extern const std::size_t kPictureCount;

} // namespace detail

} // namespace kalvor
