#pragma once

#include <QWidget>

class QPushButton;

// A window created from a Designer file. After setupUi() the subclass calls
// ApplyDesign(), which reads the properties the design gives beyond Qt's own
// (a control's FontHeight, on the form and on the controls of its own, is
// applied as the design sets it, to the font the control has then, so that
// no text is laid out in a face about to be dropped):
//
//   on the form    Left, Top      screen position of the window's frame
//   on any widget  FontHeight     character height in pixels
//                  FontColor      colour name of the text ("clMaroon")
//                  Color          colour name of the background ("clBtnFace")
//   on a TButton   OnClick        name of the form's handler
//
// and the QPushButton whose "default" is set becomes the default button:
// Enter anywhere in the window clicks it. Controls keep the places the design
// gives them, whatever the window's size, and are drawn in FormStyle, whose
// frames leave them the room the design gives their text.
//
// A fixed colour ("clMaroon", "clBlack") is the design's own on a light face.
// On a dark face, one whose palette writes light text on a dark window as the
// window is made, each takes a lighter shade of its hue that stays readable.
class TForm : public QWidget {
    Q_OBJECT

public:
    explicit TForm(QWidget* parent = nullptr);

protected:
    void ApplyDesign();

    bool event(QEvent* event) override;
    void childEvent(QChildEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QPushButton* defaultButton_ = nullptr;
    bool shown_ = false;
    bool designRead_ = false;
};
