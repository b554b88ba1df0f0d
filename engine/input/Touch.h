#pragma once
// One finger (or the mouse's left button) on the screen, in design coordinates.
#include "engine/base/Geometry.h"

namespace engine {

struct Touch {
    int id = 0;  // the mouse is 0, fingers count from 1
    Vec2 location;
    Vec2 previousLocation;
    Vec2 startLocation;

    Vec2 getLocation() const { return location; }
    Vec2 getPreviousLocation() const { return previousLocation; }
    Vec2 getStartLocation() const { return startLocation; }
    Vec2 getDelta() const { return location - previousLocation; }
};

}  // namespace engine
