# Every level script in src/game/levels/ (RoomN.h, RoomSpecialN.h) is registered with the room factory
# by a generated source, so a level cannot be left out of the game.

file(GLOB VELMORA_LEVEL_HEADERS CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/src/game/levels/*.h)
set(VELMORA_LEVEL_INCLUDES "")
set(VELMORA_LEVEL_REGISTRATIONS "")
foreach(header IN LISTS VELMORA_LEVEL_HEADERS)
  get_filename_component(class ${header} NAME_WE)
  if(NOT class MATCHES "^Room(Special)?[0-9]+$")
    message(FATAL_ERROR "src/game/levels/${class}.h: a level script is named RoomN or RoomSpecialN")
  endif()
  if(NOT EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/src/game/levels/${class}.cpp)
    message(FATAL_ERROR "src/game/levels/${class}.h has no ${class}.cpp")
  endif()
  string(APPEND VELMORA_LEVEL_INCLUDES "#include \"game/levels/${class}.h\"\n")
  string(APPEND VELMORA_LEVEL_REGISTRATIONS "    Game::registerRoomClass<${class}>(\"velmora.game::${class}\");\n")
endforeach()
set(VELMORA_LEVEL_REGISTRY ${CMAKE_CURRENT_BINARY_DIR}/generated/levels/LevelRegistry.cpp)
file(CONFIGURE OUTPUT ${VELMORA_LEVEL_REGISTRY} CONTENT "// Generated from the level scripts in src/game/levels/.
#include \"escapes/Game.h\"
#include \"game/GameMain.h\"
${VELMORA_LEVEL_INCLUDES}
namespace velmora {

void GameMain::registerLevelScriptClasses() {
${VELMORA_LEVEL_REGISTRATIONS}}

} // namespace velmora
")
target_sources(velmora_game PRIVATE ${VELMORA_LEVEL_REGISTRY})
