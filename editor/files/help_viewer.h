#pragma once
void HelpViewer();
