# One static library per layer. Each library sees only the headers of its own folders and of the libraries
# it links: its headers are linked into an include folder of its own under the build directory, so an
# include that runs up a layer is a compile error ("No such file"), not a habit.
#
#   velmora_layer(NAME
#     TREES   folders under src/ taken whole, subfolders too
#     FILES   globs under src/ taken as they are (no subfolders)
#     LINKS   the libraries and packages the layer may use)

set(VELMORA_SRC ${CMAKE_CURRENT_SOURCE_DIR}/src)
set(VELMORA_LAYER_HEADERS ${CMAKE_CURRENT_BINARY_DIR}/layers)

function(velmora_layer name)
  cmake_parse_arguments(PARSE_ARGV 1 L "" "" "TREES;FILES;LINKS")
  set(files)
  foreach(tree IN LISTS L_TREES)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS RELATIVE ${VELMORA_SRC} ${VELMORA_SRC}/${tree}/*.h ${VELMORA_SRC}/${tree}/*.cpp)
    list(APPEND files ${found})
  endforeach()
  foreach(pattern IN LISTS L_FILES)
    file(GLOB found CONFIGURE_DEPENDS RELATIVE ${VELMORA_SRC} ${VELMORA_SRC}/${pattern})
    list(APPEND files ${found})
  endforeach()
  # Rebuilt at every configure, so a header that moved or went leaves no stale link behind.
  set(headers ${VELMORA_LAYER_HEADERS}/${name})
  file(REMOVE_RECURSE ${headers})
  set(sources)
  foreach(file IN LISTS files)
    if(file MATCHES "\\.h$")
      get_filename_component(dir ${headers}/${file} DIRECTORY)
      file(MAKE_DIRECTORY ${dir})
      file(CREATE_LINK ${VELMORA_SRC}/${file} ${headers}/${file} SYMBOLIC)
    else()
      list(APPEND sources ${VELMORA_SRC}/${file})
    endif()
  endforeach()
  add_library(velmora_${name} STATIC ${sources})
  target_include_directories(velmora_${name} PUBLIC ${headers})
  target_link_libraries(velmora_${name} PUBLIC ${L_LINKS})
endfunction()

# A test that the header above stays out of a layer's reach: its include must not be found.
function(velmora_layer_probe name header)
  string(MAKE_C_IDENTIFIER "${header}" id)
  set(probe ${CMAKE_CURRENT_BINARY_DIR}/layer-probes/${name}-${id}.cpp)
  file(CONFIGURE OUTPUT ${probe} CONTENT "#include \"${header}\"\n")
  add_test(NAME layers.${name}-cannot-include-${header}
    COMMAND ${CMAKE_CXX_COMPILER} -fsyntax-only
      "-I$<JOIN:$<TARGET_PROPERTY:velmora_${name},INCLUDE_DIRECTORIES>,;-I>" ${probe}
    COMMAND_EXPAND_LISTS)
  set_tests_properties(layers.${name}-cannot-include-${header} PROPERTIES
    PASS_REGULAR_EXPRESSION "${header}'?:? (No such file|file not found)")
endfunction()
