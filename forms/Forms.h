// A small form library on Qt Widgets: windows made from Designer files, the
// controls they place, and message boxes. It knows nothing of the program that
// uses it; what a program decides for itself (its fonts, the platform it
// prefers, what its own boxes do with a key) lives in that program.
//
// - TApplication  the application object: starts the toolkit, creates the
//                 forms, runs the message loop and returns its exit code.
// - TForm         a window created from its design: applies what a Designer
//                 file cannot say (pixel font heights, colour names, position),
//                 binds buttons to handlers by name and makes Enter click the
//                 default button.
// - TLabel, TEdit, TButton   the controls a design places; a program derives
//                 its own from them and promotes them in its design.
// - TEditAccessible  what a screen reader reads of a TEdit: its text by every
//                 boundary and its one run of attributes.
// - FormStyle     the one style a form draws its controls in, whatever the
//                 desktop's, so that a designed box keeps room for its text.
// - Colors.h      the colours a design names, contrast, and their shades on a
//                 dark face.
// - Dialogs.h     ShowMessage, the failure report ShowException and the title
//                 the boxes carry, over a replaceable MessageDisplay.
// - TMessageBox   the real box on the screen, placed on its monitor before it
//                 shows and kept there until the user closes it.
// - WindowWatch   what the X server tells of a window beyond what Qt passes
//                 on: its frame, and another client unmapping or destroying it.
// - UsableArea.h  the part of a monitor that windows may take.
// - Announce.h    has a screen reader speak a text without moving the focus.
// - FirstPaint.h  runs a function once a window's first frame is on the screen.
// - QtTranslations.h  Qt's own texts in the user's language.
// - XProperties.h X window properties, read on Qt's own connection.
//
// Failures travel one way, down: a handler runs inside TButton's click, which
// catches whatever it throws (Qt's event loop is not exception-safe) and hands
// it to ShowException, which shows it in a TMessageBox. The includes run the
// same way: TApplication → TForm → TButton → Dialogs → TMessageBox.
//
// An overview of the folder: code includes the headers of what it uses, and
// this one, which includes them all, only lists them.
#pragma once

#include "Announce.h"
#include "Colors.h"
#include "Dialogs.h"
#include "FirstPaint.h"
#include "FormStyle.h"
#include "QtTranslations.h"
#include "TApplication.h"
#include "TButton.h"
#include "TEdit.h"
#include "TForm.h"
#include "TLabel.h"
#include "TMessageBox.h"
#include "UsableArea.h"
#include "WindowWatch.h"
#include "XProperties.h"
