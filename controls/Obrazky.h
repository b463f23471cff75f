#pragma once

#include "toolkit/picture.h"

#include <functional>

namespace controls {

// A picture button that reports the pointer's entering and leaving, so that its window
// can light it up while the pointer is over it. Without handlers it is a plain picture.
class TImage2 : public toolkit::TImage
{
public:
    using TNotifyEvent = std::function<void(TImage2 *sender)>;

    using TImage::TImage;

    // The design sets these; they read and write the two handler fields below.
    const TNotifyEvent &OnMouseLeave() const { return FOnMouseLeave; }
    void setOnMouseLeave(TNotifyEvent handler) { FOnMouseLeave = std::move(handler); }
    const TNotifyEvent &OnMouseEnter() const { return FOnMouseEnter; }
    void setOnMouseEnter(TNotifyEvent handler) { FOnMouseEnter = std::move(handler); }

    void Dispatch(toolkit::Message &message) override;

protected:
    void CMMouseEnter(toolkit::Message &message);
    void CMMouseLeave(toolkit::Message &message);

private:
    TNotifyEvent FOnMouseEnter;
    TNotifyEvent FOnMouseLeave;
};

} // namespace controls
