#pragma once
// The frame the four parents' pages share: a blue header band, a white body and five
// tabs (home, settings, more apps, about, exit). Positions in content units.
#include <memory>
#include <string>

#include "platform/Platform.h"

namespace parents {

enum class Tab { Home, Settings, MoreApps, About, Exit };

struct TabGeometry {
    double centreX;
    double width;
};

// Where tab t sits for the current screen metrics.
TabGeometry tabGeometry(Tab t);

// Draws the frame into the page's back layer with `current` as the tab on show and
// attaches the tab touch handling.
void insert_dashboard_frame(platform::Group& backLayer, Tab current);

// The visible top of the content area, floored, as every parents' page lays out from it.
double pageTop();

// Hands a web address to the desktop when it is one we may open (http, https, mailto);
// anything else gets one console line and is not opened.
bool openAddress(const std::string& settingKey);

}  // namespace parents
