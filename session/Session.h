// The session the program meets at start: what it finds before the toolkit,
// the toolkit's own start, and one bound on the whole of it. The rest of the
// program runs as if the session were sound; everything about a session that
// is not lives here.
//
// - StartBound.h     the watch that bounds the start from main's first line
//                    to the window's first paint, and the sentence naming
//                    the stage it stalled at.
// - BeforeToolkit.h  standard descriptors opened where a launcher left them
//                    closed, SIGPIPE, no display, the open-file limit,
//                    unusable scale factors, the program's own round trip to
//                    the X display.
// - ToolkitStart.h   Qt's start, its messages held; the platform it tries
//                    first, and why a platform or screen failed, in words.
// - ScaleCheck.h     one line where the user's scale makes the window larger
//                    than its screen.
// - Sentences.h      the program's name and the lines it says at start.
//
// The room uses the form library (a window's first paint, the monitor's
// usable area, X properties) and Qt; nothing below it uses the room.
//
// An overview of the folder: code includes the headers of what it uses, and
// this one, which includes them all, only lists them.
#pragma once

#include "BeforeToolkit.h"
#include "ScaleCheck.h"
#include "Sentences.h"
#include "StartBound.h"
#include "ToolkitStart.h"
