# lorvane_embed_files(<output.cpp> <namespace> <name>=<file>...)
#
# Makes <output.cpp> at build time: each file's bytes as <name>Data and
# <name>Size in <namespace> (see EmbedResources.cmake). Add the output to a
# library's sources; it is made again when a file changes.
function(lorvane_embed_files output namespace)
  set(files)
  foreach(resource IN LISTS ARGN)
    string(REGEX REPLACE "^[^=]*=" "" file "${resource}")
    list(APPEND files ${file})
  endforeach()
  list(JOIN ARGN "|" joined)
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -D OUTPUT=${output} -D NAMESPACE=${namespace} "-DRESOURCES=${joined}"
            -P ${PROJECT_SOURCE_DIR}/cmake/EmbedResources.cmake
    DEPENDS ${files} ${PROJECT_SOURCE_DIR}/cmake/EmbedResources.cmake
    COMMENT "Embedding pictures in ${output}"
    VERBATIM)
endfunction()
