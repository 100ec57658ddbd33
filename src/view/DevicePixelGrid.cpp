#include "DevicePixelGrid.h"

#include <cmath>

int DevicePixelGrid::PixelOf(int device) const {
    return static_cast<int>(std::floor((device + 0.5 - m_origin) / m_scale));
}

int DevicePixelGrid::FirstDevicePixel(int pixel) const {
    // The estimate from the edge's position can be one off where rounding meets a centre
    // that lies on the edge; PixelOf decides.
    int device = static_cast<int>(std::ceil(m_origin + pixel * m_scale - 0.5));
    while (PixelOf(device - 1) >= pixel) {
        --device;
    }
    while (PixelOf(device) < pixel) {
        ++device;
    }
    return device;
}
