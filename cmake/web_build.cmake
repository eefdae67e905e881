# The browser build: vkplayer.js and vkplayer.wasm from the same sources as the
# desktop player, with the web side of the platform layer (src/platform/web)
# in place of the parts a page cannot have (the loading box window, the
# message box, fontconfig, the media module, file watching), and vkplayer.html, the page that
# plays a show. Configured by `make web` through emcmake, against the
# libraries scripts/install-web-deps builds into VK_WEB_PREFIX.

set(VK_WEB_PREFIX "" CACHE PATH "The prefix scripts/install-web-deps printed")
if(NOT EXISTS "${VK_WEB_PREFIX}/lib/libSDL2_mixer.a")
  message(FATAL_ERROR "VK_WEB_PREFIX (${VK_WEB_PREFIX}) holds no libraries: run scripts/install-web-deps")
endif()
find_path(STB_INCLUDE_DIR stb_image.h PATHS /usr/include/stb NO_CMAKE_FIND_ROOT_PATH REQUIRED)
set(VK_WEB_FONT_DIR /usr/share/fonts/truetype/dejavu CACHE PATH "Where DejaVuSans.ttf and DejaVuSans-Bold.ttf are")

file(GLOB_RECURSE web_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/*.cpp)
# What the web side stands in for, and what only the desktop has.
list(FILTER web_sources EXCLUDE REGEX "^${CMAKE_SOURCE_DIR}/src/platform/media/ffmpeg/")
list(REMOVE_ITEM web_sources
  ${CMAKE_SOURCE_DIR}/src/platform/window/loading_box.cpp
  ${CMAKE_SOURCE_DIR}/src/platform/message_box.cpp
  ${CMAKE_SOURCE_DIR}/src/platform/file_watch.cpp
  ${CMAKE_SOURCE_DIR}/src/platform/font/face_lookup.cpp
  ${CMAKE_SOURCE_DIR}/src/platform/media/media_module.cpp)

add_executable(vkplayer ${web_sources})
set_source_files_properties(${CMAKE_SOURCE_DIR}/src/app/main.cpp PROPERTIES COMPILE_DEFINITIONS main=vkProgramMain)
target_include_directories(vkplayer PRIVATE ${CMAKE_SOURCE_DIR}/src)
target_include_directories(vkplayer SYSTEM PRIVATE ${VK_WEB_PREFIX}/include ${VK_WEB_PREFIX}/include/SDL2
  ${VK_WEB_PREFIX}/include/freetype2 ${STB_INCLUDE_DIR})
target_compile_definitions(vkplayer PRIVATE VK_MEDIA_MODULE_FILE="vkplayer-media.so")
# wasm32's size_t is 32 bits: the 64-bit counts our code narrows to sizes on
# the desktop's 64-bit size_t would warn here at every such line, so the web
# build takes warnings as warnings (make web sets VK_WERROR off) and leaves
# this one out.
target_compile_options(vkplayer PRIVATE -Wno-shorten-64-to-32)
# C++ exceptions carry every failure to the entry point; the toolchain's libc++ lacks std::bit_cast.
target_compile_options(vkplayer PRIVATE -fexceptions -include ${CMAKE_SOURCE_DIR}/src/platform/web/bit_cast.h)
target_link_libraries(vkplayer PRIVATE
  ${VK_WEB_PREFIX}/lib/libSDL2_mixer.a ${VK_WEB_PREFIX}/lib/libSDL2.a ${VK_WEB_PREFIX}/lib/libfreetype.a
  ${VK_WEB_PREFIX}/lib/libpng16.a ${VK_WEB_PREFIX}/lib/libjpeg.a ${VK_WEB_PREFIX}/lib/libminizip.a
  ${VK_WEB_PREFIX}/lib/libz.a)
# ASYNCIFY lets each presented frame return to the browser and resume the
# script where it was; the page calls main itself once the show is in the
# file system, and hears its exit status. Debian's SDL 2.26 calls two library
# functions the linker does not include by itself.
# In a file: a $ on the command line would pass through make and the shell.
file(WRITE ${CMAKE_BINARY_DIR}/library_functions.json "[\"$autoResumeAudioContext\", \"$dynCall\"]\n")
set(web_link_options
  -fexceptions -sASYNCIFY -sASYNCIFY_STACK_SIZE=1048576 -sALLOW_MEMORY_GROWTH=1
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sEXIT_RUNTIME=1 -sINVOKE_RUN=0 -sFORCE_FILESYSTEM=1
  "-sEXPORTED_RUNTIME_METHODS=[callMain,FS]"
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_BINARY_DIR}/library_functions.json"
  "SHELL:--embed-file ${VK_WEB_FONT_DIR}/DejaVuSans.ttf@/fonts/DejaVuSans.ttf"
  "SHELL:--embed-file ${VK_WEB_FONT_DIR}/DejaVuSans-Bold.ttf@/fonts/DejaVuSans-Bold.ttf")
target_link_options(vkplayer PRIVATE ${web_link_options})
set_target_properties(vkplayer PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})

# The page is ours (emscripten's page step needs a minifier that does not run here).
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/vkplayer.html
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/src/platform/web/vkplayer.html ${CMAKE_BINARY_DIR}/vkplayer.html
  DEPENDS ${CMAKE_SOURCE_DIR}/src/platform/web/vkplayer.html)
add_custom_target(web_page ALL DEPENDS ${CMAKE_BINARY_DIR}/vkplayer.html)
