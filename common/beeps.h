// The file-problem beep and the keyboard flush shared by the programs.
#pragma once

// 800 Hz for 150 ms, then 600 Hz for 100 ms, then silence (plain delays).
void TwoToneBeep();
// Discards every key waiting in the type-ahead buffer.
void FlushKeyboard();
