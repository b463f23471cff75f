#pragma once

namespace toolkit {

// The X server's bell at a pitch and length of our own and at `percent` of its volume: the
// keyboard's bell settings are changed for the one ring and put back at once, so that
// other programs' bells sound as the user set them. Without an X connection (Wayland,
// offscreen) the platform's plain beep.
void ringBell(int hertz, int milliseconds, int percent);

} // namespace toolkit
