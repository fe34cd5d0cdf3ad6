#pragma once

// Labels were laid out for the proportional Japanese fonts of the desktops
// this program comes from; where only a wider fallback font is installed, a
// label tightens its letter spacing so that its whole text still fits its
// designed width.

class QLabel;

// Fits the label's current text to its current width, in the font it has now.
void FitTextToWidth(QLabel* label);
