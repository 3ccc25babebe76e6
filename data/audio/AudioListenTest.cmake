# Runs the listening mode and checks the WAV files it writes (RIFF headers, sizes), that the sections mode
# names each pattern's chord roots and voices, and that a faulty source is refused with its file and line.
file(MAKE_DIRECTORY ${OUT_DIR})
function(render out)
  execute_process(COMMAND ${TOOL} wav ${ARGN} RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "pelmo_audio wav ${ARGN} failed (${rc}): ${err}")
  endif()
  file(SIZE ${out} size)
  file(READ ${out} head LIMIT 4 HEX)
  if(NOT head STREQUAL "52494646" OR size LESS 1000)
    message(FATAL_ERROR "${out} is no WAV file (${size} bytes)")
  endif()
  set(size ${size} PARENT_SCOPE)
endfunction()

render(${OUT_DIR}/coin.wav ${SOURCE_DIR}/effects.txt ${OUT_DIR}/coin.wav sndCoin.wav)
render(${OUT_DIR}/loop1.wav ${SOURCE_DIR}/track1.tune ${OUT_DIR}/loop1.wav Music1.ogg)
set(once ${size})
render(${OUT_DIR}/loop2.wav ${SOURCE_DIR}/track1.tune ${OUT_DIR}/loop2.wav Music1.ogg Music1.ogg)
math(EXPR twice "2 * (${once} - 44) + 44")
if(NOT size EQUAL twice)
  message(FATAL_ERROR "two runs of the loop take ${size} bytes, not ${twice}")
endif()

# Two patterns of a loop: the roots are the lowest note at each bar's start, the voices those that play.
file(WRITE ${OUT_DIR}/two.tune "tempo 120\nvoice lead wave=tri\nvoice bass wave=sine\npattern a bars=2\n  lead: E4:16 | D4:8 B3:8\n  bass: C2:16 | G1:16\nend\npattern b bars=1\n  lead: r:4 A4:12\nend\nloop x.ogg = a b\n")
execute_process(COMMAND ${TOOL} sections ${OUT_DIR}/two.tune x.ogg RESULT_VARIABLE rc OUTPUT_VARIABLE out)
if(NOT rc EQUAL 0 OR NOT out MATCHES "a +0.000 - +4.000 s[^\n]*roots C G +voices lead bass\n"
    OR NOT out MATCHES "b +4.000 - +6.000 s[^\n]*roots - +voices lead\n" OR NOT out MATCHES "seam start")
  message(FATAL_ERROR "the sections of two.tune are not as written:\n${out}")
endif()

execute_process(COMMAND ${TOOL} wav ${SOURCE_DIR}/effects.txt ${OUT_DIR}/none.wav noSuchMember.wav
  RESULT_VARIABLE rc ERROR_QUIET)
if(rc EQUAL 0)
  message(FATAL_ERROR "an unknown member was rendered")
endif()

# A bar one step short: refused, naming the file, the line and the voice.
file(WRITE ${OUT_DIR}/short.tune "tempo 120\nvoice lead wave=tri\npattern a bars=1\n  lead: C4:4 E4:4 G4:4 C5:3\nend\nloop x.ogg = a\n")
execute_process(COMMAND ${TOOL} list ${OUT_DIR}/short.tune RESULT_VARIABLE rc ERROR_VARIABLE err OUTPUT_QUIET)
if(rc EQUAL 0 OR NOT err MATCHES "short.tune:5: voice \"lead\" has 15 steps")
  message(FATAL_ERROR "a short bar was not refused as it should be: ${err}")
endif()
