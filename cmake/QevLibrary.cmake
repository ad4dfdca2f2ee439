# qev_library(NAME DIR [DEP]): a static library of every .cpp below DIR (not
# below nested library folders), linking DEP publicly. A folder without sources
# yet becomes an interface library so that the chain stays whole.
function(qev_library name dir)
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp ${CMAKE_SOURCE_DIR}/${dir}/*/*.cpp)
  if(srcs)
    add_library(qev_${name} STATIC ${srcs})
    target_include_directories(qev_${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
    if(ARGC GREATER 2)
      target_link_libraries(qev_${name} PUBLIC qev_${ARGV2})
    endif()
  else()
    add_library(qev_${name} INTERFACE)
    target_include_directories(qev_${name} INTERFACE ${CMAKE_SOURCE_DIR}/src)
    if(ARGC GREATER 2)
      target_link_libraries(qev_${name} INTERFACE qev_${ARGV2})
    endif()
  endif()
endfunction()
