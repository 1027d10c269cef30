// Which display backend runs when KIRV_DISPLAY is not set: the editor opens
// a window, the raster builder draws unseen.
#pragma once

void SetDisplayDefault(const char* name);   // "sdl" or "headless"
// KIRV_DISPLAY when set, otherwise the program's default.
const char* ChosenDisplay();
// True when KIRV_DISPLAY names a display explicitly.
bool DisplayChosenBySetting();
// True when the headless display is chosen and KIRV_SCRIPT names no
// script: such a run has no mouse and no keys of its own.
bool HeadlessWithoutScript();
