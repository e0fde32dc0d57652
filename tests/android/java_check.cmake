# Compiles Java sources with every lint warning an error and, given MAIN, runs that class.
#   cmake -DJAVAC=... -DJAVA=... -DOUT=dir -DSOURCEPATH=a:b -DSOURCE_DIRS=d1:d2 [-DMAIN=cls]
#         -P java_check.cmake
# The sources are found when the test runs, so a new file is checked without reconfiguring.
string(REPLACE ":" ";" source_dirs "${SOURCE_DIRS}")
set(sources)
foreach(dir IN LISTS source_dirs)
  file(GLOB_RECURSE found "${dir}/*.java")
  list(APPEND sources ${found})
endforeach()
if(NOT sources)
  message(FATAL_ERROR "No Java sources under ${SOURCE_DIRS}")
endif()
list(SORT sources)

file(REMOVE_RECURSE "${OUT}")
file(MAKE_DIRECTORY "${OUT}")
# Java 11 on both sides: the app's compileOptions, and only the library Android has as well.
execute_process(COMMAND "${JAVAC}" --release 11 -Xlint:all -Werror -encoding UTF-8 -d "${OUT}"
                        -sourcepath "${SOURCEPATH}" ${sources}
                RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "javac failed")
endif()

if(MAIN)
  execute_process(COMMAND "${JAVA}" -cp "${OUT}" "${MAIN}" RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${MAIN} failed")
  endif()
endif()
