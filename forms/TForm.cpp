#include "TForm.h"

#include <QAccessibleWidget>
#include <QChildEvent>
#include <QCoreApplication>
#include <QDynamicPropertyChangeEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QVariant>

#include "Colors.h"
#include "Exceptions.h"
#include "FormStyle.h"
#include "TButton.h"
#include "TLabel.h"
#include "UsableArea.h"

namespace {

// A form on its own is a window to a screen reader, as a dialog or a main
// window is; a plain QWidget would be announced as a mere filler.
QAccessibleInterface* FormAccessible(const QString&, QObject* object)
{
    if (auto* form = qobject_cast<TForm*>(object); form && form->isWindow())
        return new QAccessibleWidget(form, QAccessible::Window);
    return nullptr;
}

QColor DesignColor(const QWidget& widget, const char* property, const QString& name)
{
    const QColor color = ColorByName(name);
    if (!color.isValid())
        throw EReadError(widget.objectName().toStdString(), property,
                         "unknown colour " + name.toStdString());
    return color;
}

// What a shaded text stands at against its palette's background: 4.5:1 is
// the least for text, and the margin covers what the style draws behind it
// beyond the palette (Fusion tints and shades the default button towards the
// highlight) and small text, whose thin strokes never reach their full colour.
constexpr double kReadable = 7.0;

// Each design property is read once: a read looks the name up through every
// property of the widget's classes first.
bool HasDesign(const QObject& object, const char* property)
{
    return object.dynamicPropertyNames().contains(property);
}

void ApplyFontHeight(QWidget& widget)
{
    if (!HasDesign(widget, "FontHeight")) return;
    QFont font = widget.font();
    font.setPixelSize(widget.property("FontHeight").toInt());
    widget.setFont(font);
}

void ApplyColors(QWidget& widget, bool darkFace)
{
    const QList<QByteArray> design = widget.dynamicPropertyNames();
    const bool hasFontColor = design.contains("FontColor");
    const bool hasColor = design.contains("Color");
    if (!hasFontColor && !hasColor) return;  // the parent's colours carry over

    QPalette palette = widget.palette();
    if (hasColor) {
        const QColor background = DesignColor(widget, "Color", widget.property("Color").toString());
        palette.setColor(QPalette::Window, background);
        palette.setColor(QPalette::Button, background);
    }
    if (hasFontColor) {
        const QString name = widget.property("FontColor").toString();
        const QColor text = DesignColor(widget, "FontColor", name);
        // A colour the design fixes was chosen for a light face; on a dark one
        // it takes a lighter shade of its hue that stays readable on what is
        // behind each kind of text. A button's face is tinted towards the
        // highlight where it is the default one.
        const bool shade = darkFace && IsFixedColor(name);
        const auto readable = [&](QPalette::ColorRole behind) {
            return LighterShade(text, palette.color(behind), kReadable);
        };
        palette.setColor(QPalette::WindowText, shade ? readable(QPalette::Window) : text);
        palette.setColor(QPalette::Text, shade ? readable(QPalette::Base) : text);
        palette.setColor(QPalette::ButtonText,
                         shade ? LighterShade(readable(QPalette::Button),
                                              palette.color(QPalette::Highlight), kReadable)
                               : text);
    }
    widget.setPalette(palette);
}

bool IsFontHeightChange(const QEvent& event)
{
    return event.type() == QEvent::DynamicPropertyChange &&
           static_cast<const QDynamicPropertyChangeEvent&>(event).propertyName() == "FontHeight";
}

// One style for the controls of every form, and so one Fusion under them.
FormStyle& SharedFormStyle()
{
    static QPointer<FormStyle> style;
    if (!style) {
        style = new FormStyle;
        style->setParent(QCoreApplication::instance());
    }
    return *style;
}

}  // namespace

TForm::TForm(QWidget* parent) : QWidget(parent)
{
    static const bool once = [] {
        QAccessible::installFactory(FormAccessible);
        return true;
    }();
    (void)once;
}

void TForm::ApplyDesign()
{
    // uic keeps the design's client size but drops the window's position.
    // A place that lies on no monitor (one set lower than the others leaves
    // such a gap) becomes the same offset into the primary monitor's free area,
    // so that the window is never born where nobody can see it.
    if (HasDesign(*this, "Left")) {
        QPoint place(property("Left").toInt(), property("Top").toInt());
        if (!QGuiApplication::screenAt(place))
            if (const QScreen* primary = QGuiApplication::primaryScreen())
                place += UsableArea(*primary).topLeft();
        move(place);
    }

    // The face as the window opens: the palette the desktop gives.
    const bool darkFace = IsDarkFace(palette());
    FormStyle& style = SharedFormStyle();
    designRead_ = true;
    ApplyColors(*this, darkFace);
    for (QWidget* control : findChildren<QWidget*>()) {
        // A control of the form's own took its height as the design set it.
        if (control->parent() == this)
            control->removeEventFilter(this);
        else
            ApplyFontHeight(*control);
        control->setStyle(&style);
        ApplyColors(*control, darkFace);
        if (auto* label = qobject_cast<TLabel*>(control)) label->adjustSize();
        if (auto* button = qobject_cast<TButton*>(control)) button->BindOnClick(this);
        if (auto* button = qobject_cast<QPushButton*>(control); button && button->isDefault())
            defaultButton_ = button;
    }
}

// The character height is applied as soon as the design sets it, before the
// design's texts: text laid out in one face and then another costs twice.
bool TForm::event(QEvent* event)
{
    if (!designRead_ && IsFontHeightChange(*event)) ApplyFontHeight(*this);
    return QWidget::event(event);
}

void TForm::childEvent(QChildEvent* event)
{
    QWidget::childEvent(event);
    if (designRead_ || event->type() != QEvent::ChildAdded || !event->child()->isWidgetType())
        return;
    event->child()->installEventFilter(this);
    ApplyFontHeight(*static_cast<QWidget*>(event->child()));  // one given before it came
}

bool TForm::eventFilter(QObject* watched, QEvent* event)
{
    if (!designRead_ && IsFontHeightChange(*event) && watched->isWidgetType())
        ApplyFontHeight(*static_cast<QWidget*>(watched));
    return QWidget::eventFilter(watched, event);
}

void TForm::keyPressEvent(QKeyEvent* event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && defaultButton_ && defaultButton_->isEnabled() && defaultButton_->isVisible()) {
        defaultButton_->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (shown_) return;
    shown_ = true;
    // The first control in tab order starts with the focus, its text selected
    // as if tabbed into.
    QWidget* first = nextInFocusChain();
    while (first != this && !(first->focusPolicy() & Qt::TabFocus))
        first = first->nextInFocusChain();
    if (first == this) return;
    first->setFocus(Qt::TabFocusReason);
    if (auto* edit = qobject_cast<QLineEdit*>(first)) edit->selectAll();
}
