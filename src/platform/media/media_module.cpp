#include "platform/media/media_module.h"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>

namespace platform::media {

namespace {

// The loader's last failure, without the file name it starts with: the
// player's message names the file itself.
std::string loaderReason(const std::string& file) {
    const char* text = dlerror();
    std::string reason = text ? text : "unknown failure";
    const std::string prefix = file + ": ";
    if (reason.compare(0, prefix.size(), prefix) == 0) reason.erase(0, prefix.size());
    return reason;
}

}  // namespace

std::string MediaModule::forProgram() {
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return VK_MEDIA_MODULE_FILE;
    const std::filesystem::path beside = program.parent_path() / VK_MEDIA_MODULE_FILE;
    const std::filesystem::path installed =
        (program.parent_path() / VK_MEDIA_MODULE_INSTALLED_DIR / VK_MEDIA_MODULE_FILE).lexically_normal();
    if (!std::filesystem::exists(beside, error) && std::filesystem::exists(installed, error)) return installed.string();
    return beside.string();
}

// RTLD_NODELETE keeps the module and its libraries mapped after the handle is
// closed: threads of an encoder, or the leak checker naming what FFmpeg keeps
// by its library, may still need them at exit.
std::unique_ptr<MediaModule> MediaModule::load(const std::string& file, std::string& reason) {
    void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (!handle) {
        reason = loaderReason(file);
        return nullptr;
    }
    const auto entry = reinterpret_cast<MediaLibraryEntry>(dlsym(handle, kMediaLibraryEntry));
    const MediaLibrary* library = entry ? entry() : nullptr;
    if (!library) {
        reason = entry ? "the module offers no library" : loaderReason(file);
        dlclose(handle);
        return nullptr;
    }
    return std::unique_ptr<MediaModule>(new MediaModule(handle, *library));
}

MediaModule::~MediaModule() { dlclose(handle_); }

}  // namespace platform::media
