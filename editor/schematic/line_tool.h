// Drawing and erasing wires.
#pragma once
void LineTool();
void LineEraser();
