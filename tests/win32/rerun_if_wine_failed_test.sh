#!/usr/bin/env bash
# The test runs' wrapper runs a program again only when Wine failed the run after the program was
# done, never when a test failed: each case is a stand-in program that ends as a run under Wine
# can end, and counts its runs.
set -euo pipefail

wrapper=$1
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT

cat >"$folder/program" <<'EOF'
#!/usr/bin/env bash
echo run >>"$COUNT"
ld_so_fails() {
  echo "Inconsistency detected by ld.so: dl-fini.c: 87: _dl_fini: Assertion failed!" >&2
  exit 127
}
case $1 in
  passes) echo "[  PASSED  ] 1 test." ;;
  fails) echo "[  FAILED  ] 1 test, listed below:"; exit 1 ;;
  fails-then-ld.so-fails) echo "[  FAILED  ] 1 test, listed below:"; ld_so_fails ;;
  passes-then-crashes) echo "[  PASSED  ] 1 test."; exit 3 ;;
  ends-silently) exit 1 ;;
  passes-then-ld.so-fails) echo "[  PASSED  ] 1 test."; ld_so_fails ;;
  passes-then-ld.so-fails-once)
    echo "[  PASSED  ] 1 test."
    [[ $(wc -l <"$COUNT") -gt 1 ]] || ld_so_fails ;;
  lists-then-ld.so-fails) echo "Suite."; ld_so_fails ;;
esac
EOF
chmod +x "$folder/program"

failures=0
# case, expected status, expected runs
while read -r case status runs; do
  export COUNT="$folder/$case.count"
  : >"$COUNT"
  set +e
  "$wrapper" "$folder/program" "$case" >/dev/null 2>&1
  got=$?
  set -e
  got_runs=$(wc -l <"$COUNT")
  if [[ $got != "$status" || $got_runs != "$runs" ]]; then
    echo "$case: ended with $got after $got_runs runs, expected $status after $runs"
    failures=$((failures + 1))
  fi
done <<'EOF'
passes                        0   1
fails                         1   1
fails-then-ld.so-fails        127 1
passes-then-crashes           3   1
ends-silently                 1   1
passes-then-ld.so-fails       127 3
passes-then-ld.so-fails-once  0   2
lists-then-ld.so-fails        127 3
EOF
((failures == 0))
