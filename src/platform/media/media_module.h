// MediaModule: the media module loaded into the process, owning its handle,
// and the library it offers. Writers and decoders it made must be gone
// before it is.
#pragma once

#include <memory>
#include <string>

#include "platform/media/media_library.h"

namespace platform::media {

class MediaModule {
public:
    // The module's file for the running program: beside it, where the build
    // puts it, or else in the library folder of its installation
    // (PREFIX/lib/vkplayer for PREFIX/bin); the first when neither is there.
    // Never a path the show chooses.
    static std::string forProgram();

    // Null, with the loader's reason in `reason`, when the file cannot be
    // loaded or is not a media module of this build.
    static std::unique_ptr<MediaModule> load(const std::string& file, std::string& reason);

    ~MediaModule();
    MediaModule(const MediaModule&) = delete;
    MediaModule& operator=(const MediaModule&) = delete;

    const MediaLibrary& library() const { return *library_; }

private:
    MediaModule(void* handle, const MediaLibrary& library) : handle_(handle), library_(&library) {}

    void* handle_;
    const MediaLibrary* library_;
};

}  // namespace platform::media
