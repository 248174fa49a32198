#!/usr/bin/env bash
# quillory-cli introduces itself: the overview and each command's page on standard output
# with exit 0; a wrong call is one line on standard error that points at the help, exit 2;
# a file that cannot be read is named in the error.
set -uo pipefail
cli="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QUILLORY_PROFILE="$work/profile"
# A runtime folder of its own, so Qt's start-up has nothing to say on standard error.
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
failures=0
fail() { echo "FAILED: $*"; failures=$((failures + 1)); }

commands="info export proof rendition layout invoke"

# The overview, in each of its three forms, lists every command with its purpose.
for form in --help -h help; do
  out=$(timeout 20 "$cli" $form 2>"$work/err"); status=$?
  [ "$status" -eq 0 ] && [ ! -s "$work/err" ] || fail "$form -> status $status, stderr $(cat "$work/err")"
  [[ "$out" == "usage: quillory-cli "* ]] || fail "$form does not start with the usage: $out"
  for command in $commands; do
    grep -Eq "^  $command +[a-z]" <<<"$out" || fail "$form does not list $command"
  done
done

# Each command's page: the same in its three forms, naming every option the command takes.
declare -A options=(
  [info]="FILE.album"
  [export]="--format --dpi --numbers --quality --current --out --keep-both"
  [proof]="--new --replace --numbers --site --api --account QUILLORY_PROOF_TOKEN"
  [rendition]="--thumb --display --cache --jobs --out"
  [layout]="--size --ratios --margin --gap --smart-square --style"
  [invoke]="--script --args"
)
for command in $commands; do
  page=$(timeout 20 "$cli" "$command" --help 2>"$work/err"); status=$?
  [ "$status" -eq 0 ] && [ ! -s "$work/err" ] || fail "$command --help -> status $status, stderr $(cat "$work/err")"
  [[ "$page" == "usage: quillory-cli $command "* ]] || fail "$command --help: $page"
  [ "$(timeout 20 "$cli" "$command" -h)" = "$page" ] || fail "$command -h differs from $command --help"
  [ "$(timeout 20 "$cli" help "$command")" = "$page" ] || fail "help $command differs from $command --help"
  for option in ${options[$command]}; do
    grep -q -- "  $option" <<<"$page" || fail "$command --help does not describe $option"
  done
done
# Defaults are stated; help wins over the other words of a call.
grep -q "(default 400)" <<<"$("$cli" rendition --help)" || fail "rendition --help without the thumbnail's default"
grep -q "(default edge)" <<<"$("$cli" layout --size 12x8 --help)" || fail "layout --size 12x8 --help"

# A wrong call: exactly one line on standard error naming the fault and the help, exit 2.
# wrong "FIRST PART" "HELP COMMAND" ARGS...
wrong() {
  local want="$1" help="$2"
  shift 2
  timeout 20 "$cli" "$@" >"$work/out" 2>"$work/err"
  local status=$? err
  err=$(cat "$work/err")
  if [ "$status" -ne 2 ] || [ -s "$work/out" ] || [ "$(wc -l <"$work/err")" -ne 1 ] \
     || [[ "$err" != "$want"*" (see $help --help)" ]]; then
    fail "$* -> status $status, stderr: $err (wanted \"$want… (see $help --help)\")"
  fi
}
wrong 'quillory-cli: unknown command "frob"' "quillory-cli" frob
wrong 'quillory-cli: unknown command "frob"' "quillory-cli" help frob
wrong 'quillory-cli: unknown option "--frob"' "quillory-cli" --frob
wrong 'quillory-cli: no command given' "quillory-cli"
wrong 'quillory-cli: --profile needs a folder' "quillory-cli" info x.album --profile
wrong 'quillory-cli info: no project file given' "quillory-cli info" info
wrong 'quillory-cli info: unexpected argument: b.album' "quillory-cli info" info a.album b.album
wrong 'quillory-cli export: --format is required' "quillory-cli export" export a.album
wrong 'quillory-cli proof: give one of --new NAME and --replace UUID' "quillory-cli proof" proof a.album
wrong 'rendition: no files given' "quillory-cli rendition" rendition --thumb 200
wrong 'rendition: unknown option --size' "quillory-cli rendition" rendition --size 3 a.jpg
wrong 'layout: --ratios is required' "quillory-cli layout" layout --size 12x8
wrong 'quillory-cli invoke: no request given' "quillory-cli invoke" invoke
wrong '--args needs a value' "quillory-cli invoke" invoke end_open --args

# Files that cannot be read are named, with the system's reason.
# named STATUS "TEXT ON STDERR" ARGS...
named() {
  local status="$1" want="$2"
  shift 2
  local err
  err=$(timeout 60 "$cli" "$@" 2>&1 >/dev/null)
  local got=$?
  [ "$got" -eq "$status" ] && [ "$err" = "$want" ] || fail "$* -> status $got, stderr: $err (wanted $status, \"$want\")"
}
missing="$work/missing.album"
gone="No such file or directory (os error 2)"
named 1 "Invalid project file: $missing: $gone" info "$missing"
named 1 "Invalid project file: $missing: $gone" export "$missing" --format jpeg --out "$work/out"
named 1 "Invalid project file: $missing: $gone" proof "$missing" --new X --site https://p.example \
  --api https://p.example/api --account https://p.example/account
named 2 "cannot read script $work/missing.jsonl: No such file or directory" invoke --script "$work/missing.jsonl"
printf 'NOTALBUM\005\000\000\000{}abc' >"$work/photo.jpg.album"
named 1 "Not a AlbumKeep project file: $work/photo.jpg.album" info "$work/photo.jpg.album"
line=$(timeout 20 "$cli" rendition "$work/photo.jpg" 2>/dev/null)
[ "$line" = "{\"file\":\"$work/photo.jpg\",\"error\":\"$gone\"}" ] || fail "rendition of a missing photo: $line"

[ "$failures" -eq 0 ] && echo ok
exit "$failures"
