#!/usr/bin/env bash
# Neovim as a real client of `orvan lsp`: opens a program with known traps with the editor
# files of editors/vim (file type, syntax, the LSP set-up), waits for the diagnostics the
# server publishes and compares them, as Neovim holds them (byte columns), with the expected
# ones; asks for a hover too. Skipped (77) when nvim is missing.
# Usage: neovim_client.sh ORVAN SOURCE_DIR
set -u
source "$(dirname "${BASH_SOURCE[0]}")/../script_prelude.sh"
usage_on_help "neovim_client.sh ORVAN SOURCE_DIR  (Neovim reads the diagnostics of orvan lsp)" "$@"
command -v nvim >/dev/null || skip "nvim is not installed (scripts/setup test installs neovim)"
orvan=$(realpath "$1")
source_dir=$(realpath "$2")
enter_work_folder
# Neovim's own files in the work folder: no user configuration takes part.
export HOME=$work XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data XDG_STATE_HOME=$work/state
export PATH=$(dirname "$orvan"):$PATH
cp "$source_dir/tests/lsp/traps.bas" TRAPS.BAS

cat >init.lua <<LUA
vim.opt.runtimepath:prepend('$source_dir/editors/vim')
dofile('$source_dir/editors/vim/orvan-lsp.lua')
LUA
cat >report.lua <<'LUA'
local expected = tonumber(vim.env.EXPECTED)
vim.wait(20000, function() return #vim.diagnostic.get(0) >= expected end, 50)
local lines = { 'filetype=' .. vim.bo.filetype .. ' syntax=' .. (vim.b.current_syntax or '') }
local found = vim.diagnostic.get(0)
table.sort(found, function(a, b) return a.lnum < b.lnum or (a.lnum == b.lnum and a.col < b.col) end)
for _, d in ipairs(found) do
  table.insert(lines, string.format('%d:%d-%d:%d: %s', d.lnum, d.col, d.end_col, d.severity, d.message))
end
local params = { textDocument = { uri = vim.uri_from_bufnr(0) }, position = { line = 4, character = 7 } }
for _, response in pairs(vim.lsp.buf_request_sync(0, 'textDocument/hover', params, 10000) or {}) do
  if response.result then
    table.insert(lines, 'hover: ' .. vim.split(response.result.contents.value, '\n')[1])
  end
end
vim.fn.writefile(lines, 'report.txt')
vim.cmd('qa!')
LUA

cat >expected.txt <<'TEXT'
filetype=orvan syntax=orvan
3:0-4:2: PRNT is no statement and is skipped: did you mean PRINT?
6:6-11:2: SCORR is read but never assigned anywhere: no value replaces it; did you mean SCORE?
7:0-26:2: everything before GOTO is dropped: the jump is taken always (there is no IF ... THEN GOTO)
8:13-18:2: the character U+1F600 is not in code page 437: it is read as "?"
8:17-18:2: the "," inside the quoted text "été ?, ok" gets a blank on each side ("," always stands apart): write the text without it, or accept the blanks
9:0-5:2: TOTAL = ... without LET is skipped and assigns nothing: write LET TOTAL = ...
12:0-16:1: the FOR limit 1/0 cannot be computed when the program is translated: division by zero (run-time error 200); orvanc writes no program and orvan run ends here
16:0-10:1: END REPEAT closes the FOR loop of line 16, which is not its kind of loop: orvan run refuses the program
hover: **SCORE**: number variable, first assigned on line 1 by LET:
TEXT

EXPECTED=8 timeout 60 nvim --headless -u init.lua TRAPS.BAS -c 'luafile report.lua' >nvim.log 2>&1 </dev/null
[[ -f report.txt ]] || fail "Neovim wrote no report (exit $?): $(cat nvim.log)"
diff expected.txt report.txt >&2 || fail "the diagnostics Neovim received differ (above: - expected, + received)"
exit $status
