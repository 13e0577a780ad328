# Sound recipes (content/sounds/*.sound) are rendered by soundgen into WAVs and a source that embeds them.

file(GLOB SOUNDGEN_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tools/soundgen/*.cpp)
add_executable(soundgen ${SOUNDGEN_SOURCES})
# Runs at build time: optimised and without sanitizers even in the sanitizer build.
set_property(TARGET soundgen PROPERTY COMPILE_OPTIONS -O2 ${VELMORA_WARNING_OPTIONS})
set_property(TARGET soundgen PROPERTY LINK_OPTIONS "")

file(GLOB VELMORA_SOUND_RECIPES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/content/sounds/*.sound)
set(VELMORA_SOUNDS_DIR ${CMAKE_CURRENT_BINARY_DIR}/generated/sounds)
set(VELMORA_SOUNDS_CPP ${VELMORA_SOUNDS_DIR}/BuiltinSounds.cpp)
set(VELMORA_SOUND_WAVS)
foreach(recipe IN LISTS VELMORA_SOUND_RECIPES)
  get_filename_component(sound_id ${recipe} NAME_WE)
  list(APPEND VELMORA_SOUND_WAVS ${VELMORA_SOUNDS_DIR}/wav/${sound_id}.wav)
endforeach()

add_custom_command(
  OUTPUT ${VELMORA_SOUNDS_CPP} ${VELMORA_SOUND_WAVS}
  COMMAND soundgen --out ${VELMORA_SOUNDS_DIR}/wav --cpp ${VELMORA_SOUNDS_CPP} ${VELMORA_SOUND_RECIPES}
  DEPENDS soundgen ${VELMORA_SOUND_RECIPES}
  COMMENT "Synthesizing sounds"
  VERBATIM)
# The .incbin reads the WAVs, which the compiler's dependency scan does not see.
set_source_files_properties(${VELMORA_SOUNDS_CPP} PROPERTIES GENERATED TRUE OBJECT_DEPENDS "${VELMORA_SOUND_WAVS}")
target_sources(velmora_foundation PRIVATE ${VELMORA_SOUNDS_CPP})

# cmake --build <dir> --target sound_stats: duration, peak and level of every sound, and the music's seam.
add_custom_target(sound_stats
  COMMAND soundgen --stats ${VELMORA_SOUND_RECIPES}
  DEPENDS soundgen
  VERBATIM)
