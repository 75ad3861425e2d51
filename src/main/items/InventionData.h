// The tuning of the inhaler family and the bopper, from the Lua table `inventions`.
#pragma once

namespace game {

/// Read once at start-up. While the table is empty every value stays 0.
struct InventionData {
    struct Inhaler {
        float refireTime = 0;   ///< seconds
        int maxInhaleTime = 0;  ///< ticks
        float inhalerRadius = 0;
        float inhalerRange = 0;
        float exhaleSpeed = 0;  ///< of shots, in units a second
        float ocularSpeed = 0;
        float exhalePitch = 0;
        float maxPullSpeed = 0;
        int inhaleDelay = 0;    ///< ticks after which an inhaled world object reacts
        float targetAngle = 0;  ///< the targeter's cone while an inhaler is held, radians
        float targetRange = 0;
    };
    struct Bopper {
        float bopperRadius = 0;  ///< half the size of the glove's hit box
        float refireDelay = 0;   ///< seconds
        int damage = 0;
        float targetAngle = 0;  ///< radians
        float targetRange = 0;
    };

    static void init();
    static const InventionData& getInventionData();

    Inhaler inhaler;
    Bopper bopper;
};

}  // namespace game
