# The language files (content/text/*.yaml) are copied to Data/Text/ beside the executable at build time.

file(GLOB VELMORA_LANGUAGE_FILES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/content/text/*.yaml)
set(VELMORA_TEXT_DIR ${CMAKE_BINARY_DIR}/Data/Text)
set(VELMORA_TEXT_OUTPUTS)
foreach(language_file IN LISTS VELMORA_LANGUAGE_FILES)
  get_filename_component(language_name ${language_file} NAME)
  add_custom_command(
    OUTPUT ${VELMORA_TEXT_DIR}/${language_name}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${VELMORA_TEXT_DIR}
    COMMAND ${CMAKE_COMMAND} -E copy ${language_file} ${VELMORA_TEXT_DIR}/${language_name}
    DEPENDS ${language_file}
    COMMENT "Copying language file ${language_name}"
    VERBATIM)
  list(APPEND VELMORA_TEXT_OUTPUTS ${VELMORA_TEXT_DIR}/${language_name})
endforeach()
add_custom_target(velmora_text ALL DEPENDS ${VELMORA_TEXT_OUTPUTS})
add_dependencies(velmora_foundation velmora_text)
