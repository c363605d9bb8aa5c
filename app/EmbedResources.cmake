# cmake -D OUTPUT=<file.cpp> -D RESOURCES="<name>=<file>|..." -P EmbedResources.cmake
#
# Writes a C++ source that holds each file's bytes as an array named
# <name>Data with its length in <name>Size, in namespace lorvane::app, so the
# program carries its pictures inside itself.
set(text "// Generated from app/resources by app/EmbedResources.cmake; do not edit.\n")
string(APPEND text "#include <cstddef>\n\nnamespace lorvane::app {\n")
string(REPLACE "|" ";" RESOURCES "${RESOURCES}")
foreach(resource IN LISTS RESOURCES)
  string(REGEX MATCH "^([A-Za-z0-9_]+)=(.*)$" matched "${resource}")
  if(NOT matched)
    message(FATAL_ERROR "bad resource entry: ${resource}")
  endif()
  set(name ${CMAKE_MATCH_1})
  file(READ "${CMAKE_MATCH_2}" bytes HEX)
  string(LENGTH "${bytes}" hexLength)
  math(EXPR size "${hexLength} / 2")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${bytes}")
  # Break the long line every 16 bytes so compilers and editors stay happy.
  string(REGEX REPLACE "((0x[0-9a-f][0-9a-f],){16})" "\\1\n" bytes "${bytes}")
  string(APPEND text "\nextern const unsigned char ${name}Data[] = {\n${bytes}\n};\n")
  string(APPEND text "extern const std::size_t ${name}Size = ${size};\n")
endforeach()
string(APPEND text "\n}  // namespace lorvane::app\n")
file(WRITE "${OUTPUT}.new" "${text}")
file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.new")
