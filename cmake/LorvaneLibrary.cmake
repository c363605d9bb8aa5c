# lorvane_add_library(<folder> [DEPENDS <targets>...] [PRIVATE_DEPENDS <targets>...])
#
# Every folder of the tree is one static library named lorvane_<folder>,
# built from all of its .cpp files. Files ending in Windows.cpp are built only
# for Windows and files ending in Posix.cpp everywhere else, so the platform
# layer can hold both halves side by side.
function(lorvane_add_library folder)
  cmake_parse_arguments(ARG "" "" "DEPENDS;PRIVATE_DEPENDS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(WIN32)
    list(FILTER sources EXCLUDE REGEX "Posix\\.cpp$")
  else()
    list(FILTER sources EXCLUDE REGEX "Windows\\.cpp$")
  endif()
  set(target lorvane_${folder})
  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${target} PUBLIC ${ARG_DEPENDS} PRIVATE ${ARG_PRIVATE_DEPENDS})
endfunction()
