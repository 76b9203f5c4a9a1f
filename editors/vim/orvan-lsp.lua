-- Neovim: starts `orvan lsp` for every Orvan Basic buffer, so that the checker's warnings,
-- hover (K), go to definition (gd), completion (CTRL-X CTRL-O), document symbols and
-- formatting work.
-- Put this file in ~/.config/nvim/plugin/ (or source it from init.lua) and editors/vim on the
-- 'runtimepath' for the file type and the syntax.
local client_id -- Neovim before 0.8: one client for every buffer

local function start(buffer)
  local config = {
    name = 'orvan',
    cmd = { 'orvan', 'lsp' },
    root_dir = vim.fn.fnamemodify(vim.api.nvim_buf_get_name(buffer), ':p:h'),
  }
  if vim.lsp.start then
    vim.lsp.start(config, { bufnr = buffer })
  else
    client_id = client_id or vim.lsp.start_client(config)
    vim.lsp.buf_attach_client(buffer, client_id)
  end
  vim.bo[buffer].omnifunc = 'v:lua.vim.lsp.omnifunc'
  vim.keymap.set('n', 'K', vim.lsp.buf.hover, { buffer = buffer })
  vim.keymap.set('n', 'gd', vim.lsp.buf.definition, { buffer = buffer })
end

vim.api.nvim_create_autocmd('FileType', {
  pattern = 'orvan',
  callback = function(args)
    start(args.buf)
  end,
})
