// The program's exit status, to the page. While the script's loop waits for
// animation frames the program's main has long returned to the browser once;
// the status of its real return would be lost there, so the build renames the
// program's main (cmake/web_build.cmake) and this one hands its status on
// through exit, which the page hears.
#include <emscripten.h>

int vkProgramMain(int argc, char** argv);

int main(int argc, char** argv) { emscripten_force_exit(vkProgramMain(argc, argv)); }
