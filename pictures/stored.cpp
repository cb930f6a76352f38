#include "pictures/stored.h"

#include <QByteArray>

// The texts, generated at build time from the GIF files (see CMakeLists.txt).
namespace pictures::texts {
extern const char banner[];
extern const char pipe_sizes[];
extern const char fouling_factors[];
extern const char thick_schematic[];
extern const char thin_schematic[];
extern const char formula1[];
extern const char formula2[];
extern const char formula3[];
extern const char formula4[];
extern const char pipe_sizes_us[];
extern const char fouling_factors_us[];
extern const char hairpin_bank[];
extern const char bundle_sections[];
} // namespace pictures::texts

namespace pictures {
namespace {

struct Entry {
    const char* name;
    const char* text;
    QSize size;
};

const Entry& entry(Picture picture)
{
    static const Entry entries[] = {
        {"banner", texts::banner, {370, 69}},
        {"pipe_sizes", texts::pipe_sizes, {818, 727}},
        {"fouling_factors", texts::fouling_factors, {517, 253}},
        {"thick_schematic", texts::thick_schematic, {445, 302}},
        {"thin_schematic", texts::thin_schematic, {457, 297}},
        {"formula1", texts::formula1, {383, 205}},
        {"formula2", texts::formula2, {280, 200}},
        {"formula3", texts::formula3, {273, 199}},
        {"formula4", texts::formula4, {231, 202}},
        {"pipe_sizes_us", texts::pipe_sizes_us, {818, 727}},
        {"fouling_factors_us", texts::fouling_factors_us, {517, 253}},
        {"hairpin_bank", texts::hairpin_bank, {640, 430}},
        {"bundle_sections", texts::bundle_sections, {640, 300}},
    };
    return entries[static_cast<int>(picture)];
}

} // namespace

std::string_view storedText(Picture picture) { return entry(picture).text; }

QSize pictureSize(Picture picture) { return entry(picture).size; }

const char* pictureName(Picture picture) { return entry(picture).name; }

std::optional<Picture> pictureNamed(std::string_view name)
{
    for (Picture p : allPictures)
        if (name == pictureName(p))
            return p;
    return std::nullopt;
}

QImage decode(std::string_view text)
{
    // Without AbortOnBase64DecodingErrors, fromBase64 passes over characters outside the
    // alphabet, so blanks inside the text change nothing.
    const QByteArray gif = QByteArray::fromBase64(
        QByteArray::fromRawData(text.data(), static_cast<qsizetype>(text.size())));
    return QImage::fromData(gif, "GIF");
}

} // namespace pictures
