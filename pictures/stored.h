#pragma once
// The thirteen pictures the program shows, each carried as the base64 text of a GIF file.

#include <QImage>
#include <QSize>

#include <array>
#include <optional>
#include <string_view>

namespace pictures {

enum class Picture {
    Banner,          // the program's emblem and credits, main window
    PipeSizes,       // table of standard pipe sizes, pipe-size window
    FoulingFactors,  // table of fouling factors, fouling-factor window
    ThickSchematic,  // cross-section with wall thicknesses, forms 1 and 2
    ThinSchematic,   // cross-section with thin walls, forms 3 and 4
    Formula1,        // formulas shown with the results of configuration 1 ...
    Formula2,
    Formula3,
    Formula4,        // ... to 4
    PipeSizesUs,     // the two tables in US customary units, each of its SI twin's layout
    FoulingFactorsUs,
    HairpinBank,     // a bank of four hairpins and its branches, the help
    BundleSections,  // a finned tube and seven bare tubes in their shells, "Tubes and fins"
};

inline constexpr std::array<Picture, 13> allPictures{
    Picture::Banner,        Picture::PipeSizes,   Picture::FoulingFactors,
    Picture::ThickSchematic, Picture::ThinSchematic, Picture::Formula1,
    Picture::Formula2,      Picture::Formula3,    Picture::Formula4,
    Picture::PipeSizesUs,   Picture::FoulingFactorsUs, Picture::HairpinBank,
    Picture::BundleSections,
};

// The stored text: one line of RFC 4648 base64 with "=" fill.
std::string_view storedText(Picture picture);

// The picture's size in pixels, as it was drawn.
QSize pictureSize(Picture picture);

// A short name for messages and tests ("pipe_sizes"), the name of its file in pictures/.
const char* pictureName(Picture picture);
// The picture whose name is `name`; none for a name that is no picture's.
std::optional<Picture> pictureNamed(std::string_view name);

// Decodes a base64 GIF text into a new image. Blanks and other characters outside the base64
// alphabet carry no data and are skipped. A text that holds no picture gives a null image.
QImage decode(std::string_view text);

} // namespace pictures
