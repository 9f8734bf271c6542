// The bundle of desktop services handed to every editor, generator and output.
#pragma once

#include "common/services.h"

namespace brak {

struct Services {
    vb::MessageService& messages;
    vb::ProcessLauncher& processes;
    vb::DesktopService& desktop;
    vb::Clock& clock;
    vb::UiHost& ui;
};

}  // namespace brak
