// The browser build writes no media files: there is no module to load, and
// --capture and --record fail with the loader's reason as a missing module does.
#include "platform/media/media_module.h"

namespace platform::media {

std::string MediaModule::forProgram() { return VK_MEDIA_MODULE_FILE; }

std::unique_ptr<MediaModule> MediaModule::load(const std::string&, std::string& reason) {
    reason = "a web page loads no modules";
    return nullptr;
}

MediaModule::~MediaModule() = default;

}  // namespace platform::media
