// The attributes of the built-in node kinds. An attribute's place in its list is its index, which stored
// graphs, saved games and the `Attr` enumeration of the node's class all rely on.
#include "elem/records/NodeInfo.h"

#include <algorithm>
#include <deque>
#include <initializer_list>
#include <string_view>

namespace plim {
namespace {

using enum NodeAttributeInfo::Flag;

// One entry of the lists below. They are filled by position, so the order of the members is part
// of how every table reads: {"fov", Angle, 90} is name, flags, default, and an entry that leaves
// out the rest gets a default of 0 and no elements.
struct Attribute {
    const char* name;
    int flags;
    float defaultValue = 0;
    int elements = 0;  ///< when not 0, stands for name[0], name[1] and so on
};

using Attributes = std::initializer_list<Attribute>;

// Takes the element count before the flags, then puts it where `Attribute` wants it, last. Each
// element gets the same flags and default: array("weight", 10, Number, 1) stands for ten
// attributes that all default to 1.
constexpr Attribute array(const char* name, int elements, int flags, float defaultValue = 0) {
    return {name, flags, defaultValue, elements};
}

/// Numbers the attributes and keeps the kinds and their tables alive.
class KindTable {
public:
    // Adds one kind, whose own attributes are numbered on from its parent's. The parent must have
    // been added already, since it is looked up by name at once. For example, dag's
    // `lodVisibility` has index 0, so transform's `translateX` gets 1 and its `scaleZ` gets 9.
    void add(const char* name, const char* parentName, Attributes attributes, int repeat = 0) {
        const NodeInfo* parent = find(parentName);
        // No kind exists yet when the first one is added, so it has no parent and its numbering
        // starts at 0.
        int index = parent ? parent->attributeCount() : 0;
        // Holds only the attributes that the kind adds; the inherited ones stay in the parent's
        // table.
        std::vector<NodeAttributeInfo>& table = tables.emplace_back();
        for (const Attribute& attribute : attributes) {
            // An entry takes either this push or the loop, never both, because the loop runs zero
            // times for a plain attribute. Each array element uses up an index of its own: in
            // `effectControl`, `fxIn` fills 4 to 13 and `fxOut` starts at 14.
            if (attribute.elements == 0)
                table.push_back({index++, attribute.name, attribute.flags, attribute.defaultValue});
            for (int i = 0; i < attribute.elements; ++i)
                table.push_back({index++, elementName(attribute.name, i), attribute.flags, attribute.defaultValue});
        }
        // Comes after the loop for two reasons: `index` has now grown to the inherited plus the
        // own attributes, and the vector has stopped growing, so data() no longer moves.
        kinds.emplace_back(parent, name, index, repeat, table.data(), false);
    }

private:
    // Compares the text of the names, one kind after another, and gives null when none matches.
    // The pointer stays good while more kinds are added, because a deque does not move its
    // elements when it grows at the end.
    const NodeInfo* find(std::string_view name) const {
        const auto found = std::ranges::find(kinds, name, &NodeInfo::name);
        return found != kinds.end() ? &*found : nullptr;
    }

    // The returned pointer lasts as long as the table, as the string is kept in `names`. For
    // `inputs` and 3 it reads inputs[3].
    const char* elementName(const std::string& name, int element) {
        return names.emplace_back(name + '[' + std::to_string(element) + ']').c_str();
    }

    // Must not become a vector: growth would move the strings, and a short string may keep its
    // characters inside the object, so pointers from c_str() would dangle. Plain attribute names
    // are literals and need no place here.
    std::deque<std::string> names;
    // Each inner vector is filled once, in `add`, and must not grow afterwards, since its kind was
    // given a pointer to its elements.
    std::deque<std::vector<NodeAttributeInfo>> tables;
    // Kinds are given pointers to their parents in this same container, so its elements must keep
    // their addresses too.
    std::deque<NodeInfo> kinds;
};

// clang-format off
void addHierarchyKinds(KindTable& kinds) {
    // A new attribute here, or in `locator` below, would shift the index of every attribute in the
    // kinds derived from it, even though their own lists stay the same.
    kinds.add("dag", "node", {{"lodVisibility", Switch, 1}});
    kinds.add("transform", "dag", {
        {"translateX", Distance}, {"translateY", Distance}, {"translateZ", Distance}, {"rotateX", Angle},
        {"rotateY", Angle}, {"rotateZ", Angle}, {"scaleX", Number, 1}, {"scaleY", Number, 1}, {"scaleZ", Number, 1},
    });
    // Adds nothing, but still inherits ten attributes, indices 0 to 9.
    kinds.add("joint", "transform", {});
    // `cameraDistance` follows the ten inherited attributes at 10, and output[0] to output[9] take
    // 11 to 20.
    kinds.add("lod", "transform", {{"cameraDistance", Distance}, array("output", 10, Fraction)});
    // With dag's one attribute before them, these three take 1 to 3, so a kind derived from
    // `locator` starts its own at 4.
    kinds.add("locator", "dag", {
        {"localPositionX", Distance}, {"localPositionY", Distance}, {"localPositionZ", Distance},
    });
    kinds.add("worldLocator", "locator", {{"worldPosX", Distance}, {"worldPosY", Distance}, {"worldPosZ", Distance}});
}

// These kinds all derive from `node`, which has no attributes, so an entry's index is simply its
// place in the list, counting each array element.
void addLogicKinds(KindTable& kinds) {
    // The sixteen inputs take 0 to 15, which puts `index` at 16 and `output` at 17.
    kinds.add("combiner", "node", {
        array("inputs", 16, Number | CombinerInput), {"index", Number | Persistent}, {"output", Number | Persistent},
    });
    kinds.add("mathNode", "node", {
        {"function", Number}, {"in0X", Number}, {"in0Y", Number}, {"in0Z", Number}, {"in1X", Number}, {"in1Y", Number},
        {"in1Z", Number}, {"out0X", Number | Persistent}, {"out0Y", Number | Persistent},
        {"out0Z", Number | Persistent},
    });
    kinds.add("toggle", "node", {
        {"pause", Switch}, {"turnOn", Switch}, {"turnOff", Switch}, {"toggle", Switch}, {"lock", Switch},
        {"onTime", Time}, {"offTime", Time}, {"output", Fraction | Persistent}, {"goal", Switch | Persistent},
        {"state", Switch | Persistent}, {"stable", Switch},
    });
    kinds.add("timer", "node", {
        {"startTime", Time}, {"stopTime", Time}, {"rate", Number}, {"enable", Switch}, {"repeat", Switch},
        {"reset", Switch}, {"currentTime", Time | Persistent},
    });
    // The size of the group that ends the sequencer's list: `Active`, `Enable`, `Start` and `End`,
    // at 4 to 7. It is passed on as `repeat`, while the table holds the group just once. An
    // attribute added to or taken from the group must change this number as well.
    constexpr int kAttributesPerSegment = 4;
    kinds.add("sequencer", "node", {
        {"enable", Switch}, {"rate", Number}, {"currentSeg", Number | Persistent}, {"currentTime", Time | Persistent},
        {"Active", Switch | Persistent}, {"Enable", Switch}, {"Start", Time}, {"End", Time},
    }, kAttributesPerSegment);
    kinds.add("damper", "node", {
        {"enable", Switch}, {"goal", Number}, {"rate", Number}, {"acceleration", Number},
        {"output", Number | Persistent}, {"distance", Number},
    });
    kinds.add("randomNumber", "node", {
        {"enable", Switch}, {"minNumber", Number}, {"maxNumber", Number}, {"updateTime", Time},
        {"smoothTransition", Switch}, {"output", Number | Persistent},
    });
    // The arrays lie one after the other and are not interleaved: input[3] is 3, weight[3] is 13
    // and `output` is 20.
    kinds.add("blendWeighted", "node", {
        array("input", 10, Number), array("weight", 10, Number, 1), {"output", Number},
    });
    // Has no attributes; the program of an expression is in its record, `ExpressionNodeData`.
    kinds.add("expression", "node", {});
    kinds.add("latch", "node", {{"input", Number}, {"update", Switch}, {"output", Number | Persistent}});
    kinds.add("luaScript", "node", {{"run", Switch}});
}

void addProgressKinds(KindTable& kinds) {
    // The four attributes inherited through `locator` come first, so `teleport` is 4.
    kinds.add("playerLocation", "locator", {
        {"teleport", Switch}, {"teleported", Switch | Persistent}, {"clearTeleported", Switch},
    });
    kinds.add("levelSwitch", "node", {{"activate", Switch}});
    kinds.add("gameSaveControl", "locator", {
        {"doSave", Switch}, {"active", Switch | Persistent}, {"restored", Switch | Persistent},
        {"clearRestored", Switch},
    });
    // Written out one by one because `array` would name them value[0] to value[9]. The digit in
    // each name is also its index.
    kinds.add("gameState", "node", {
        {"value0", Number | Persistent}, {"value1", Number | Persistent}, {"value2", Number | Persistent},
        {"value3", Number | Persistent}, {"value4", Number | Persistent}, {"value5", Number | Persistent},
        {"value6", Number | Persistent}, {"value7", Number | Persistent}, {"value8", Number | Persistent},
        {"value9", Number | Persistent},
    });
    kinds.add("helpnode", "node", {{"activate", Switch}});
    kinds.add("puppetMaster", "locator", {{"walkThisWay", Switch}});
    // `maxGenerated` defaults to 1 but `maxAlive` to 0, so the two limits do not start out alike.
    kinds.add("critterGenerator", "locator", {
        {"g2g", Switch}, {"playAnimIndex", Number, 1}, {"numGenerated", Number | Persistent},
        {"numAlive", Number | Persistent}, {"numDead", Number | Persistent}, {"maxGenerated", Number, 1},
        {"maxAlive", Number}, {"critterRange", Distance}, {"emitDelay", Time}, {"enable", Switch, 1},
    });
}

void addSceneryKinds(KindTable& kinds) {
    // Derives from `dag` and not from `locator`, so `touch` is 1. In the `gameIn` and `gameOut`
    // groups W comes before X: `gameInW` is 11 and `gameInX` is 12.
    kinds.add("platform", "dag", {
        {"touch", Switch | GameOutput}, {"whack", Switch | GameOutput}, {"actionButton", Switch | GameOutput},
        {"actionButtonPressure", Fraction | GameOutput}, {"joystickEnable", Switch | GameInput},
        {"joystickOn", Switch | GameOutput}, {"joystickX", Fraction | GameOutput},
        {"joystickY", Fraction | GameOutput}, {"gameVisible", Fraction | GameInput, 1},
        {"gameSolid", Switch | GameInput, 1}, {"gameInW", Number | GameInput}, {"gameInX", Number | GameInput},
        {"gameInY", Number | GameInput}, {"gameInZ", Number | GameInput}, {"gameOutW", Number | GameOutput},
        {"gameOutX", Number | GameOutput}, {"gameOutY", Number | GameOutput}, {"gameOutZ", Number | GameOutput},
        {"slippery", Switch | GameInput}, {"pushEnable", Switch | GameInput}, {"pushX", Number | GameInput},
        {"pushY", Number | GameInput}, {"pushZ", Number | GameInput}, {"pushRadial", Number | GameInput},
        {"MeshOffset", Number | GameInput},
    });
    kinds.add("body", "locator", {
        {"loadBody", Switch, 1}, {"gameVisible", Fraction | GameInput, 1}, {"activeAnim", Number, 1},
        {"playAnim", Switch}, {"loopAnim", Switch}, {"animPlaying", Switch}, {"updateSpeed", Fraction, 1},
    });
    kinds.add("light", "locator", {
        {"colorR", Fraction}, {"colorG", Fraction}, {"colorB", Fraction}, {"intensity", Number}, {"coneAngle", Angle},
        {"penumbraAngle", Angle},
    });
    // `freezePlayer` defaults to 1 although `enable` defaults to 0.
    kinds.add("camera", "locator", {
        {"enable", Switch}, {"freezePlayer", Switch, 1}, {"followPlayer", Switch}, {"fov", Angle, 90},
    });
    // Each texture has two attributes named URate; stored graphs know them by that name.
    kinds.add("shader", "node", {
        {"texture1CurrentFrame", Number}, {"texture1FrameRate", Number}, {"texture1Scale", Number},
        {"texture1Rotation", Number}, {"texture1TranslateU", Number}, {"texture1TranslateV", Number},
        {"texture1URate", Number}, {"texture1URate", Number}, {"texture2CurrentFrame", Number},
        {"texture2FrameRate", Number}, {"texture2Scale", Number}, {"texture2Rotation", Number},
        {"texture2TranslateU", Number}, {"texture2TranslateV", Number}, {"texture2URate", Number},
        {"texture2URate", Number}, {"texture3CurrentFrame", Number}, {"texture3FrameRate", Number},
        {"texture3Scale", Number}, {"texture3Rotation", Number}, {"texture3TranslateU", Number},
        {"texture3TranslateV", Number}, {"texture3URate", Number}, {"texture3URate", Number},
        {"texture4CurrentFrame", Number}, {"texture4FrameRate", Number}, {"texture4Scale", Number},
        {"texture4Rotation", Number}, {"texture4TranslateU", Number}, {"texture4TranslateV", Number},
        {"texture4URate", Number}, {"texture4URate", Number}, {"enableLighting", Switch}, {"diffuseRed", Fraction},
        {"diffuseGreen", Fraction}, {"diffuseBlue", Fraction}, {"ambientRed", Fraction}, {"ambientGreen", Fraction},
        {"ambientBlue", Fraction}, {"specularRed", Fraction}, {"specularGreen", Fraction}, {"specularBlue", Fraction},
        {"emissiveRed", Fraction}, {"emissiveGreen", Fraction}, {"emissiveBlue", Fraction}, {"power", Number},
        {"ShaderAlpha", Fraction}, {"alphaRef", Fraction}, {"glowAmount", Fraction},
    });
    // `textureAlpha` defaults to 1, so a projector that does not set it has full alpha.
    kinds.add("projector", "dag", {{"textureFrame", Number}, {"textureAlpha", Fraction, 1}});
}

void addFeedbackKinds(KindTable& kinds) {
    // The larger distance is listed first: `maxDistance` is 8 and `minDistance` is 9.
    kinds.add("sndfx", "locator", {
        {"enable", Switch}, {"volume", Fraction}, {"pan", Number}, {"pitchAdjust", Number},
        {"maxDistance", Distance, 1000}, {"minDistance", Distance, 1}, {"attack", Time}, {"decay", Time},
        {"sustain", Number}, {"release", Time}, {"isPlaying", Switch},
    });
    // Volume and pitch alternate, so the volumes have even indices and each pitch is one above its
    // volume: `musicVolume` is 6 and `musicPitch` is 7. All of them default to 0, the volumes
    // included.
    kinds.add("audioBusManipulator", "node", {
        {"masterVolume", Number}, {"masterPitch", Number}, {"sfxVolume", Number}, {"sfxPitch", Number},
        {"dialogVolume", Number}, {"dialogPitch", Number}, {"musicVolume", Number}, {"musicPitch", Number},
        {"backgroundVolume", Number}, {"backgroundPitch", Number},
    });
    kinds.add("rumble", "locator", {
        {"rumbleScale", Number}, {"bigRumble", Number}, {"littleRumble", Number}, {"shakeVertical", Angle},
        {"shakeHorizontal", Angle}, {"distanceAttenuation", Switch}, {"innerDistance", Distance},
        {"outerDistance", Distance},
    });
}

void addEffectKinds(KindTable& kinds) {
    // Shares attribute names with `effect` below, but not their indices or all their flags:
    // fxIn[0] is 4 and persistent here, and 11 and not persistent there.
    kinds.add("effectControl", "node", {
        {"autoUnload", Switch}, {"requestUnload", Switch | Persistent}, {"forceUnload", Switch},
        {"detachEffect", Switch}, array("fxIn", 10, Number | Persistent), array("fxOut", 10, Number | Persistent),
    });
    kinds.add("effect", "locator", {
        {"loadEffect", Switch}, {"stopEffect", Switch}, {"detachEffect", Switch}, {"fxTotal", Number | Persistent},
        {"fxActive", Number}, {"autoStop", Switch, 1}, {"autoDetach", Switch}, array("fxIn", 10, Number),
        array("fxOut", 10, Number | Persistent),
    });
    kinds.add("polyTrail", "dag", {
        {"enable", Switch}, {"lineLength", Distance}, {"maxDistance", Distance}, {"maxAge", Time},
        {"startColorR", Number}, {"startColorG", Number}, {"startColorB", Number}, {"endColorR", Number},
        {"endColorG", Number}, {"endColorB", Number}, {"subdivisions", Number}, {"billboard", Switch},
        {"paramMode", Number, 6},
    });
    // `enable` defaults to 1 here and to 0 in `polyTrail`. The variance bounds are listed with the
    // maximum first, at 14, and the minimum at 15.
    kinds.add("lightning", "dag", {
        {"enable", Switch, 1}, {"widthMin", Number, 1}, {"widthMax", Number, 1}, {"startWidth", Distance, 0.2f},
        {"endWidth", Distance, 0.05f}, {"jaginess", Number, 1}, {"branchProb", Number, 0.2f},
        {"branchDepth", Number, 2}, {"segLength", Distance, 1}, {"updateRate", Number, 0.066666f},
        {"startAlpha", Number, 1}, {"endAlpha", Number, 0.5f}, {"maxBolts", Number, 1}, {"maxBoltVariance", Number, 1},
        {"minBoltVariance", Number, -1}, {"branchLengthScale", Number, 0.5f},
    });
    kinds.add("lightningLocator", "locator", {
        {"enable", Switch, 1}, {"radius", Distance, 1}, {"attractChance", Number, 1}, {"mainAttractor", Switch, 1},
    });
}

void addParticleKinds(KindTable& kinds) {
    kinds.add("pSystem", "locator", {
        {"enable", Switch}, {"emitRate", Number}, {"updateRate", Number}, {"sortOffset", Number},
    });
    kinds.add("pRenderer", "node", {
        {"enable", Switch}, {"useZWrites", Switch}, {"useLighting", Switch}, {"useDepthSort", Switch},
        {"perParticleAge1", Number}, {"perParticleAge2", Number}, {"color1R", Number}, {"color1G", Number},
        {"color1B", Number}, {"color2R", Number}, {"color2G", Number}, {"color2B", Number}, {"alpha1", Number},
        {"alpha2", Number}, {"size1", Number}, {"size2", Number}, {"maxSizeMode", Number},
    });
    // Not derived from `pRenderer`. Only the first four attributes agree in index; after them
    // `blendMode` takes one place where `pRenderer` has two ages, so `color1R` is 5 here and 6
    // there.
    kinds.add("pRendererB", "node", {
        {"enable", Switch}, {"useZWrites", Switch}, {"useLighting", Switch}, {"useDepthSort", Switch},
        {"blendMode", Number}, {"color1R", Number}, {"color1G", Number}, {"color1B", Number}, {"color2R", Number},
        {"color2G", Number}, {"color2B", Number}, {"colorAge1", Number}, {"colorAge2", Number}, {"alpha1", Number},
        {"alpha2", Number}, {"alphaAge1", Number}, {"alphaAge2", Number}, {"size1", Number}, {"size2", Number},
        {"sizeAge1", Number}, {"sizeAge2", Number}, {"maxSizeMode", Number},
    });
}

void addParticleComponentKinds(KindTable& kinds) {
    // Must precede the other kinds of this function, which name it as their parent. Its `enable`
    // is 4, so their own attributes start at 5.
    kinds.add("pComponent", "locator", {{"enable", Switch}});
    // One list for two kinds, which keeps their indices equal: `emitRate` is 5 and
    // `localVelocityFactor` is 17 in both. The entries live as long as this variable, and `add`
    // copies what it needs from them before it returns.
    const Attributes emitter = {
        {"emitRate", Number}, {"positionVarianceX", Number}, {"positionVarianceY", Number},
        {"positionVarianceZ", Number}, {"velocityBaseX", Number}, {"velocityBaseY", Number}, {"velocityBaseZ", Number},
        {"velocityVarianceX", Number}, {"velocityVarianceY", Number}, {"velocityVarianceZ", Number},
        {"scaleRangeMin", Number, 1}, {"scaleRangeMax", Number, 1}, {"localVelocityFactor", Number},
    };
    kinds.add("pEmitter", "pComponent", emitter);
    kinds.add("pBodyEmitter", "pComponent", emitter);
    // Has a list of its own, so indices from the other emitters do not carry over: `velocityBaseX`
    // is 8 here and 9 there.
    kinds.add("pBurstEmitter", "pComponent", {
        {"emitRate", Number}, {"spacing", Number}, {"maxCount", Number}, {"velocityBaseX", Number},
        {"velocityBaseY", Number}, {"velocityBaseZ", Number}, {"velocityVarianceX", Number},
        {"velocityVarianceY", Number}, {"velocityVarianceZ", Number}, {"kinkCountMin", Number},
        {"kinkCountMax", Number}, {"kinkRadialOffsetMin", Number}, {"kinkRadialOffsetMax", Number},
        {"kinkAxialOffsetMin", Number}, {"kinkAxialOffsetMax", Number}, {"kinkSmoothnessMin", Number},
        {"kinkSmoothnessMax", Number}, {"branchLevelMin", Number}, {"branchLevelMax", Number},
        {"splitCountMin", Number}, {"splitCountMax", Number},
    });
    kinds.add("pAccelerator", "pComponent", {
        {"nearMagnitude", Number}, {"farMagnitude", Number}, {"maxDistance", Number},
    });
    kinds.add("pGravity", "pComponent", {{"magnitude", Number}, {"maxDistance", Number}});
    kinds.add("pVortex", "pComponent", {{"radius", Number}});
    kinds.add("pPlaneDeflector", "pComponent", {{"normalFactor", Number}, {"tangentalFactor", Number}});
    // Begins like the plane deflector, with the two factors at 5 and 6, and puts `radius` after
    // them at 7.
    kinds.add("pSphereDeflector", "pComponent", {
        {"normalFactor", Number}, {"tangentalFactor", Number}, {"radius", Number},
    });
    kinds.add("pSink", "pComponent", {
        {"maxAge", Number}, {"maxDistance", Number}, {"justSunk", Number}, {"totalSunk", Number | Persistent},
    });
    // Three sizes stand where `pSink` has two limits, so `justSunk` is 8 here and 7 there.
    kinds.add("pBoxSink", "pComponent", {
        {"sizeX", Number}, {"sizeY", Number}, {"sizeZ", Number}, {"justSunk", Number},
        {"totalSunk", Number | Persistent},
    });
    kinds.add("pNull", "pComponent", {});
}
// clang-format on

KindTable* makeKinds() {
    // Never deleted, so the kinds, tables and names stay valid until the program ends, even while
    // static objects are being destroyed.
    auto* kinds = new KindTable;
    // Has to be first, as the root that every other kind descends from.
    kinds->add("node", "", {});
    // Has to come before the other groups, because later ones look up `dag` and `locator` as
    // parents.
    addHierarchyKinds(*kinds);
    addLogicKinds(*kinds);
    addProgressKinds(*kinds);
    addSceneryKinds(*kinds);
    addFeedbackKinds(*kinds);
    addEffectKinds(*kinds);
    addParticleKinds(*kinds);
    addParticleComponentKinds(*kinds);
    return kinds;
}

}  // namespace

// Builds the kinds on the first call, and later calls do nothing. The language runs the
// initializer of a local static once, even when several threads arrive together.
void makeBuiltInNodeKinds() {
    // Nothing reads the pointer; it is there to make the initializer run once and to keep hold of
    // the table.
    [[maybe_unused]] static const KindTable* const s_kinds = makeKinds();
}

}  // namespace plim
