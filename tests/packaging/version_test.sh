#!/usr/bin/env bash
# The package versions sort as the builds follow one another, as dpkg compares
# them, and one commit has one version whether its tree is a full clone, a
# shallow clone or a `git archive`. Usage: version_test.sh SOURCE_DIR
set -euo pipefail
source_dir=$(cd "$1" && pwd -P)
print=$source_dir/cmake/print_package_version.cmake
version_of() { cmake -DEPOCH="$1" -DHASH="$2" -P "$print"; }  # version_of SECONDS HASH
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

a=0123456789abcdef0123456789abcdef01234567
f=fedcba9876543210fedcba9876543210fedcba98
# The commit's time in UTC, each field zero-padded, and ten digits of its hash.
[ "$(version_of 1798904585 "$a")" = 1.0.0+git.20270102.154305.0123456789 ] ||
  fail "2027-01-02 15:43:05 UTC gives $(version_of 1798904585 "$a")"

# earlier | later | why the later build must install over the earlier
while IFS='|' read -r earlier later why; do
  dpkg --compare-versions "$earlier" lt "$later" || fail "$earlier is not below $later ($why)"
done <<ROWS
1.0.0~local|$(version_of 0 "$f")|a copy outside git, below every build of a commit
1.0.0~local|1.0.0|a copy outside git, below the release it leads to
1.0.0|$(version_of 1798904585 "$a")|the release, below a build of a later commit
$(version_of 1798904585 "$f")|$(version_of 1798904586 "$a")|one second later, whatever the hashes
$(version_of 1798847999 "$f")|$(version_of 1798848000 "$a")|the next day at midnight
$(version_of 1798880399 "$f")|$(version_of 1798880400 "$a")|08:59:59 then 09:00:00
$(version_of 1799999999 "$f")|$(version_of 4102444800 "$a")|2027 then 2100
1.0.0+git149.20261220.abcdef0|$(version_of 1798848000 "$a")|a build versioned the former way, below every new one
$(version_of 4102444800 "$f")|1.0.1~local|every build of 1.0.0, below a copy of 1.0.1
ROWS

# One commit, one version: a full clone, a shallow clone and a `git archive`
# tree; a copy without git or the archive's substitutions is ~local.
if git -C "$source_dir" rev-parse HEAD >/dev/null 2>&1 &&
   [ "$(cd "$(git -C "$source_dir" rev-parse --show-toplevel)" && pwd -P)" = "$source_dir" ]; then
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  head=$(git -C "$source_dir" rev-parse HEAD)
  expected=$(version_of "$(git -C "$source_dir" log -1 --format=%ct)" "$head")
  git clone -q --no-local --no-checkout "$source_dir" "$work/full" && git -C "$work/full" checkout -q "$head"
  git clone -q --depth 1 --no-checkout "file://$source_dir" "$work/shallow" 2>/dev/null &&
    git -C "$work/shallow" fetch -q --depth 1 origin "$head" && git -C "$work/shallow" checkout -q "$head"
  mkdir "$work/archive" && git -C "$source_dir" archive "$head" | tar -xf - -C "$work/archive"
  for tree in full shallow archive; do
    got=$(cmake -DSOURCE_DIR="$work/$tree" -P "$print")
    [ "$got" = "$expected" ] || fail "the $tree tree is $got, not $expected"
  done
  mkdir "$work/copy" && git -C "$source_dir" archive "$head" cmake CMakeLists.txt | tar -xf - -C "$work/copy"
  git -C "$source_dir" show "$head:cmake/source-commit.txt" >"$work/copy/cmake/source-commit.txt"
  got=$(cmake -DSOURCE_DIR="$work/copy" -P "$print")
  [ "$got" = 1.0.0~local ] || fail "a copy without git is $got"
else
  echo "not a git tree of its own: the clones and the archive are not compared"
fi
[ "$failures" -eq 0 ] || exit 1
echo "versions sort as builds follow one another; one commit, one version"
