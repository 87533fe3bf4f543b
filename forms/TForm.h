#pragma once

#include <QWidget>

class QPushButton;

// A window created from a Designer file. After setupUi() the subclass calls
// ApplyDesign(), which reads the properties the design gives beyond Qt's own:
//
//   on the form    Left, Top      screen position of the window's frame
//   on any widget  FontHeight     character height in pixels
//                  FontColor      colour name of the text ("clMaroon")
//                  Color          colour name of the background ("clBtnFace")
//   on a TButton   OnClick        name of the form's handler
//
// and the QPushButton whose "default" is set becomes the default button:
// Enter anywhere in the window clicks it. Controls keep the places the design
// gives them, whatever the window's size.
class TForm : public QWidget {
    Q_OBJECT

public:
    explicit TForm(QWidget* parent = nullptr);

protected:
    void ApplyDesign();

    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QPushButton* defaultButton_ = nullptr;
    bool shown_ = false;
};
