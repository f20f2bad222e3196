#pragma once

namespace m10 {

// Whether a window can be shown at all: on Linux and the like, a display
// server must be named (or a Qt platform chosen); Windows always has one.
bool haSessaoGrafica();

}  // namespace m10
