# Imported targets for the system libraries, one per dependency, named selkirt::dep_<name>.

find_package (PkgConfig REQUIRED)

macro (selkirt_pkg name)
    pkg_check_modules (SELKIRT_DEP_${name} REQUIRED IMPORTED_TARGET ${ARGN})
    if (NOT TARGET selkirt::dep_${name})
        add_library (selkirt::dep_${name} ALIAS PkgConfig::SELKIRT_DEP_${name})
    endif()
endmacro()

selkirt_pkg (ffmpeg libavformat libavcodec libavutil libswscale libswresample)
selkirt_pkg (sqlite sqlite3)
selkirt_pkg (mpg123 libmpg123)
selkirt_pkg (zip libzip)
selkirt_pkg (expat expat)
selkirt_pkg (zlib zlib)
selkirt_pkg (rubberband rubberband)
selkirt_pkg (fftw fftw3f fftw3)
selkirt_pkg (ogre OGRE OGRE-Overlay)
selkirt_pkg (freetype freetype2)
selkirt_pkg (secret libsecret-1)
selkirt_pkg (curl libcurl)
selkirt_pkg (dnssd avahi-compat-libdns_sd)
selkirt_pkg (usbmuxd libusbmuxd-2.0)
selkirt_pkg (plist libplist-2.0)
selkirt_pkg (gio gio-2.0)

find_library (SELKIRT_FREEIMAGE_LIBRARY freeimage REQUIRED)
find_path (SELKIRT_FREEIMAGE_INCLUDE FreeImage.h REQUIRED)
add_library (selkirt_dep_freeimage INTERFACE)
target_link_libraries (selkirt_dep_freeimage INTERFACE "${SELKIRT_FREEIMAGE_LIBRARY}")
target_include_directories (selkirt_dep_freeimage SYSTEM INTERFACE "${SELKIRT_FREEIMAGE_INCLUDE}")
add_library (selkirt::dep_freeimage ALIAS selkirt_dep_freeimage)

find_package (AbletonLink CONFIG REQUIRED PATHS /usr/share/cmake/AbletonLinkConfig)
add_library (selkirt_dep_link INTERFACE)
target_link_libraries (selkirt_dep_link INTERFACE Ableton::Link)
add_library (selkirt::dep_link ALIAS selkirt_dep_link)

# V8 through Debian's libnode: installed, or unpacked into third_party/libnode by scripts/install-deps.
set (_libnode_local "${PROJECT_SOURCE_DIR}/third_party/libnode")
find_path (SELKIRT_V8_INCLUDE v8.h
    PATHS "${_libnode_local}/usr/include/node" /usr/include/node NO_DEFAULT_PATH)
find_library (SELKIRT_V8_LIBRARY NAMES node libnode.so.108
    PATHS "${_libnode_local}/usr/lib/x86_64-linux-gnu" /usr/lib/x86_64-linux-gnu NO_DEFAULT_PATH)
if (NOT SELKIRT_V8_INCLUDE OR NOT SELKIRT_V8_LIBRARY)
    message (FATAL_ERROR "V8 (libnode) not found: run scripts/install-deps")
endif()
# The headers must be the library's own: a Node.js from outside Debian puts the headers of another V8 in
# /usr/include/node, and a program built on them crashes inside V8. A configure that found the headers before
# the library was unpacked beside the checkout would keep the wrong ones cached, so they follow the library.
get_filename_component (_v8_prefix "${SELKIRT_V8_LIBRARY}" DIRECTORY)
get_filename_component (_v8_prefix "${_v8_prefix}/../.." ABSOLUTE)
if (EXISTS "${_v8_prefix}/include/node/v8.h" AND NOT SELKIRT_V8_INCLUDE STREQUAL "${_v8_prefix}/include/node")
    message (STATUS "V8: using the headers beside ${SELKIRT_V8_LIBRARY}")
    set (SELKIRT_V8_INCLUDE "${_v8_prefix}/include/node" CACHE PATH "V8's headers, the library's own" FORCE)
endif()
# The inspector's header (v8-inspector.h) comes only in the V8 folder of the Node.js headers, beside copies of
# the headers above; that folder is taken from the same installation, after the one above.
get_filename_component (_v8_include_prefix "${SELKIRT_V8_INCLUDE}/../.." ABSOLUTE)
set (_v8_inspector_include "${_v8_include_prefix}/include/nodejs/deps/v8/include")
if (NOT EXISTS "${_v8_inspector_include}/v8-inspector.h")
    message (FATAL_ERROR "V8's inspector header not found in ${_v8_inspector_include}: run scripts/install-deps")
endif()
add_library (selkirt_dep_v8 INTERFACE)
target_include_directories (selkirt_dep_v8 SYSTEM INTERFACE "${SELKIRT_V8_INCLUDE}" "${_v8_inspector_include}")
target_link_libraries (selkirt_dep_v8 INTERFACE "${SELKIRT_V8_LIBRARY}")
get_filename_component (_v8_dir "${SELKIRT_V8_LIBRARY}" DIRECTORY)
set (SELKIRT_V8_LIBRARY_DIR "${_v8_dir}" CACHE INTERNAL "")
target_link_options (selkirt_dep_v8 INTERFACE "-Wl,-rpath,${_v8_dir}")
add_library (selkirt::dep_v8 ALIAS selkirt_dep_v8)

# V8 is built without RTTI, so the undefined-behaviour sanitizer's vptr check cannot see its types.
if (SELKIRT_SANITIZE MATCHES "undefined")
    target_compile_options (selkirt_dep_v8 INTERFACE -fno-sanitize=vptr)
    # For the same reason the control blocks of the shared pointers V8 makes carry no type information. V8's
    # last release of one calls libstdc++'s out-of-line _M_release_last_use_cold, and a program exports its
    # own copy of that template function, which the dynamic linker then binds V8's calls to: instrumented
    # anywhere in our libraries, it checks V8's block and fails (Isolate::~Isolate at quit). The programs
    # keep their copy local, so that V8 calls its own.
    target_link_options (selkirt_dep_v8 INTERFACE
        "$<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,EXECUTABLE>:-Wl,--version-script=${PROJECT_SOURCE_DIR}/cmake/V8SharedSymbols.map>")
endif()
