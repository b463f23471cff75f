#pragma once

class QWidget;

namespace toolkit {

// How assistive technologies (a screen reader over the accessibility bus) see the layer's
// controls. Qt knows its own widgets; a picture control or a form is a plain QWidget to it,
// so it would show up as a nameless panel. Installed when the first picture control, field or
// announcer is made, which is before any window is shown or asked about; idempotent, and a
// no-op for every other widget.
//   picture with a click handler  -> role Button, with a press action that runs the handler
//   picture without one           -> role Graphic
//   form that is a window         -> role Window, named by the application's title if nameless
//   field (Edit)                  -> read as Qt reads a line edit; every write (a deletion
//                                    as an empty text) goes to the field's onWrite, which
//                                    decides on it
//   announcer                     -> role Notification, nameless (its label holds the words)
//   widget marked hidden below    -> invisible, nameless, no actions
void installAccessibility();

// Leaves `widget` out of what assistive technologies read: for controls that only repeat
// another one (a click area over a radio button's caption) and for pieces of a caption that
// another label reads out whole. Call while building the window, before it is shown.
void setAccessibleHidden(QWidget *widget);
bool isAccessibleHidden(const QWidget *widget);

} // namespace toolkit
