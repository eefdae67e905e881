// The failure box of the page: its error line, which needs no click to go on.
#include "platform/message_box.h"

#include "platform/web/page.h"

namespace platform {

void showFailureBox(const char* caption, const char* text) { web::showError(caption, text); }

}  // namespace platform
