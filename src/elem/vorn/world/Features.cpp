/*
 * Holds the table from words to feature bits and turns a text of several words into one mask.
 * Words must be defined before a text that uses them is read, since the lookup happens at once and
 * nothing is resolved later.
 */
#include "elem/vorn/world/Features.h"

#include "elem/kesh/util/FString.h"
#include "elem/kesh/util/NeverDestroyed.h"

#include <map>
#include <string>
#include <string_view>

namespace vorn {
namespace {

using FeatureTable = std::map<std::string, FeatureMask, std::less<>>;

FeatureTable& features() {
    static kesh::NeverDestroyed<FeatureTable> s_features;
    return *s_features;
}

FeatureMask featureOfWord(std::string_view word) {
    // Only this many characters of a word are looked up, so a defined name must be no longer to be
    // found.
    const auto entry = features().find(word.substr(0, kesh::PathString::capacity()));
    // An unknown word adds its own bit without spoiling the others: "player" with one unknown word
    // gives 0x81000000.
    return entry == features().end() ? feature::kUnknown : entry->second;
}

}  // namespace

void featuresInit() {
    defineFeature("player", feature::kPlayer);
    defineFeature("camera", feature::kCamera);
    defineFeature("thing", feature::kThing);
    defineFeature("obstacle", feature::kObstacle);
    defineFeature("none", feature::kNone);
    defineFeature("all", feature::kAll);
}

void defineFeature(const char* name, FeatureMask value) {
    features()[name] = value;
}

FeatureMask featuresFromString(const char* text) {
    FeatureMask mask = feature::kNone;
    kesh::forEachWord(text ? text : "", ' ', [&](std::string_view word) { mask |= featureOfWord(word); });
    return mask;
}

}  // namespace vorn
