#!/usr/bin/env bash
# Creates what a new level needs: scripts/new-level.sh NUMBER Items View1 View2 ...
# Documents are named RoomN<name> (RoomSpecialK<name> for 666 and up) and created in the order given;
# the first view after Items is the start scene. Nothing existing is overwritten.
set -euo pipefail
cd "$(dirname "$0")/.."

usage() { echo "usage: $0 NUMBER Items View [View ...]   (NUMBER 2-15, or 666 and up for a secret room)" >&2; exit 2; }
[ $# -ge 3 ] || usage
number=$1; shift
[[ $number =~ ^[0-9]+$ ]] || usage
if [ "$number" -ge 666 ]; then level="RoomSpecial$((number - 665))"; prefix="rs$((number - 665))"
else level="Room$number"; prefix="r$number"; fi
[ "$1" = Items ] || { echo "$0: the items document comes first" >&2; exit 2; }
for name in "$@"; do
  [[ $name =~ ^[A-Z][A-Za-z0-9]*$ ]] || { echo "$0: \"$name\" is no document name (UpperCamelCase)" >&2; exit 2; }
done

script_h=src/game/levels/$level.h
script_cpp=src/game/levels/$level.cpp
layouts=content/layouts/$level
props=content/props/${level,,}.props
soundset=content/sounds/sets/Sounds$level.soundset
walk=tests/levels/walkthroughs/$level.walk
for f in "$script_h" "$script_cpp" "$layouts" "$props" "$soundset" "$walk"; do
  [ ! -e "$f" ] || { echo "$0: $f exists already" >&2; exit 1; }
done

mkdir -p "$layouts"
cat >"$props" <<PROPS
# $level: its palette and the pictures its views share.
color ${prefix}wall #7a6a58
color ${prefix}floor #5a4636

picture ${prefix}Backdrop 1036 720
  rect 0 0 1036 560 fill ${prefix}wall stroke none
  rect 0 560 1036 160 fill ${prefix}floor stroke none
  line 0 560 1036 560 stroke ${prefix}floor-30 6
PROPS

for name in "$@"; do
  doc=$level$name
  {
    echo "# $doc."
    echo "document $doc"
    echo "package swf Rooms/$level"
    echo "size 860 540"
    echo
    if [ "$name" != Items ]; then echo "image background at -88 -90 size 1036 720 draw ${prefix}Backdrop"; fi
  } >"$layouts/$doc.layout"
done

cat >"$soundset" <<SOUNDS
# $level's sounds: ids registered in order, then patterns in order.
level $level
register Common_WoodWalk
sound SceneStack.\$.\$ Common_WoodWalk
SOUNDS

cat >"$script_h" <<H
#pragma once
#include "escapes/Room.h"

namespace velmora {

class $level : public Room {
public:
    $level(IPackagePtr packageBacking, int seed);
};

} // namespace velmora
H

{
  echo "#include \"game/levels/$level.h\""
  echo
  for name in "$@"; do echo "#include \"documents/$level/$level$name.h\""; done
  echo "#include \"sounds/SoundsCommon.h\""
  echo "#include \"sounds/Sounds$level.h\""
  echo
  echo "#include <memory>"
  echo
  echo "namespace velmora {"
  echo
  echo "$level::$level(IPackagePtr packageBacking, int seed) : Room(std::move(packageBacking), seed, true) {"
  echo "    setSoundHandlers({std::make_shared<Sounds$level>(), std::make_shared<SoundsCommon>()});"
  echo
  for name in "$@"; do
    var=$(echo "${name:0:1}" | tr 'A-Z' 'a-z')${name:1}
    echo "    auto $var = createScene<$level$name>();"
  done
  start=$(echo "${2:0:1}" | tr 'A-Z' 'a-z')${2:1}
  echo
  echo "    startRoom($start);"
  echo "}"
  echo
  echo "} // namespace velmora"
} >"$script_cpp"

cat >"$walk" <<WALK
# $level: the solution as taps, one per line.
level $number
diamonds none
WALK

echo "Created $level: $script_cpp, $layouts/ ($# documents), $props, $soundset, $walk"
