# Scene documents, asset libraries and built-in pictures, generated from content/ by tools/scenegen.

set(VELMORA_CONTENT_DIR ${CMAKE_CURRENT_SOURCE_DIR}/content)
set(VELMORA_GENERATED_DIR ${CMAKE_CURRENT_BINARY_DIR}/generated)
set(VELMORA_DATA_DIR ${CMAKE_BINARY_DIR}/Data)

file(GLOB SCENEGEN_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tools/scenegen/*.cpp)
set(SCENEGEN_LIBRARY_SOURCES ${SCENEGEN_SOURCES})
list(REMOVE_ITEM SCENEGEN_LIBRARY_SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/tools/scenegen/main.cpp)

# The parser, painter and writers as a library for the tests (built like everything else).
add_library(scenegen_core STATIC ${SCENEGEN_LIBRARY_SOURCES})
target_include_directories(scenegen_core PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/tools)
target_link_libraries(scenegen_core PUBLIC PkgConfig::CAIRO libzip::zip SDL2::SDL2 SDL2_image::SDL2_image)

# The tool runs at build time: no sanitizers, some optimisation.
add_executable(scenegen ${SCENEGEN_SOURCES})
set_property(TARGET scenegen PROPERTY COMPILE_OPTIONS -O2 ${VELMORA_WARNING_OPTIONS})
set_property(TARGET scenegen PROPERTY LINK_OPTIONS "")
target_include_directories(scenegen PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/tools)
target_link_libraries(scenegen PRIVATE PkgConfig::CAIRO libzip::zip SDL2::SDL2 SDL2_image::SDL2_image)

file(GLOB_RECURSE VELMORA_LAYOUTS CONFIGURE_DEPENDS ${VELMORA_CONTENT_DIR}/layouts/*.layout)
file(GLOB VELMORA_PROPS CONFIGURE_DEPENDS ${VELMORA_CONTENT_DIR}/props/*.props)
# Text objects are checked against the English language file once it exists.
file(GLOB VELMORA_ENGLISH CONFIGURE_DEPENDS ${VELMORA_CONTENT_DIR}/text/English.yaml)
# Loose picture files (the catalogue's icons), one `file PATH ...` line each.
file(GLOB_RECURSE VELMORA_FILE_LISTS CONFIGURE_DEPENDS ${VELMORA_CONTENT_DIR}/*.files)
# Each level's sound-set table becomes a class; its ids are checked against the sound recipes.
file(GLOB VELMORA_SOUND_SETS CONFIGURE_DEPENDS ${VELMORA_CONTENT_DIR}/sounds/sets/*.soundset)
file(GLOB VELMORA_SOUND_RECIPE_NAMES CONFIGURE_DEPENDS ${VELMORA_CONTENT_DIR}/sounds/*.sound)
set(VELMORA_CONTENT_INPUTS ${VELMORA_LAYOUTS} ${VELMORA_PROPS} ${VELMORA_ENGLISH} ${VELMORA_FILE_LISTS}
  ${VELMORA_SOUND_SETS} ${VELMORA_SOUND_RECIPE_NAMES})
# Rewritten only when files come or go, so a removed or renamed layout regenerates the registry too.
list(JOIN VELMORA_CONTENT_INPUTS "\n" VELMORA_CONTENT_LIST)
file(CONFIGURE OUTPUT ${VELMORA_GENERATED_DIR}/content-inputs.txt CONTENT "${VELMORA_CONTENT_LIST}\n")
list(APPEND VELMORA_CONTENT_INPUTS ${VELMORA_GENERATED_DIR}/content-inputs.txt)

set(VELMORA_DOCUMENT_SOURCES
  ${VELMORA_GENERATED_DIR}/documents/DocumentRegistry.cpp
  ${VELMORA_GENERATED_DIR}/documents/DocumentRegistry.h)
foreach(set_file IN LISTS VELMORA_SOUND_SETS)
  get_filename_component(name ${set_file} NAME_WE)
  list(APPEND VELMORA_DOCUMENT_SOURCES
    ${VELMORA_GENERATED_DIR}/sounds/${name}.cpp
    ${VELMORA_GENERATED_DIR}/sounds/${name}.h)
endforeach()
set(VELMORA_PACKAGES)
foreach(layout IN LISTS VELMORA_LAYOUTS)
  get_filename_component(name ${layout} NAME_WE)
  get_filename_component(dir ${layout} DIRECTORY)
  get_filename_component(level ${dir} NAME)
  list(APPEND VELMORA_DOCUMENT_SOURCES
    ${VELMORA_GENERATED_DIR}/documents/${level}/${name}.cpp
    ${VELMORA_GENERATED_DIR}/documents/${level}/${name}.h)
  file(STRINGS ${layout} package_lines REGEX "^package[ \t]+(swf|vep)[ \t]+[^ \t#]+")
  foreach(line IN LISTS package_lines)
    string(REGEX REPLACE "^package[ \t]+(swf|vep)[ \t]+([^ \t#]+).*" "\\2" package_path "${line}")
    list(APPEND VELMORA_PACKAGES ${VELMORA_DATA_DIR}/${package_path})
  endforeach()
endforeach()
foreach(list_file IN LISTS VELMORA_FILE_LISTS)
  file(STRINGS ${list_file} file_lines REGEX "^file[ \t]+[^ \t#]+")
  foreach(line IN LISTS file_lines)
    string(REGEX REPLACE "^file[ \t]+([^ \t#]+).*" "\\1" file_path "${line}")
    list(APPEND VELMORA_PACKAGES ${VELMORA_DATA_DIR}/${file_path})
  endforeach()
endforeach()
list(REMOVE_DUPLICATES VELMORA_PACKAGES)

add_custom_command(
  OUTPUT ${VELMORA_DOCUMENT_SOURCES} ${VELMORA_PACKAGES}
  COMMAND scenegen --content ${VELMORA_CONTENT_DIR} --out ${VELMORA_GENERATED_DIR} --data ${VELMORA_DATA_DIR}
  DEPENDS scenegen ${VELMORA_CONTENT_INPUTS}
  COMMENT "Generating scene documents and asset packages from content/"
  VERBATIM)
# The preinstalled cross-promotion catalogue, beside its icons.
set(VELMORA_CATALOGUE ${VELMORA_DATA_DIR}/IconsForOtherGames/moregames.xml)
add_custom_command(
  OUTPUT ${VELMORA_CATALOGUE}
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${VELMORA_CONTENT_DIR}/catalogue/moregames.xml ${VELMORA_CATALOGUE}
  DEPENDS ${VELMORA_CONTENT_DIR}/catalogue/moregames.xml
  COMMENT "Copying the preinstalled catalogue"
  VERBATIM)
add_custom_target(velmora_content DEPENDS ${VELMORA_DOCUMENT_SOURCES} ${VELMORA_PACKAGES} ${VELMORA_CATALOGUE})

# Scene documents and sound sets use the scene-document runtime and nothing above it.
target_sources(velmora_foundation PRIVATE ${VELMORA_DOCUMENT_SOURCES})
add_dependencies(velmora_foundation velmora_content)

# The tests read the parser directly; velmora_tests is defined after this file.
function(velmora_link_scenegen_tests)
  if(TARGET velmora_tests)
    target_link_libraries(velmora_tests PRIVATE scenegen_core)
  endif()
endfunction()
cmake_language(DEFER CALL velmora_link_scenegen_tests)
