/*
 * Steps the clock kept in the header's fields, and keeps inverseDuration in step with duration.
 */
#include "resources/TimeDriver.h"

void TimeDriver::update(float dt)
{
    if (direction == 1) {
        time += dt;
        if (time < duration)
            return;
        if (mode == PING_PONG) {
            direction = -1;
            // The overshoot is mirrored off the end: with duration 2, time 1.5 and dt 1, time
            // becomes 2.5 and then 4 - 2.5 = 1.5, now running backwards.
            time = 2.0f * duration - time;
        } else if (mode == LOOP) {
            time -= duration;
        } else {
            direction = 0;
            time = duration;
        }
    } else if (direction == -1) {
        time -= dt;
        if (time > 0.0f)
            return;
        if (mode == PING_PONG) {
            direction = 1;
            // The same mirror at zero: a time of -0.3 becomes 0.3, running forward.
            time = -time;
        } else if (mode == LOOP) {
            time += duration;
        } else {
            direction = 0;
            time = 0.0f;
        }
    }
}

void TimeDriver::setDuration(float seconds)
{
    duration = seconds;
    inverseDuration = seconds != 0.0f ? 1.0f / seconds : 0.0f;
}
