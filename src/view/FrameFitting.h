#pragma once

#include "ViewGeometry.h"

// The frame is first set to this outer size, and the view's client area measured in it.
inline constexpr ViewSize FIT_PROBE_SIZE{1000, 1000};

// The frame's outer size that gives the view a MAP_PIXELS square client area, from the
// client size measured while the frame had FIT_PROBE_SIZE: the frame's overhead stays,
// the client area becomes the map.
constexpr ViewSize FitFrameSize(ViewSize clientAtProbe) {
    return {FIT_PROBE_SIZE.cx + MAP_PIXELS - clientAtProbe.cx,
            FIT_PROBE_SIZE.cy + MAP_PIXELS - clientAtProbe.cy};
}
