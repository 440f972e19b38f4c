# Runs the crowd benchmark in each mode on the reference configurations and compares its check line
# with the reference numbers. Usage: cmake -DCROWD=<path to crowd> [-DMODES=limit;engine] -P CheckLines.cmake
if(NOT CROWD)
  message(FATAL_ERROR "CheckLines.cmake: pass -DCROWD=<path to the crowd executable>")
endif()
if(NOT MODES)
  set(MODES limit)
endif()

set(failures 0)

# expect(<arguments> <text the output must contain>...)
function(expect args)
  separate_arguments(arg_list UNIX_COMMAND "${args}")
  execute_process(COMMAND ${CROWD} ${arg_list} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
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
    message("crowd ${args}: exit ${rc}\n${out}${err}")
    math(EXPR n "${failures} + 1")
    set(failures ${n} PARENT_SCOPE)
  endif()
endfunction()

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

execute_process(COMMAND ${CROWD} S=ten RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 2 OR NOT out STREQUAL "" OR NOT err MATCHES "bad argument 'S=ten'")
  message("crowd S=ten: expected exit 2 and an error naming the argument, got ${rc}: ${out}${err}")
  math(EXPR failures "${failures} + 1")
endif()

if(failures GREATER 0)
  message(FATAL_ERROR "${failures} crowd check(s) failed")
endif()
