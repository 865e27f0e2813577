#!/bin/bash
# The layers point down only: each folder of the program includes headers of its own and of the
# folders below it, never of one above. Usage: check_layers.sh SOURCE_DIR
set -u
cd "$1" || exit 2

# folder: the folders below it that it may include
layers=(
  "platform:"
  "board:"
  "formats: board platform"
  "solver: board"
  "play: board formats solver platform"
  "files: play board formats solver platform"
  "replay: play board formats solver platform"
  "editor: play board formats solver platform"
  "shell: play files replay editor board formats solver platform"
  "tools: board formats solver platform"
)

faults=0
for layer in "${layers[@]}"; do
  folder=${layer%%:*}
  allowed=" $folder ${layer#*:} "
  [ -d "$folder" ] || continue
  while IFS= read -r hit; do
    file=${hit%%:*}
    included=$(sed -E 's/.*#include "([^"]+)".*/\1/' <<<"${hit#*:}")
    top=${included%%/*}
    [ "$top" = "$included" ] && continue  # a header beside the file
    if [[ "$allowed" != *" $top "* ]]; then
      echo "$file includes $included, a layer above $folder/"
      faults=$((faults + 1))
    fi
  done < <(grep -rn --include='*.cpp' --include='*.h' --include='*.hpp' -E '^#include "[^"]+"' "$folder" | sed -E 's/^([^:]+):[0-9]+:/\1:/')
done
[ "$faults" -eq 0 ] && echo "every include points down"
exit $((faults > 0))
