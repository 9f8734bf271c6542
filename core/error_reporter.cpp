// The run-time error reporter.
#include "core/error_reporter.h"

#include "common/error_box.h"

namespace brak {

int ErrCheck(Services& services, int16_t number) {
    // Error 9 shows no box and keeps this 2, so the failed step is skipped silently.
    int answer = 2;
    if (number != 9) {
        services.messages.beep();
        vb::Answer a = services.messages.show(vb::errorBox(number));
        // Any answer but Retry or Ignore leaves the procedure.
        answer = a == vb::Answer::Retry ? 1 : a == vb::Answer::Ignore ? 2 : 0;
    }
    if (services.ui.pointerIsHourglass()) services.ui.setPointerArrowHourglass();
    services.ui.enableMainWindow();
    return answer;
}

}  // namespace brak
