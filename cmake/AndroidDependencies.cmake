# The third-party libraries of an NDK build, prebuilt per ABI under
# RAVEL_ANDROID_DEPS:
#   include/            SDL2/, SDL2_image, SDL2_ttf, SDL2_mixer headers, pugixml.hpp, nlohmann/json.hpp, zstd.h
#   lib/${ANDROID_ABI}/ libSDL2.so libSDL2_image.so libSDL2_ttf.so libSDL2_mixer.so libpugixml.a libzstd.a
# They are given the target names the desktop build gets from pkg-config and
# the packages' CMake files, so the rest of the project does not tell the
# two apart. zlib, GLES 2, EGL, android and log come with the NDK.
if(NOT RAVEL_ANDROID_DEPS OR NOT IS_DIRECTORY "${RAVEL_ANDROID_DEPS}/include")
  message(FATAL_ERROR "RAVEL_ANDROID_DEPS must name the folder of the prebuilt Android libraries "
                      "(include/ and lib/<abi>/); see README.md")
endif()
set(ravel_android_lib "${RAVEL_ANDROID_DEPS}/lib/${ANDROID_ABI}")

function(ravel_android_library target file)
  if(NOT EXISTS "${ravel_android_lib}/${file}")
    message(FATAL_ERROR "missing ${ravel_android_lib}/${file}")
  endif()
  add_library(${target} UNKNOWN IMPORTED GLOBAL)
  set_target_properties(${target} PROPERTIES IMPORTED_LOCATION "${ravel_android_lib}/${file}"
    INTERFACE_INCLUDE_DIRECTORIES "${RAVEL_ANDROID_DEPS}/include;${RAVEL_ANDROID_DEPS}/include/SDL2")
endfunction()

ravel_android_library(PkgConfig::SDL2 libSDL2.so)
ravel_android_library(PkgConfig::SDL2_IMAGE libSDL2_image.so)
ravel_android_library(PkgConfig::SDL2_TTF libSDL2_ttf.so)
ravel_android_library(PkgConfig::SDL2_MIXER libSDL2_mixer.so)
ravel_android_library(pugixml::pugixml libpugixml.a)
ravel_android_library(PkgConfig::ZSTD libzstd.a)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED GLOBAL)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES "${RAVEL_ANDROID_DEPS}/include")
find_package(ZLIB REQUIRED)
find_package(Threads REQUIRED)
