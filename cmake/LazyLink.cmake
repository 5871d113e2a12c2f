# Writes the window libraries' stubs (platform/window/LazyLink.h) for the functions listed in
# LIST ("library function" a line) into OUT: per function a global symbol that jumps through
# its slot, per slot a first target that hands the slot's number to ws_lazy_resolve with every
# argument register kept, then jumps where it answered.
function(wavestrike_lazy_link LIST OUT)
  file(STRINGS ${LIST} lines REGEX "^[^#]")
  set(names "")
  set(stubs "")
  set(slots "")
  set(index 0)
  foreach(line ${lines})
    string(REGEX MATCH "^([^ ]+) +([A-Za-z_0-9]+)$" ok "${line}")
    if(NOT ok)
      message(FATAL_ERROR "${LIST}: \"${line}\" is not \"library function\"")
    endif()
    set(lib ${CMAKE_MATCH_1})
    set(fn ${CMAKE_MATCH_2})
    math(EXPR offset "${index} * 8")
    string(APPEND names "  {\"${lib}\", \"${fn}\"},\n")
    string(APPEND stubs "  .globl ${fn}\n  .type ${fn}, @function\n${fn}:\n  jmp *ws_lazy_slots+${offset}(%rip)\n"
                        "ws_lazy_first_${index}:\n  movq $${index}, %r11\n  jmp ws_lazy_common\n")
    string(APPEND slots "  .quad ws_lazy_first_${index}\n")
    math(EXPR index "${index} + 1")
  endforeach()
  set(text "// Made by the build from ${LIST}: do not edit.
#include \"platform/window/LazyLink.h\"

extern \"C\" {
const ws::LazyFunction ws_lazy_functions[] = {
${names}};
const size_t ws_lazy_function_count = ${index};
}

asm(R\"(
  .pushsection .data
  .globl ws_lazy_slots
  .balign 8
ws_lazy_slots:
${slots}  .popsection
  .pushsection .text
${stubs}
ws_lazy_common:
  pushq %rbp
  movq %rsp, %rbp
  pushq %rdi
  pushq %rsi
  pushq %rdx
  pushq %rcx
  pushq %r8
  pushq %r9
  pushq %rax
  pushq %r10
  subq $128, %rsp
  movdqu %xmm0, 0(%rsp)
  movdqu %xmm1, 16(%rsp)
  movdqu %xmm2, 32(%rsp)
  movdqu %xmm3, 48(%rsp)
  movdqu %xmm4, 64(%rsp)
  movdqu %xmm5, 80(%rsp)
  movdqu %xmm6, 96(%rsp)
  movdqu %xmm7, 112(%rsp)
  movq %r11, %rdi
  call ws_lazy_resolve@PLT
  movq %rax, %r11
  movdqu 0(%rsp), %xmm0
  movdqu 16(%rsp), %xmm1
  movdqu 32(%rsp), %xmm2
  movdqu 48(%rsp), %xmm3
  movdqu 64(%rsp), %xmm4
  movdqu 80(%rsp), %xmm5
  movdqu 96(%rsp), %xmm6
  movdqu 112(%rsp), %xmm7
  addq $128, %rsp
  popq %r10
  popq %rax
  popq %r9
  popq %r8
  popq %rcx
  popq %rdx
  popq %rsi
  popq %rdi
  popq %rbp
  jmp *%r11
  .popsection
)\");
")
  file(CONFIGURE OUTPUT ${OUT} CONTENT "${text}" @ONLY)
endfunction()
