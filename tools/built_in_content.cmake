# Writes a C++ source whose function NAME answers every *.json under ROOT, byte for byte, as the
# content loader's source files: each with its path below ROOT, shown in messages as SHOWN/<path>.
# The site's program carries its content so (app/BuiltInContent.h says why).
#   cmake -DROOT=content -DSHOWN=content -DNAME=BuiltInContent -DOUT=BuiltInContent.cpp -P tools/built_in_content.cmake
foreach(setting ROOT SHOWN NAME OUT)
  if(NOT DEFINED ${setting})
    message(FATAL_ERROR "built_in_content.cmake: ${setting} is not set")
  endif()
endforeach()

# A file's name as a C++ string literal.
function(quoted text out)
  string(REPLACE "\\" "\\\\" text "${text}")
  string(REPLACE "\"" "\\\"" text "${text}")
  set(${out} "\"${text}\"" PARENT_SCOPE)
endfunction()

get_filename_component(ROOT "${ROOT}" ABSOLUTE)
file(GLOB_RECURSE files RELATIVE "${ROOT}" "${ROOT}/*.json")
list(SORT files)
set(arrays "")
set(entries "")
set(index 0)
foreach(file IN LISTS files)
  # Read as hex so that every byte comes through as it is, a quote, a backslash or a zero alike.
  file(READ "${ROOT}/${file}" hex HEX)
  string(LENGTH "${hex}" digits)
  math(EXPR size "${digits} / 2")
  string(REGEX REPLACE "(..)" "0x\\1," bytes "${hex}")
  if(size EQUAL 0)
    set(bytes "0")  # an array has at least one element; the size says there is none
  endif()
  string(APPEND arrays "const unsigned char file${index}[] = {${bytes}};\n")
  quoted("${file}" relative)
  quoted("${SHOWN}/${file}" shown)
  string(APPEND entries "        {${relative}, ${shown}, Text(file${index}, ${size})},\n")
  math(EXPR index "${index} + 1")
endforeach()

set(source "// Made from ${ROOT} by tools/built_in_content.cmake at build time.
#include \"app/BuiltInContent.h\"

namespace {
${arrays}
[[maybe_unused]] std::string Text(const unsigned char* bytes, std::size_t size) { return {reinterpret_cast<const char*>(bytes), size}; }
}  // namespace

std::vector<platform::Catalogue::SourceFile> ${NAME}() {
    return {
${entries}    };
}
")
file(WRITE "${OUT}" "${source}")
