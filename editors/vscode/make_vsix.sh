#!/usr/bin/env bash
# Packs the extension as a .vsix: make_vsix.sh OUTPUT.vsix. Needs npm and the npm registry:
# the language client library is installed into a copy of this folder, and @vscode/vsce packs
# it. The build runs it when configured with -DORVAN_BUILD_VSIX=ON.
set -euo pipefail
if [[ ${1:-} == --help || $# -ne 1 ]]; then
    echo "usage: make_vsix.sh OUTPUT.vsix  (the VS Code extension packed, with npm)"
    [[ ${1:-} == --help ]] && exit 0 || exit 2
fi
output=$(realpath -m "$1")
here=$(dirname "$(realpath "${BASH_SOURCE[0]}")")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$here/." "$work"
cd "$work"
npm install --omit=dev --no-audit --no-fund --loglevel=error
npx --yes @vscode/vsce@4 package --allow-missing-repository --skip-license --out "$output"
