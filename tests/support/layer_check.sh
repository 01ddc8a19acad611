#!/usr/bin/env bash
# The layers hold in the includes: src/core never includes a screen, the label drawing or a
# program; src/labels never includes a screen; and a feature of src/core includes only the
# features below it, in this order (so no two features need each other):
#   storage, workbook, mail, ledger, excel_output, excel_import, settings, menu
# Usage: layer_check.sh SRC_DIR
set -u
src=${1:?usage: layer_check.sh SRC_DIR}
order=(storage workbook mail ledger excel_output excel_import settings menu)
status=0

complain() { echo "$1"; status=1; }

while IFS= read -r hit; do
  complain "core includes a layer above it: $hit"
done < <(grep -rnE '#include "(ui|labels|cli|app)/' "$src/core")
while IFS= read -r hit; do
  complain "labels include a screen: $hit"
done < <(grep -rnE '#include "(ui|cli|app)/' "$src/labels")

for ((i = 0; i < ${#order[@]}; i++)); do
  feature=${order[$i]}
  [ -d "$src/core/$feature" ] || { complain "no folder src/core/$feature"; continue; }
  for ((j = i + 1; j < ${#order[@]}; j++)); do
    above=${order[$j]}
    while IFS= read -r hit; do
      complain "core/$feature includes core/$above, which is above it: $hit"
    done < <(grep -rn "#include \"core/$above/" "$src/core/$feature")
  done
done
for dir in "$src"/core/*/; do
  name=$(basename "$dir")
  [[ " ${order[*]} " == *" $name "* ]] || complain "src/core/$name has no place in the order of layer_check.sh"
done

[ $status -eq 0 ] && echo "layers hold: ${order[*]}"
exit $status
