# Warnings and definitions shared by every target of the project.
function(ledgora_target_defaults target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wformat=2 -Wnon-virtual-dtor -Woverloaded-virtual)
  target_compile_definitions(${target} PRIVATE QT_NO_CAST_FROM_ASCII QT_NO_CAST_TO_ASCII)
endfunction()

# One static library per layer: every .cpp below src/<layer>/ (sub-folders included) belongs to it,
# so adding a unit needs no edit here.
function(ledgora_layer name)
  cmake_parse_arguments(L "" "" "DEPENDS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${name}/*.cpp)
  if(srcs)
    file(GLOB_RECURSE hdrs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${name}/*.h)
    add_library(ledgora_${name} STATIC ${srcs} ${hdrs})
    target_include_directories(ledgora_${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
    target_link_libraries(ledgora_${name} PUBLIC ${L_DEPENDS})
    ledgora_target_defaults(ledgora_${name})
  else()
    # A layer with no units yet only passes its dependencies on.
    add_library(ledgora_${name} INTERFACE)
    target_include_directories(ledgora_${name} INTERFACE ${CMAKE_CURRENT_SOURCE_DIR})
    target_link_libraries(ledgora_${name} INTERFACE ${L_DEPENDS})
  endif()
endfunction()
