# Installs the Python packages (run by `cmake --install`).
#
# The companion package goes into the site directory that Debian's interpreter
# searches under the install prefix: lib/python3/dist-packages under /usr,
# lib/python3.11/dist-packages under any other prefix (/usr/local), unless
# VESK_PYTHON_SITE_DIR names one.  The framework stand-in is installed beside
# it only when no real framework can be imported.

if(VESK_PYTHON_SITE_DIR)
  set(vesk_site "${VESK_PYTHON_SITE_DIR}")
elseif(CMAKE_INSTALL_PREFIX STREQUAL "/usr")
  set(vesk_site "lib/python3/dist-packages")
else()
  set(vesk_site "lib/python3.11/dist-packages")
endif()
if(NOT IS_ABSOLUTE "${vesk_site}")
  set(vesk_site "${CMAKE_INSTALL_PREFIX}/${vesk_site}")
endif()

file(INSTALL "${VESK_SOURCE_DIR}/python/vesk_inspect" DESTINATION "${vesk_site}"
     PATTERN "__pycache__" EXCLUDE)

# A stand-in found on the path (an earlier install, PYTHONPATH) is no real framework.
execute_process(
  COMMAND "${VESK_SYSTEM_PYTHON}" -c
    "import sys, inspect_ai; sys.exit('+standin' in str(getattr(inspect_ai, '__version__', '')))"
  RESULT_VARIABLE vesk_real_framework OUTPUT_QUIET ERROR_QUIET)
if(vesk_real_framework EQUAL 0)
  message(STATUS "inspect_ai imports: the framework stand-in is not installed")
else()
  file(INSTALL "${VESK_SOURCE_DIR}/python/standin/inspect_ai" DESTINATION "${vesk_site}"
       PATTERN "__pycache__" EXCLUDE)
endif()
