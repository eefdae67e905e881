/*
 * Shapes a segment's parameter by its ease values and range-checks the result before keyed
 * blending.
 */
#include "anim/key_search.h"

#include "anim/anim_messages.h"
#include "base/error.h"

namespace anim {

double easeParameter(double s, float easeFrom, float easeTo) {
    double a = easeFrom;
    double b = easeTo;
    const double sum = a + b;
    if (sum == 0.0) return s;
    if (sum > 1.0) {
        a /= sum;
        b /= sum;
    }
    const double k = 1.0 / (2.0 - a - b);
    // Eases of 0.5 give k = 1, so s = 0.25 becomes 0.125; a = 0 skips this division, as s >= 0.
    if (s < a) return (k / a) * s * s;
    if (s < 1.0 - b) return k * (2.0 * s - a);
    const double rest = 1.0 - s;
    return 1.0 - (k / b) * rest * rest;
}

void checkKeyFloatParameter(float s) {
    if (!(s >= 0.0f)) base::raiseError(kKeyFloatBelowZeroMessage);
    if (s > 1.0f) base::raiseError(kKeyFloatAboveOneMessage);
}

}  // namespace anim
