// Playing one animation while turning to face the controlled child.
#pragma once

#include "main/ai/AIMission.h"

namespace game {

/// Plays an animation, turning towards the child at a limited rate, and ends with the animation.
class FaceChildrenForAnimMission : public AIMission {
public:
    /// A turn speed of -1 takes the species' "turnSpeed"; degrees per second.
    FaceChildrenForAnimMission(int anim, unsigned playFlags, float turnSpeed, float tween);

    /// The factory of "face_kids_for_anim": an animation name, then words "key=value" ("tween", "speed").
    static void setup(AIDispatch* dispatch, const char* args);

    kesh::FrameResult update() override;
    /// Applies one "key=value" word; a word without "=" is ignored.
    void setupParams(const std::string& word);
    virtual void setupParamValue(const std::string& key, const std::string& value);

private:
    int started = 0;
    int anim;
    float turnSpeed;
    unsigned playFlags;
    float tween;
};

void faceChildrenForAnimMission(AIDispatch* dispatch, int anim, unsigned playFlags, float turnSpeed, float tween);

}  // namespace game
