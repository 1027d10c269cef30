#pragma once
void ColourEditor();
