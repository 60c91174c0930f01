# The browser build uses nlohmann-json, fmt and CLI11 straight from Debian's headers (fmt header-only).
# Only their folders are linked into one include folder, so the browser toolchain never sees the
# host's C library headers beside them.
set(web_headers ${CMAKE_BINARY_DIR}/debian-headers)
file(MAKE_DIRECTORY ${web_headers})
foreach(dir nlohmann fmt CLI)
  if(NOT EXISTS /usr/include/${dir})
    message(FATAL_ERROR "/usr/include/${dir} is missing: run tools/setup.sh")
  endif()
  file(CREATE_LINK /usr/include/${dir} ${web_headers}/${dir} SYMBOLIC)
endforeach()
foreach(name nlohmann_json fmt CLI11)
  add_library(${name}::${name} INTERFACE IMPORTED)
  target_include_directories(${name}::${name} SYSTEM INTERFACE ${web_headers})
endforeach()
target_compile_definitions(fmt::fmt INTERFACE FMT_HEADER_ONLY=1)
