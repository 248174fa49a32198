#!/usr/bin/env bash
# quillory-cli invoke: one JSON line per scripted request, dialogs answered from the script.
set -euo pipefail
cli="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QUILLORY_PROFILE="$work/profile"

cat > "$work/script.jsonl" <<SCRIPT
{"name":"begin_save","args":{"defaultName":"Trip.album"},"dialog":"$work/Trip"}
{"name":"write_chunk","body":"aGVsbG8="}
{"name":"end_save"}

{"name":"read_file_bytes","args":{"path":"$work/Trip.album"}}
{"name":"read_chunk","args":{"len":1.5}}
{"name":"pick_photos","dialog":"cancel"}
{"name":"begin_image_export","args":{"startHint":null},"dialog":"$work"}
{"name":"write_image_file","body":"eA==","headers":{"X-Filename":"Trip.album","x-overwrite":"false"}}
{"name":"export_conflicts","args":{"names":["Trip.album","Trip (2).album","none.jpg"]}}
{"name":"write_image_file","args":{"x":1},"headers":{"X-Filename":"a.jpg"}}
{"name":"no_such_command"}
SCRIPT

expected=$(cat <<EXPECTED
{"ok":"Trip"}
{"ok":null}
{"ok":null}
{"ok_bytes":"aGVsbG8="}
{"error":"invalid args \`len\` for command \`read_chunk\`: invalid type: floating point \`1.5\`, expected usize"}
{"ok":[]}
{"ok":true}
{"ok":null}
{"ok":["Trip.album","Trip (2).album"]}
{"error":"expected binary body"}
{"error":"command no_such_command not found"}
EXPECTED
)
actual=$("$cli" invoke --script "$work/script.jsonl" 2>/dev/null)
if [ "$actual" != "$expected" ]; then
  diff <(echo "$expected") <(echo "$actual") || true
  exit 1
fi

# One request from the command line; an unreadable script exits 2.
[ "$("$cli" invoke end_open 2>/dev/null)" = '{"ok":null}' ]
set +e
"$cli" invoke --script "$work/missing.jsonl" 2>/dev/null
[ $? -eq 2 ] || { echo "unreadable script should exit 2"; exit 1; }
echo ok
