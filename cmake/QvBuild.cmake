# Build rules shared by every module of the suite.

# Narrow literals become GBK bytes, as on the players' systems. Clang knows no execution
# character set but UTF-8; it builds only the fuzz targets, whose inputs carry their own bytes.
add_compile_options(-Wall -Wextra)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  add_compile_options(-finput-charset=UTF-8 -fexec-charset=GBK)
endif()

if(QV_BUILD_FUZZ)
  # Everything a fuzz target links is instrumented for coverage and checked by AddressSanitizer.
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
elseif(QV_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# qv_module(<target> <SHARED|EXECUTABLE> FILE <file name in the program folder> [SOURCES ...])
# Builds a module of the suite into the program folder under its installed file name
# ("Engine.dll", "Login.exe"): command lines, process checks and module loading use these names.
function(qv_module target kind)
  cmake_parse_arguments(ARG "" "FILE" "SOURCES" ${ARGN})
  if(kind STREQUAL "SHARED")
    add_library(${target} SHARED ${ARG_SOURCES})
  elseif(kind STREQUAL "EXECUTABLE")
    add_executable(${target} ${ARG_SOURCES})
  else()
    message(FATAL_ERROR "qv_module: unknown kind ${kind}")
  endif()
  if(ARG_FILE)
    get_filename_component(stem ${ARG_FILE} NAME_WLE)
    get_filename_component(ext ${ARG_FILE} LAST_EXT)
    set_target_properties(${target} PROPERTIES OUTPUT_NAME ${stem} PREFIX "" SUFFIX ${ext})
  endif()
  set_target_properties(${target} PROPERTIES
    BUILD_RPATH "$ORIGIN"
    INSTALL_RPATH "$ORIGIN"
    CXX_VISIBILITY_PRESET default)
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
endfunction()
