" Orvan Basic sources: .BAS and .bas files.
autocmd BufRead,BufNewFile *.bas,*.BAS set filetype=orvan
