#pragma once

// One axis of the view on a display with `scale` device pixels per pixel: which pixel of the
// view each device pixel shows. A device pixel belongs to the view pixel that holds its
// centre, so painting and hit testing agree at every scale, fractional ones included. The
// view's client area begins `origin` device pixels from device pixel 0 (a fraction where a
// scaled window places it between device pixels).
class DevicePixelGrid {
  public:
    // `scale` must be positive.
    DevicePixelGrid(double scale, double origin) : m_scale(scale), m_origin(origin) {}

    // The view pixel, in client coordinates (negative before the area), of device pixel
    // `device`.
    int PixelOf(int device) const;
    // The first device pixel that belongs to view pixel `pixel` or to one after it.
    int FirstDevicePixel(int pixel) const;
    // The same axis counted from device pixel `device` as 0.
    DevicePixelGrid From(int device) const { return {m_scale, m_origin - device}; }

  private:
    double m_scale;
    double m_origin;
};
