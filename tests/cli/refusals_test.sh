#!/usr/bin/env bash
# quillory-cli meets bad words and hostile files: each refusal says what is wrong, with the
# exit status of its kind, and nothing is overwritten or waited on.
set -uo pipefail
cli="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QUILLORY_PROFILE="$work/profile"
failures=0

# expect STATUS "TEXT ON STDERR" COMMAND...: runs the command with a time bound.
expect() {
  local status="$1" text="$2"
  shift 2
  local err
  err=$(timeout 20 "$@" 2>&1 >/dev/null)
  local got=$?
  if [ "$got" -ne "$status" ] || [[ "$err" != *"$text"* ]]; then
    echo "FAILED: $* -> status $got, stderr: $err (wanted $status, \"$text\")"
    failures=$((failures + 1))
  fi
}

# Layouts whose numbers overflow or vanish are refused.
expect 2 "no finite layout" "$cli" layout --size 1e308x1e-308 --ratios 1,1
expect 2 "no finite layout" "$cli" layout --size 12x8 --ratios 1e300,1e300,1 --style page
expect 0 "" "$cli" layout --size 12x8 --ratios 1.5,1
# Words are read the same by the tool alone and by its parts (which read a --profile).
for via in "" "--profile $work/profile"; do
  expect 2 'layout: --ratios entry is not a number: "1e-400" (see' "$cli" $via layout --size 12x8 --ratios 1,1e-400
  expect 2 'layout: --ratios entry is not a number: "+-1" (see' "$cli" $via layout --size 12x8 --ratios 1,+-1
  expect 2 'layout: --gap is not a number: "inf" (see' "$cli" $via layout --size 12x8 --ratios 1,1 --gap inf
  expect 2 'layout: --smart-square needs photo indices counted from 0: "+-1" (see' \
    "$cli" $via layout --size 12x8 --ratios 1,1 --smart-square +-1
  expect 2 'layout: --size width is not a number: "?" (see' "$cli" $via layout --size $'\xff'x8 --ratios 1
  expect 2 'layout: unknown option "--s?ze" (see' "$cli" $via layout --s$'\xff'ze 3
  expect 0 "" "$cli" $via layout --size $'12\xc2\xa0x 8\xe3\x80\x80' --ratios +.5,1.,.5e1 --margin 5e-324 --smart-square +1,-0
done

# Words that are missing, extra or of the wrong kind.
expect 2 "--profile needs a folder" "$cli" rendition x.jpg --profile
touch "$work/not-a-folder"
expect 2 "profile $work/not-a-folder is not a folder" "$cli" --profile "$work/not-a-folder" rendition --cache x.jpg
expect 2 "--jobs takes a whole number from 1 to 256" "$cli" rendition --jobs 0 x.jpg
expect 2 "unexpected argument: extra" "$cli" invoke end_open --args '{}' extra
expect 2 "--args must be a JSON object" "$cli" invoke file_versions --args '["a"]'
echo '{"name":"file_versions","args":["a"]}' > "$work/script.jsonl"
[ "$("$cli" invoke --script "$work/script.jsonl" 2>/dev/null)" = '{"error":"\"args\" must be a JSON object"}' ] \
  || { echo "FAILED: args as a list in a script"; failures=$((failures + 1)); }

# Special files are refused at once, never read or waited on.
mkfifo "$work/pipe"
for options in "" "--cache"; do
  line=$(timeout 20 "$cli" rendition $options "$work/pipe" 2>/dev/null)
  [ "$line" = "{\"file\":\"$work/pipe\",\"error\":\"not a regular file\"}" ] \
    || { echo "FAILED: rendition $options of a pipe: $line"; failures=$((failures + 1)); }
done
line=$(timeout 20 "$cli" rendition /dev/zero 2>/dev/null)
[ "$line" = '{"file":"/dev/zero","error":"not a regular file"}' ] \
  || { echo "FAILED: rendition of /dev/zero: $line"; failures=$((failures + 1)); }

# Two inputs of the same base name keep both sets of copies; a name that is not UTF-8 is read.
mkdir -p "$work/a" "$work/b" "$work/out"
convert -size 64x48 gradient:red-blue "$work/a/IMG.jpg"
convert -size 48x64 gradient:green-white "$work/b/IMG.jpg"
cp "$work/a/IMG.jpg" "$work/odd-$(printf '\377').jpg"
timeout 60 "$cli" rendition --display 0 --out "$work/out" "$work/a/IMG.jpg" "$work/b/IMG.jpg" >/dev/null \
  || { echo "FAILED: rendition of two IMG.jpg"; failures=$((failures + 1)); }
[ "$(identify -format '%wx%h' "$work/out/IMG.thumb.jpg")" = "64x48" ] \
  && [ "$(identify -format '%wx%h' "$work/out/IMG (2).thumb.jpg")" = "48x64" ] \
  || { echo "FAILED: copies of same-named inputs: $(ls "$work/out")"; failures=$((failures + 1)); }
timeout 60 "$cli" rendition --display 0 "$work/odd-$(printf '\377').jpg" | grep -q '"width":64' \
  || { echo "FAILED: a file name that is not UTF-8"; failures=$((failures + 1)); }

timeout 60 "$cli" rendition --display 0 --cache "$work/odd-$(printf '\377').jpg" | grep -q '"width":64' \
  || { echo "FAILED: a file name that is not UTF-8, through the cache"; failures=$((failures + 1)); }

# A JPEG cut off mid-scan is still made, and says so.
convert -size 800x600 plasma:fractal -quality 90 "$work/whole.jpg"
head -c $(( $(stat -c %s "$work/whole.jpg") / 2 )) "$work/whole.jpg" > "$work/cut.jpg"
timeout 60 "$cli" rendition --display 0 "$work/cut.jpg" | grep -q '"truncated":true' \
  || { echo "FAILED: a cut JPEG is not marked truncated"; failures=$((failures + 1)); }
timeout 60 "$cli" rendition --display 0 "$work/whole.jpg" | grep -q 'truncated' \
  && { echo "FAILED: a whole JPEG is marked truncated"; failures=$((failures + 1)); }

[ "$failures" -eq 0 ] && echo ok
exit "$failures"
