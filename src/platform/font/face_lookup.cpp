// fontconfig does the substitution: the pattern asks for the family, weight and
// slant, the configuration's rules and defaults fill in the rest, and the best
// match is taken whether or not it is the family asked for.
#include "platform/font/face_lookup.h"

#include <fontconfig/fontconfig.h>
#include <strings.h>

namespace platform::font {
namespace {

// A match can list several family names, for instance one per language, so each is compared until
// fontconfig has no further entry.
bool hasFamily(FcPattern* match, const std::string& name) {
    FcChar8* family = nullptr;
    for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &family) == FcResultMatch; ++i) {
        if (strcasecmp(reinterpret_cast<const char*>(family), name.c_str()) == 0) {
            return true;
        }
    }
    return false;
}

// Copies what it needs into FaceLocation, since the strings fontconfig returns belong to the
// pattern and die with it. Only a missing file name makes the result empty; other absent
// properties keep their defaults.
std::optional<FaceLocation> describe(FcPattern* match, const std::string& name) {
    FcChar8* file = nullptr;
    if (FcPatternGetString(match, FC_FILE, 0, &file) != FcResultMatch) {
        return std::nullopt;
    }
    FaceLocation location;
    location.file = reinterpret_cast<const char*>(file);
    FcPatternGetInteger(match, FC_INDEX, 0, &location.index);
    FcChar8* family = nullptr;
    if (FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch) {
        location.family = reinterpret_cast<const char*>(family);
    }
    // An empty name asks for no family in particular, so whatever is found counts as not exact.
    location.exact = !name.empty() && hasFamily(match, name);
    int weight = FC_WEIGHT_REGULAR;
    int slant = FC_SLANT_ROMAN;
    FcPatternGetInteger(match, FC_WEIGHT, 0, &weight);
    FcPatternGetInteger(match, FC_SLANT, 0, &slant);
    // Demibold is OpenType 600, the same threshold at which Font::create treats a request as bold,
    // so a 600 face is not emboldened again.
    location.bold = weight >= FC_WEIGHT_DEMIBOLD;
    location.italic = slant != FC_SLANT_ROMAN;
    return location;
}

}  // namespace

std::optional<FaceLocation> findFace(const std::string& name, int weight, bool italic) {
    if (!FcInit()) {
        return std::nullopt;
    }
    FcPattern* pattern = FcPatternCreate();
    if (pattern == nullptr) {
        return std::nullopt;
    }
    if (!name.empty()) {
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.c_str()));
    }
    // fontconfig has its own weight scale: OpenType 400 becomes 80 and 700 becomes 200.
    FcPatternAddInteger(pattern, FC_WEIGHT, FcWeightFromOpenType(weight));
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    // FcFontMatch expects both substitutions to have been applied, the configuration's rules
    // before the defaults that fill what is still unset.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (match == nullptr) {
        return std::nullopt;
    }
    // The match must outlive describe, which reads strings held inside it.
    auto location = describe(match, name);
    FcPatternDestroy(match);
    return location;
}

}  // namespace platform::font
