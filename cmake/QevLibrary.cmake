# qev_library(NAME DIR [USED...]): a static library of every .cpp below DIR (not
# below nested library folders), linking publicly each library it uses, and
# nothing else. A folder without sources yet becomes an interface library.
#
# Libraries are declared lowest first; a library may use only libraries
# declared before it. The links are checked here; the includes (no file of a
# library includes a higher one or one it does not link, and each link is
# used) by the layering test, which reads the order and the links from
# QEV_LAYERS.
function(qev_library name dir)
  get_property(declared GLOBAL PROPERTY QEV_LIBRARIES)
  foreach(used ${ARGN})
    if(NOT used IN_LIST declared)
      message(FATAL_ERROR "qev_library(${name}): ${used} must be declared before ${name}")
    endif()
  endforeach()

  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp ${CMAKE_SOURCE_DIR}/${dir}/*/*.cpp)
  set(libs)
  foreach(used ${ARGN})
    list(APPEND libs qev_${used})
  endforeach()
  if(srcs)
    add_library(qev_${name} STATIC ${srcs})
    target_include_directories(qev_${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(qev_${name} PUBLIC ${libs})
  else()
    add_library(qev_${name} INTERFACE)
    target_include_directories(qev_${name} INTERFACE ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(qev_${name} INTERFACE ${libs})
  endif()

  string(REPLACE ";" "," uses "${ARGN}")
  set_property(GLOBAL APPEND PROPERTY QEV_LIBRARIES ${name})
  set_property(GLOBAL APPEND PROPERTY QEV_LAYERS "${name}=${dir}:${uses}")
endfunction()

# qev_apart(DIR DIR...): folders of one library that stand side by side: a
# file of one never includes a file of another (the rest of the library may
# include them all). Checked by the layering test with the layers.
function(qev_apart)
  list(LENGTH ARGN count)
  if(count LESS 2)
    message(FATAL_ERROR "qev_apart: two folders or more")
  endif()
  string(REPLACE ";" "," folders "${ARGN}")
  set_property(GLOBAL APPEND PROPERTY QEV_APART "${folders}")
endfunction()
