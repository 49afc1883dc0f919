/*
 * Registers the fields of the scene's sun and environment components with a ClassBinder under
 * their own member names; no lighting is computed here.
 */
#include "engine/render/Lighting.h"

#include "engine/core/ClassBinder.h"

namespace fl {

// The binder is told only of the fields listed here, so a new member needs its own line.
void Light::bind(ClassBinder<Light>& c) {
    c.field("color", &Light::color);
    c.field("intensity", &Light::intensity);
    c.field("shadows", &Light::shadows);
    c.field("shadowDistance", &Light::shadowDistance);
    c.field("shadowSoftness", &Light::shadowSoftness);
}
FLETCHER_COMPONENT(Light)

void Environment::bind(ClassBinder<Environment>& c) {
    c.field("skyTop", &Environment::skyTop);
    c.field("skyHorizon", &Environment::skyHorizon);
    c.field("ground", &Environment::ground);
    c.field("ambient", &Environment::ambient);
    c.field("fogStart", &Environment::fogStart);
    c.field("fogEnd", &Environment::fogEnd);
    c.field("sunGlow", &Environment::sunGlow);
}
FLETCHER_COMPONENT(Environment)

}  // namespace fl
