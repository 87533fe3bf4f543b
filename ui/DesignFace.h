#pragma once

#include <QFont>

// The window is designed in Windows' "MS Sans Serif", rare outside Windows.
// It is drawn in Liberation Sans, which shares its proportions closely enough
// for the design's label widths to hold; where that is missing, Nimbus Sans,
// Arimo, Arial or Helvetica do too.
QFont DesignFace();

// Puts the stand-ins behind "MS Sans Serif", and behind the design's face where
// that is not installed (they would only slow the font matcher down where it
// is), and says once on standard error when none of the faces is installed:
// the labels would come out wider and run into the boxes.
void RegisterDesignFace();

// While it lives, the application's default font is the design's face: an edit
// box lays out its text in the default font before the design gives it its own,
// and would load a face only to drop it.
class DesignFaceAsDefault {
public:
    DesignFaceAsDefault();
    ~DesignFaceAsDefault();
    DesignFaceAsDefault(const DesignFaceAsDefault&) = delete;
    DesignFaceAsDefault& operator=(const DesignFaceAsDefault&) = delete;

private:
    QFont previous_;
};
