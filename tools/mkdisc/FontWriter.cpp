/*
 * Handles the "font" entries of a description: a static binding ties that name to a function that
 * reads the keys into a FontStyle, bakes it and adds the record to the file. The mapping of face
 * names is separate, and visible to other code.
 */
#include "mkdisc/FontWriter.h"

#include "elem/records/FontResource.h"
#include "mkdisc/Binding.h"
#include "mkdisc/FontBaker.h"

namespace mkdisc {
namespace {

constexpr int kSmallestSize = 6;
constexpr int kLargestSize = 64;

std::string bindFont(const Value& spec, ResourceWriter& file) {
    spec.expectKeys({"name", "face", "size", "width", "lineGap"});
    FontStyle style;
    style.face = readFace(spec["face"]);
    style.size = spec["size"].inRange(kSmallestSize, kLargestSize);
    // Without a width the glyphs take the size, which has already passed the same limits.
    style.width = spec["width"].exists() ? spec["width"].inRange(kSmallestSize, kLargestSize) : style.size;
    spec["lineGap"].readInto(style.lineGap);
    return file.add(plim::FontResource::kTypeCode, spec["name"].text(), bakeFont(style));
}

const Binding s_font("font", bindFont);

}  // namespace

// The fallback is read from a fresh FontStyle, so the default face is defined in one place.
std::string readFace(const Value& face) {
    return face.choice<std::string>({{"serif", "DejaVuSerif"},
                                     {"serif_bold", "DejaVuSerif-Bold"},
                                     {"sans", "DejaVuSans"},
                                     {"sans_bold", "DejaVuSans-Bold"},
                                     {"mono", "DejaVuSansMono"},
                                     {"mono_bold", "DejaVuSansMono-Bold"}},
                                    FontStyle().face);
}

}  // namespace mkdisc
