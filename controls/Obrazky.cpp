#include "controls/Obrazky.h"

namespace controls {

void TImage2::Dispatch(toolkit::Message &message)
{
    switch (message.msg) {
    case toolkit::CM_MOUSEENTER:
        CMMouseEnter(message);      // not passed on
        return;
    case toolkit::CM_MOUSELEAVE:
        CMMouseLeave(message);
        return;
    default:
        TImage::Dispatch(message);
    }
}

void TImage2::CMMouseEnter(toolkit::Message &)
{
    if (FOnMouseEnter)
        FOnMouseEnter(this);        // the layer's handler boundary catches what it throws
}

void TImage2::CMMouseLeave(toolkit::Message &)
{
    if (FOnMouseLeave)
        FOnMouseLeave(this);
}

} // namespace controls
