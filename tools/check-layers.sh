#!/usr/bin/env bash
# Checks in the link graph of a configured build that the lower layers stay off the libraries they
# must not use: the core part of the platform layer and the data layer reach no Qt GUI library and no
# libharu, and nothing below the output layer reaches libharu.
# Usage: tools/check-layers.sh <build folder>
set -euo pipefail
[ $# -eq 1 ] || { echo "usage: $0 <build folder>" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cmake --graphviz="$work/deps.dot" "$1" >/dev/null

gui='^(Qt6::(Gui|Widgets|PrintSupport|OpenGL.*)|.*hpdf.*)$'
pdf='^.*hpdf.*$'
status=0
check() { # target, forbidden (extended regex over target and library names)
  # Every edge, direct or passed on by an interface, is one line "... // from -> to".
  local reached
  reached=$(awk -v start="$1" '
    / -> / && /\/\// { split($0, c, "// "); split(c[2], e, " -> "); to[e[1]] = to[e[1]] "\n" e[2] }
    END {
      queue[1] = start; seen[start] = 1; n = 1
      for (i = 1; i <= n; i++) {
        k = split(to[queue[i]], next_, "\n")
        for (j = 1; j <= k; j++)
          if (next_[j] != "" && !(next_[j] in seen)) { seen[next_[j]] = 1; queue[++n] = next_[j] }
      }
      for (t in seen) print t
    }' "$work/deps.dot")
  if ! grep -qx "$1" <<<"$reached"; then
    echo "no target $1 in the build" >&2
    status=1
    return
  fi
  local bad
  bad=$(grep -E "$2" <<<"$reached" || true)
  if [ -n "$bad" ]; then
    echo "$1 reaches:" $bad >&2
    status=1
  else
    echo "ok: $1"
  fi
}
check ledgora_platform_core "$gui"
check ledgora_data "$gui"
check ledgora_controls "$pdf"
exit $status
