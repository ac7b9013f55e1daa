// The figures of the game: Polly the dog, the sixteen pets, the boy and his dad.
// Each draws into a box given in design units of the picture it is part of.
#pragma once

#include <cairo.h>

namespace art {

struct DogPose {
    double headTilt = 0;   // degrees, positive turns the head clockwise
    double headDrop = 0;   // design units of the figure's own frame the head moves down
    double tailAngle = 0;  // degrees, the tail swings about its root
    double mouthOpen = 1;  // 0 closed smile, 1 open with tongue
    double earLift = 0;    // 0 hanging, 1 flying up
    double crouch = 0;     // 0 standing, 1 squashed down before a jump
    double stretch = 0;    // 0 legs under the body, 1 legs stretched out (in the air)
    bool pawUp = false;    // front view: one paw raised (waving, "stop")
};

// Polly sitting, facing the viewer, fitted into (x, y, w, h).
void dogFront(cairo_t* cr, double x, double y, double w, double h, const DogPose& pose);
// Polly standing side-on, facing right, fitted into (x, y, w, h).
void dogSide(cairo_t* cr, double x, double y, double w, double h, const DogPose& pose);

// Pet n (1..16) fitted into a square box of side s at (x, y), standing on a soft shadow
// unless told not to (a picture that spins must not carry its shadow round with it).
void pet(cairo_t* cr, int n, double x, double y, double s, bool shadow = true);

void cryingBoy(cairo_t* cr, double w, double h);
void stretchingDad(cairo_t* cr, double w, double h);
void tear(cairo_t* cr, double w, double h, bool left);

}  // namespace art
