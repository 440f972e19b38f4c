# Runs the crowd benchmark and checks what it prints.
#   -DCROWD=<path to crowd> -DPART=reference -DMODES=<mode>   the reference check lines in that mode
#   -DCROWD=<path to crowd> -DPART=agree -DMODES=limit,engine  every mode prints the first one's check line
#   -DCROWD=<path to crowd> -DPART=arguments                  a bad argument is refused
if(NOT CROWD OR NOT PART)
  message(FATAL_ERROR "CheckLines.cmake: pass -DCROWD=<path to the crowd executable> and -DPART=...")
endif()
string(REPLACE "," ";" MODES "${MODES}")

set(failures 0)

# run(<arguments>): sets rc, out and err in the caller
macro(run args)
  separate_arguments(arg_list UNIX_COMMAND "${args}")
  execute_process(COMMAND ${CROWD} ${arg_list} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
endmacro()

macro(fail text)
  message("${text}")
  math(EXPR failures "${failures} + 1")
endmacro()

# expect(<arguments> <text the output must contain>...)
function(expect args)
  run("${args}")
  set(ok TRUE)
  if(NOT rc EQUAL 0)
    set(ok FALSE)
  endif()
  foreach(want IN LISTS ARGN)
    string(FIND "${out}" "${want}" at)
    if(at EQUAL -1)
      set(ok FALSE)
      message("crowd ${args}: missing '${want}'")
    endif()
  endforeach()
  # two lines on stdout, nothing else
  string(REGEX MATCHALL "\n" newlines "${out}")
  list(LENGTH newlines lines)
  if(NOT lines EQUAL 2)
    set(ok FALSE)
    message("crowd ${args}: expected exactly two output lines")
  endif()
  if(NOT ok)
    fail("crowd ${args}: exit ${rc}\n${out}${err}")
    set(failures ${failures} PARENT_SCOPE)
  endif()
endfunction()

if(PART STREQUAL "reference")
  foreach(mode IN LISTS MODES)
    expect("S=50 E=20 mode=${mode}"
      "crowd S=50 E=20 frames=600 "
      " bullets_peak=1145\n"
      "crowd-check fired=1353 hits=208 kills=10 waves=0 targeted_figure_frames=16585 first_fire_frame=192 last_fire_frame=599 active_end=1145 squad_z=50.0000 facing_sum=24.0317\n")
    expect("S=200 E=50 frames=600 mode=${mode}"
      " bullets_peak=3692\n"
      "crowd-check fired=4312 hits=620 kills=30 waves=0 targeted_figure_frames=53309 first_fire_frame=193 last_fire_frame=600 active_end=3692 squad_z=50.0000 facing_sum=159.9413\n")
    # these two clear whole waves and so go through the respawn
    expect("S=30 E=1 frames=3000 mode=${mode}" "crowd-check fired=795 hits=120 kills=6 waves=6 ")
    expect("S=60 E=2 frames=3000 mode=${mode}" "crowd-check fired=1978 hits=200 kills=10 waves=5 ")
    # no enemies: nobody ever fires, and an empty block is not a cleared wave
    expect("S=5 E=0 frames=10 mode=${mode}"
      "crowd-check fired=0 hits=0 kills=0 waves=0 targeted_figure_frames=0 first_fire_frame=-1 last_fire_frame=-1 active_end=0 ")
  endforeach()
elseif(PART STREQUAL "agree")
  # Shapes the references do not cover: one figure, a ragged squad and enemy block, several waves.
  list(GET MODES 0 first_mode)
  foreach(config "S=1 E=1 frames=1500" "S=23 E=5 frames=1500" "S=95 E=13 frames=600")
    foreach(mode IN LISTS MODES)
      run("${config} mode=${mode}")
      string(REGEX MATCH "crowd-check [^\n]*" check "${out}")
      if(NOT rc EQUAL 0 OR check STREQUAL "")
        fail("crowd ${config} mode=${mode}: exit ${rc}\n${out}${err}")
      elseif(mode STREQUAL first_mode)
        set(reference "${check}")
      elseif(NOT check STREQUAL reference)
        fail("crowd ${config}: mode=${mode} prints\n  ${check}\nbut mode=${first_mode} prints\n  ${reference}")
      endif()
    endforeach()
  endforeach()
elseif(PART STREQUAL "arguments")
  run("S=ten")
  if(NOT rc EQUAL 2 OR NOT out STREQUAL "" OR NOT err MATCHES "bad argument 'S=ten'")
    fail("crowd S=ten: expected exit 2 and an error naming the argument, got ${rc}: ${out}${err}")
  endif()
else()
  message(FATAL_ERROR "CheckLines.cmake: unknown PART '${PART}'")
endif()

if(failures GREATER 0)
  message(FATAL_ERROR "${failures} crowd check(s) failed")
endif()
