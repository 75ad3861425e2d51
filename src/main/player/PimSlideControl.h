// Pim riding down a slide on her back: gravity along the track, a drag that settles her speed at a value looked up
// from the slope, boost and brake on one stick axis, jumps, tumbles, and the surface, wind and voice sounds.
#pragma once

#include "elem/vorn/graph/EffectHandle.h"
#include "main/critter/EmotePicker.h"
#include "main/player/GroundControlMode.h"

#include <map>
#include <string>

namespace plim {
struct FontResource;
struct SoundDataResource;
}  // namespace plim

namespace vorn {
class Sound;
}

namespace game {

class GameLevel;

/// The only mission of her slide dispatch; it never ends by itself.
class PimSlideControl : public GroundControlBase {
public:
    PimSlideControl();
    /// Stops and gives up the surface and wind loops.
    ~PimSlideControl() override;

    kesh::FrameResult update() override;
    /// "Ouch" makes her tumble.
    bool handleException(const char* name) override;

    /// Reads the slope speeds from the species entry's "slideAngleSpeeds": slope in degrees to speed.
    void buildSlopeDetailsMap(const vorn::ConfigTable& species);
    /// The settling speed for a slope of `angle` degrees, clamped to the ends of the table; 0 for an empty table.
    float calculateMaxSpeed(float angle) const;
    /// The drag coefficient that balances the slope's pull at the settling speed, boost included; 0 uphill (`slope`
    /// above 0, in degrees) and wherever the settling speed is 0.
    float calculateDragCoeff(float slope) const;
    /// The pull of gravity down the slope along the unit direction `s`, friction included when she goes downhill.
    kesh::Vec3f calculateSlide(const kesh::Vec3f& s) const;
    float calculateAccelaration(float a, float b, float c) const;
    /// `s` x -(`k` x `speed` squared).
    static kesh::Vec3f calculateDrag(const kesh::Vec3f& s, float speed, float k);
    bool areWeTumbling() const;

    void setBoostInput(float input) { boostInput = input; }

private:
    void init();
    void readTuning(const Species& species);
    void snapToGround(const vorn::SimCollisionResult& ground);
    void pickSlideAnim();
    void pickFreefallAnim();
    void updateSlideEffects(float speed);
    void stopSlideEffects();
    void updateWindSound(float horizontalSpeed);
    void playEmote(const EmotePicker& picker);
    void drawStats(float speed, float horizontalSpeed, const float* slope) const;
    /// One tick of the velocity with the slope's pull, the drag and the jump.
    kesh::Vec3f applyForces(const kesh::Vec3f& velocity, const kesh::Vec3f& jump, const kesh::Vec3f& slide,
                            const kesh::Vec3f& drag) const;

    float friction = 0.1f;
    float fallDrag = 0;
    float jumpLaunchSpeed = 10;
    float boostPercent = 50;
    float brakePercent = 50;
    float slopeGravity = 20;
    float fallGravity = 20;
    float touchdownBlend = 0.25f;
    float slideSoundLowestOctave = -1;
    float slideSoundOctaveMultiplier = 0.25f;
    float windLowestOctave = -1;
    float windOctaveMultiplier = 0.25f;
    float windSpeedMin = 5;
    float windSpeedFullVolume = 10;
    float windFadeSpeed = 1;
    bool boostOnVerticalAxis = false;
    bool boostFlipped = false;
    const plim::FontResource* statsFont = nullptr;
    const plim::SoundDataResource* landingSound = nullptr;
    const plim::SoundDataResource* windSoundData = nullptr;
    vorn::Sound* slideSound = nullptr;
    vorn::Sound* windSound = nullptr;
    std::map<float, float> slopeSpeeds;
    float effectRepeat = 0.25f;
    bool jumpHeld = false;
    float boostInput = 0;  ///< -1 (full brake) to 1 (full boost)
    kesh::Vec3f direction;
    vorn::EffectHandle slideEffect;
    float time = 0;  ///< seconds since the mission began
    float previousTime = 0;
    float nextEffectTime = 0;
    float windVolume = -100;  ///< decibels
    std::string surfaceName;
    vorn::Sound* emoteSound = nullptr;
    EmotePicker jumpEmote{.category = "slide", .set = "Jump", .byNumber = true};
    EmotePicker landEmote{.category = "slide", .set = "Land", .byNumber = true};
    EmotePicker ouchEmote{.category = "slide", .set = "Ouch", .byNumber = true};
};

void makePimSlideMission(PlayerDispatch* dispatch);
PlayerDispatch* makePimSlideControl(GameLevel* level);

}  // namespace game
