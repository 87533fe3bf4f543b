/*
 * Sets up a label that shows markup literally and fills its own background.
 */
#include "TLabel.h"

TLabel::TLabel(QWidget* parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setAutoFillBackground(true);
}
