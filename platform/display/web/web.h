// The browser's display (the web build only): the screen on a page's
// canvas, the page's mouse and keys, the browser's clock and Web Audio.
// The page side is web/kirv_library.js; this header stays free of
// Emscripten.
#pragma once
#include "platform/display/backend.h"

extern const DisplayBackend kWebBackend;
