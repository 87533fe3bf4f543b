// The form library the calculator's window is built with, on Qt Widgets.
//
// - TApplication  the application object: starts the toolkit, creates the
//                 forms, runs the message loop, holds the title and shows
//                 failures that an event handler let through.
// - TForm         a window created from its design: applies what a Designer
//                 file cannot say (pixel font heights, colour names, position),
//                 binds buttons to handlers by name and makes Enter click the
//                 default button.
// - TLabel, TEdit, TButton   the controls a design places.
// - Dialogs.h     ShowMessage and the replaceable message boxes behind it;
//                 TMessageBox is the real box on the screen.
//
// Handlers run inside TButton's click, which catches whatever they throw and
// hands it to TApplication: Qt's event loop is not exception-safe.
//
// An overview of the folder: code includes the headers of what it uses, and
// this one, which includes them all, only lists them.
#pragma once

#include "Dialogs.h"
#include "TApplication.h"
#include "TButton.h"
#include "TEdit.h"
#include "TForm.h"
#include "TLabel.h"
