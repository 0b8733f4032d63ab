# Runs the JVM bridge test and checks its result and the game's log lines on stderr.
execute_process(
  # The debug lines are the ones checked; stderr shows them only when asked.
  COMMAND ${CMAKE_COMMAND} -E env SKYREND_LOG=debug ${JAVA} -Xcheck:jni -Djava.library.path=${LIBDIR} -cp ${CLASSES} org.skyrend.test.BridgeTest ${RESOURCES} ${STORE}
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
message("${out}")
message("${err}")
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "BridgeTest exited with ${rc}")
endif()
foreach(check IN ITEMS "D/main: skyrendAndroidMain=1" "showExit Failed!=1" "showExit isHave=2")
  string(REPLACE "=" ";" parts "${check}")
  list(GET parts 0 needle)
  list(GET parts 1 want)
  string(REGEX MATCHALL "${needle}" found "${err}")
  list(LENGTH found n)
  if(NOT n EQUAL want)
    message(FATAL_ERROR "expected '${needle}' ${want} time(s) on stderr, found ${n}")
  endif()
endforeach()
if(err MATCHES "WARNING in native method")
  message(FATAL_ERROR "the JVM's JNI checks complained")
endif()
