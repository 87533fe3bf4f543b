// The calculator's window: TForm1, created from Unit1.ui, and its one command,
// Button1Click, which reads the three lengths into CrankState, computes the
// crank angle and shows it in szog.
#pragma once

#include <QString>

#include "CrankState.h"
#include "TForm.h"
#include "ui_Unit1.h"

class TForm1 : public TForm, public Ui::TForm1 {
    Q_OBJECT

public:
    explicit TForm1(QWidget* owner = nullptr);

public slots:
    void Button1Click(QObject* Sender);
};

// The main window, created at start-up and owned by Application.
extern TForm1* Form1;

// The lengths and angle the calculator holds from one command to the next.
extern TCrankState CrankState;

// What a user sees when a box holds no number.
extern const QString NumberInputMessage;
