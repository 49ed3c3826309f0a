" Vim syntax file
" Language: HD61700 assembler source (hd61700asm)
" Written by hd61700_editor_syntax from the assembler's tables; do not edit.

if exists('b:current_syntax')
  finish
endif
let s:cpo_save = &cpo
set cpo&vim

syntax case ignore
setlocal iskeyword=@,48-57,_,@-@

syntax keyword hd61700Mnemonic AD ADB ADBCL ADBCM ADBCW ADBL ADBM ADBW ADC
      \ ADCW ADW AN ANC ANCL ANCM ANCW ANL ANM ANW BDN BDNS BID BIDW BIU BIUW
      \ BUP BUPS BYD BYDL BYDM BYDW BYU BYUL BYUM BYUW CAL CANI CLT CMP CMPL
      \ CMPM CMPW DID DIDL DIDM DIDW DIU DIUL DIUM DIUW FST GFL GFLW GPO GPOW
      \ GRA GRAW GRE GSR GSRW GST ICB ICBL ICBW INV INVL INVM INVW JP JPW JR
      \ LD LDC LDCL LDCM LDCW LDD LDDL LDDM LDDW LDI LDIL LDIM LDIW LDL LDLL
      \ LDLM LDLW LDM LDMM LDMW LDW NA NAC NACL NACM NACW NAL NAM NAW NOP OCB
      \ OCBL OCBW OFF OR ORC ORCL ORCM ORCW ORL ORM ORW PCB PCBL PCBW PFL PHS
      \ PHSL PHSM PHSW PHU PHUL PHUM PHUW PPO PPOL PPOM PPOW PPS PPSL PPSM
      \ PPSW PPU PPUL PPUM PPUW PRA PRAL PRAW PRE PSR PSRL PSRM PSRW PST ROD
      \ RODW ROU ROUW RTN RTNI SB SBB SBBCL SBBCM SBBCW SBBL SBBM SBBW SBC
      \ SBCW SBW SDN SLW ST STD STDL STDM STDW STI STIL STIM STIW STL STLL
      \ STLM STLW STM STMM STMW STW SUP TRP XR XRC XRCL XRCM XRCW XRL XRM XRW
syntax keyword hd61700Directive DB DS DW ENDM EQU LEVEL MACRO ORG START
syntax match hd61700Directive "#\%(AI\|EJECT\|ELSE\|ENDIF\|ERROR\|EU\|IF\|IFDEF\|IFNDEF\|INCBIN\|INCLUDE\|KC\|LIST\|NOLIST\)\>"
syntax keyword hd61700Register CS IA IB IE IX IY IZ KY PD PE SS SX SY SZ TM UA
      \ US
syntax keyword hd61700Condition C LNZ LZ NC NLZ NZ UZ Z

syntax match hd61700Register "\$\%(\d\+\|S[XYZ]\>\|(S[XYZ])\)\="
syntax match hd61700Register "#[012]\>"
syntax match hd61700Number "\<\d\+\>"
syntax match hd61700Number "&H\x\+\>"
syntax match hd61700Number "&B[01]\+\>"
syntax region hd61700String start=+'+ end=+'+ oneline
syntax region hd61700String start=+"+ end=+"+ oneline
syntax match hd61700Label "^\s*[A-Za-z_@.][A-Za-z0-9_@.]*:"
syntax match hd61700Comment ";.*$" contains=@Spell

highlight default link hd61700Mnemonic Statement
highlight default link hd61700Directive PreProc
highlight default link hd61700Register Identifier
highlight default link hd61700Condition Type
highlight default link hd61700Number Number
highlight default link hd61700String String
highlight default link hd61700Label Label
highlight default link hd61700Comment Comment

let b:current_syntax = 'hd61700'
let &cpo = s:cpo_save
unlet s:cpo_save
