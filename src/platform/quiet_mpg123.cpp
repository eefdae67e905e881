// libmpg123 writes a note on standard error for every stretch of a stream it
// cannot read ("Note: Illegal Audio-MPEG-Header ..."), unless the handle it
// decodes with is made quiet, and the mixer never makes its handles quiet.
// The mixer makes them with mpg123_new, which the player itself exports
// (the link options of vk_platform), so the dynamic linker binds the mixer's
// call to this one: it makes the library's handle and makes it quiet. A file
// the library cannot read is then said once, by the player's own message.
#include <dlfcn.h>

namespace {

constexpr int kAddFlags = 2;      // MPG123_ADD_FLAGS
constexpr long kQuiet = 0x20;     // MPG123_QUIET
constexpr int kLibraryError = -1; // MPG123_ERR

using NewHandle = void* (*)(const char*, int*);
using SetParameter = int (*)(void*, int, long, double);

// The library's own function of that name, in the copy the mixer loaded.
void* libraryFunction(const char* name) {
    void* library = dlopen("libmpg123.so.0", RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD);
    return library != nullptr ? dlsym(library, name) : nullptr;
}

}  // namespace

extern "C" __attribute__((visibility("default"))) void* mpg123_new(const char* decoder, int* error) {
    static const auto makeHandle = reinterpret_cast<NewHandle>(libraryFunction("mpg123_new"));
    static const auto setParameter = [] {
        void* function = libraryFunction("mpg123_param2");
        return reinterpret_cast<SetParameter>(function != nullptr ? function : libraryFunction("mpg123_param"));
    }();
    if (makeHandle == nullptr) {
        if (error != nullptr) *error = kLibraryError;
        return nullptr;
    }
    void* handle = makeHandle(decoder, error);
    if (handle != nullptr && setParameter != nullptr) setParameter(handle, kAddFlags, kQuiet, 0.0);
    return handle;
}
