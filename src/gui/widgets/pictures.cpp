#include "pictures.h"

#include <QImage>

namespace kalvor {

QPixmap picture(std::string_view name)
{
    for (std::size_t i = 0; i < detail::kPictureCount; ++i) {
        const detail::PictureData &data = detail::kPictures[i];
        if (name != data.name)
            continue;
        // The image only borrows the built-in pixels; the pixmap takes a copy of them.
        const QImage image(reinterpret_cast<const uchar *>(data.pixels), data.width, data.height,
                           data.width * 4, QImage::Format_ARGB32_Premultiplied);
        return QPixmap::fromImage(image);
    }
    return {};
}

} // namespace kalvor
