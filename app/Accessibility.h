#pragma once
// What a screen reader is told about the two windows beyond their painted texts:
// which caption names which control, what the swatches and copy buttons stand for,
// the eyedropper's mode, and the palette's cells. Nothing on the screen changes.
class TAbout;
class TFrmMain;

// Call once the window's description is loaded, before it is shown.
void DescribeForAccessibility(TFrmMain& Form);
void DescribeForAccessibility(TAbout& Form);
