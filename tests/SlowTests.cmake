# Read by ctest after the suites' discovered tests, whose names are in <executable>_TESTS. The runs that play
# every level, or the horde level, under the sanitizers take minutes each, the rest seconds: those start first,
# longest first, so that on a small machine the short tests fill the cores beside them instead of the long
# ones starting last and running alone. (Figures: seconds on 6 busy cores.)
foreach(test IN LISTS test_playthrough_TESTS test_allocations_TESTS)
  if(test MATCHES "^PhoneScreens/SquadInView\\.") # every level on one screen size: about 670 s
    set_tests_properties("${test}" PROPERTIES COST 3000)
  elseif(test MATCHES "^Playthrough\\.|LevelPlaythrough.*/Level6( |$)|^SteadyFrames\\.") # about 250 to 300 s
    set_tests_properties("${test}" PROPERTIES COST 2000)
  endif()
endforeach()
