#!/usr/bin/env bash
# Installs the pre-commit hook: before each commit, the fast checks
# (scripts/check.sh --fast: clang-format and shellcheck) run on the work tree.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
hooks=$(git -C "$here" rev-parse --git-path hooks)
case "$hooks" in /*) ;; *) hooks="$here/$hooks" ;; esac
mkdir -p "$hooks"
cat >"$hooks/pre-commit" <<'HOOK'
#!/usr/bin/env bash
# Installed by scripts/install-hooks.sh.
exec "$(git rev-parse --show-toplevel)/scripts/check.sh" --fast
HOOK
chmod +x "$hooks/pre-commit"
echo "pre-commit hook installed in $hooks"
