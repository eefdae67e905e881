#include "anim/key_search.h"

#include "anim/anim_messages.h"
#include "app/error.h"

namespace anim {

float easeParameter(float s, float easeFrom, float easeTo) {
    float a = easeFrom;
    float b = easeTo;
    const float sum = a + b;
    if (sum == 0.0f) return s;
    if (sum > 1.0f) {
        a /= sum;
        b /= sum;
    }
    const float k = 1.0f / (2.0f - a - b);
    if (s < a) return (k / a) * s * s;
    if (s < 1.0f - b) return k * (2.0f * s - a);
    const float rest = 1.0f - s;
    return 1.0f - (k / b) * rest * rest;
}

void checkKeyFloatParameter(float s) {
    if (!(s >= 0.0f)) app::raiseError(kKeyFloatBelowZeroMessage);
    if (s > 1.0f) app::raiseError(kKeyFloatAboveOneMessage);
}

}  // namespace anim
