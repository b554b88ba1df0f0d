/*
 * Sorts picks by count_, which never passes 1, so a later different pick overwrites only
 * picks_[1].
 */
#include "practice/TwoPick.h"

namespace practice {

TwoPick::Step TwoPick::pick(int position) {
    if (count_ == 0) {
        picks_[0] = position;
        count_ = 1;
        return Step::Wait;
    }
    if (position == picks_[0]) return Step::Ignore;
    picks_[1] = position;
    return Step::Judge;
}

}  // namespace practice
