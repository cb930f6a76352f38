/*
 * Turns a QImage into a single-frame GIF file. The image is flattened to opaque RGBA, and
 * libimagequant builds a palette of at most 256 colours with no dithering and remaps every pixel
 * to an index. giflib then writes those indices row by row under a 256-entry global colour table.
 * The small deleter structs let unique_ptr free each libimagequant object on every early error
 * return.
 */
#include "tools/picturemaker/gifwriter.h"

#include <QFile>

#include <gif_lib.h>
#include <libimagequant.h>

#include <memory>
#include <vector>

namespace maker {
namespace {

struct LiqAttr {
    void operator()(liq_attr* p) const { liq_attr_destroy(p); }
};
struct LiqImage {
    void operator()(liq_image* p) const { liq_image_destroy(p); }
};
struct LiqResult {
    void operator()(liq_result* p) const { liq_result_destroy(p); }
};

} // namespace

QString writeGif(const QImage& source, const QString& path)
{
    // Every pixel opaque: flatten onto white before quantising.
    QImage rgba = source.convertToFormat(QImage::Format_RGB32).convertToFormat(QImage::Format_RGBA8888);
    const int w = rgba.width();
    const int h = rgba.height();

    std::unique_ptr<liq_attr, LiqAttr> attr(liq_attr_create());
    liq_set_max_colors(attr.get(), 256);
    liq_set_speed(attr.get(), 1); // slowest, best palette; the maker runs rarely
    // One pointer per row into rgba's scanlines; rgba stays alive until the function returns.
    std::vector<const unsigned char*> rows(h);
    for (int y = 0; y < h; ++y)
        rows[y] = rgba.constScanLine(y);
    std::unique_ptr<liq_image, LiqImage> img(liq_image_create_rgba_rows(
        attr.get(), reinterpret_cast<void**>(const_cast<unsigned char**>(rows.data())), w, h, 0));
    if (!img)
        return QStringLiteral("libimagequant could not take the image");
    liq_result* rawResult = nullptr;
    if (liq_image_quantize(img.get(), attr.get(), &rawResult) != LIQ_OK)
        return QStringLiteral("libimagequant could not quantise the image");
    std::unique_ptr<liq_result, LiqResult> result(rawResult);
    // No dithering: flat areas stay flat and text edges stay crisp.
    liq_set_dithering_level(result.get(), 0.0f);
    // One index byte per pixel, sized in size_t so w * h cannot overflow int; an 818x727 picture
    // needs 594,686 bytes.
    std::vector<unsigned char> indices(static_cast<size_t>(w) * h);
    if (liq_write_remapped_image(result.get(), img.get(), indices.data(), indices.size()) != LIQ_OK)
        return QStringLiteral("libimagequant could not remap the image");
    const liq_palette* palette = liq_get_palette(result.get());

    // The table always has 256 entries; unused ones are white.
    GifColorType colours[256];
    // With a 40-colour palette, entries 0 to 39 are copied and entries 40 to 255 become white.
    for (int i = 0; i < 256; ++i) {
        if (i < static_cast<int>(palette->count))
            colours[i] = {palette->entries[i].r, palette->entries[i].g, palette->entries[i].b};
        else
            colours[i] = {255, 255, 255};
    }
    ColorMapObject* map = GifMakeMapObject(256, colours);
    int error = 0;
    GifFileType* gif = EGifOpenFileName(path.toLocal8Bit().constData(), false, &error);
    if (!gif) {
        GifFreeMapObject(map);
        return QStringLiteral("cannot open %1: %2").arg(path, GifErrorString(error));
    }
    EGifSetGifVersion(gif, true); // GIF89a
    // Colour resolution is 8 and background is index 0; the image fills the screen, is not
    // interlaced and has no local map.
    bool ok = EGifPutScreenDesc(gif, w, h, 8, 0, map) == GIF_OK
              && EGifPutImageDesc(gif, 0, 0, w, h, false, nullptr) == GIF_OK;
    for (int y = 0; ok && y < h; ++y)
        ok = EGifPutLine(gif, indices.data() + static_cast<size_t>(y) * w, w) == GIF_OK;
    // Taken before closing, because gif must not be read after EGifCloseFile; when writing failed,
    // this earlier error is the one reported.
    const int closeError = gif->Error;
    GifFreeMapObject(map);
    if (EGifCloseFile(gif, &error) != GIF_OK || !ok)
        return QStringLiteral("cannot write %1: %2").arg(path, GifErrorString(ok ? error : closeError));
    // giflib creates the file readable by its owner only; the pictures are for everyone.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup
                                    | QFile::ReadOther);
    // An empty string tells the caller that writing succeeded.
    return {};
}

} // namespace maker
