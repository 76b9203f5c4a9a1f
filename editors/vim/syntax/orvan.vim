" Vim syntax file for Orvan Basic (.BAS sources). Words are matched in any case, as the
" runtime upper-cases every line outside quotes.
if exists('b:current_syntax')
  finish
endif

syntax case ignore
setlocal iskeyword=@,48-57,_,$,.

syntax keyword orvanControl FOR TO STEP NEXT REPEAT LABEL GOTO IF THEN ELSE EXIT BREAK STOP END GOSUB RETURN
syntax keyword orvanStatement LET DIM PRINT INPUT CLS INK PAPER GOTOXY SCREEN LINE RECTANGLE CIRCLE POINT PIXEL
syntax keyword orvanStatement BEEP SHELL OPEN CLOSE READ WRITE RUN RANDOMIZE RANDOMISE AS OUTPUT EVAL
syntax keyword orvanFunction SIN COS TAN COT ATAN ASIN ACOS SQRT ABS LN LOG EXP NOT LEN ASC RANDOM
syntax keyword orvanFunction MID$ LEFT$ RIGHT$ CHR$ CONCAT$ UCASE$ LCASE$
syntax keyword orvanRuntime INKEY$ KEYPRESSED INDEX REPINDEX QUIT
syntax keyword orvanConstant VGAHI TEXT FLASHING BLACK BLUE GREEN CYAN RED MAGENTA BROWN LIGHTGRAY DARKGRAY
syntax keyword orvanConstant LIGHTBLUE LIGHTGREEN LIGHTCYAN LIGHTRED LIGHTMAGENTA YELLOW WHITE MCGA_SEGMENT
syntax keyword orvanConstant TXT_SEGMENT PI
syntax keyword orvanOperator AND OR
syntax match orvanNumber "\<\d\+\.\=\d*\%([eE][-+]\=\d\+\)\=\>"
syntax match orvanOperator "<=\|>=\|<>\|[-+*/^!&|<>=]"
syntax match orvanSeparator "[,;:]"
" A quoted text runs to its closing quote or to the end of the line.
syntax region orvanString start=+"+ end=+"\|$+ oneline

highlight default link orvanControl Conditional
highlight default link orvanStatement Statement
highlight default link orvanFunction Function
highlight default link orvanRuntime Identifier
highlight default link orvanConstant Constant
highlight default link orvanOperator Operator
highlight default link orvanNumber Number
highlight default link orvanSeparator Delimiter
highlight default link orvanString String

let b:current_syntax = 'orvan'
