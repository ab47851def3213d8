# Compile cost of the test programs. navo_tune_test_targets() runs once, after every test
# folder is added, over each executable defined under tests/:
# - its own sources build at -Og without debug information in the optimised build types: a
#   fraction of the optimiser's time, and debug information was a third of what a test
#   source cost (a failed check names its file and line anyway). The libraries under test
#   keep the build's flags.
# - one that uses GoogleTest shares a precompiled header: GoogleTest and the common standard headers, plus the
#   common Qt Core headers for a test that uses Qt, plus the Qt Widgets headers the
#   windows' tests use for one that uses Qt Widgets. Each header is built once by a small
#   donor target; GCC checks that a user's flags match and otherwise parses the headers as
#   usual (-Winvalid-pch says so). A target that names precompiled headers keeps them.

set(NAVO_TEST_PCH_HEADERS
  <gtest/gtest.h> <algorithm> <array> <cstdint> <cstdio> <cstdlib> <cstring> <deque>
  <filesystem> <fstream> <functional> <map> <memory> <optional> <sstream> <string>
  <string_view> <vector>)
# QTest stays out: its header reads per-folder definitions (QT_TESTCASE_BUILDDIR).
set(NAVO_TEST_PCH_QT_HEADERS
  <QCoreApplication> <QDir> <QFile> <QObject> <QProcess> <QSettings> <QString>
  <QTemporaryDir> <QTimer>)
set(NAVO_TEST_PCH_WIDGETS_HEADERS
  <QApplication> <QAction> <QCheckBox> <QComboBox> <QDialog> <QGridLayout> <QGroupBox>
  <QHBoxLayout> <QLabel> <QLineEdit> <QMainWindow> <QMenu> <QMenuBar> <QPlainTextEdit>
  <QPushButton> <QTabWidget> <QVBoxLayout> <QWidget>)
# The donors: name, what they link, their headers. A user defines at least the donor's
# macros (QT_CORE_LIB, QT_WIDGETS_LIB, ...) and, with Qt, builds with -fPIC as it does.
set(navo_pch_plain_libraries GTest::gtest)
set(navo_pch_plain_headers ${NAVO_TEST_PCH_HEADERS})
set(navo_pch_qt_libraries GTest::gtest Qt6::Core)
set(navo_pch_qt_headers ${NAVO_TEST_PCH_HEADERS} ${NAVO_TEST_PCH_QT_HEADERS})
set(navo_pch_widgets_libraries GTest::gtest Qt6::Widgets)
set(navo_pch_widgets_headers ${NAVO_TEST_PCH_HEADERS} ${NAVO_TEST_PCH_QT_HEADERS}
    ${NAVO_TEST_PCH_WIDGETS_HEADERS})

# Optimisation of the tests' own sources in the optimised build types.
set(navo_optimised_config $<CONFIG:RelWithDebInfo,Release,MinSizeRel>)
set(NAVO_TEST_OPTIMISATION $<${navo_optimised_config}:-Og> $<${navo_optimised_config}:-g0>)

# navo_targets_in(<dir> <out var>): the targets defined in dir and its subfolders.
function(navo_targets_in dir out)
  get_property(found DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    navo_targets_in(${sub} more)
    list(APPEND found ${more})
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# navo_compile_usage(<target> <out var>): the targets whose headers and flags reach the
# target's compiles (its link libraries and theirs, without link-only entries).
function(navo_compile_usage target out)
  set(seen "")
  get_target_property(pending ${target} LINK_LIBRARIES)
  if(NOT pending)
    set(pending "")
  endif()
  while(pending)
    list(POP_FRONT pending item)
    if(item MATCHES "^\\$<LINK_ONLY:" OR item MATCHES "^::@" OR NOT TARGET "${item}")
      continue()
    endif()
    get_target_property(aliased ${item} ALIASED_TARGET)
    if(aliased)
      set(item ${aliased})
    endif()
    if(item IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${item})
    get_target_property(next ${item} INTERFACE_LINK_LIBRARIES)
    if(next)
      list(APPEND pending ${next})
    endif()
  endwhile()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

# navo_test_pch_donor(<kind>): the target that builds the shared header of that kind
# (plain, qt, widgets), made on first use; its name in NAVO_TEST_PCH_DONOR.
function(navo_test_pch_donor kind)
  set(name navo_test_pch_${kind})
  if(NOT TARGET ${name})
    set(source ${CMAKE_BINARY_DIR}/${name}.cpp)
    file(CONFIGURE OUTPUT ${source} CONTENT "// Builds the tests' shared precompiled header.\n")
    add_library(${name} OBJECT ${source})
    target_link_libraries(${name} PRIVATE ${navo_pch_${kind}_libraries})
    target_compile_options(${name} PRIVATE ${NAVO_TEST_OPTIMISATION})
    target_precompile_headers(${name} PRIVATE ${navo_pch_${kind}_headers})
    set_target_properties(${name} PROPERTIES AUTOMOC OFF)
  endif()
  set(NAVO_TEST_PCH_DONOR ${name} PARENT_SCOPE)
endfunction()

function(navo_tune_test_targets)
  set(targets "")
  get_property(subdirs DIRECTORY ${PROJECT_SOURCE_DIR} PROPERTY SUBDIRECTORIES)
  foreach(dir IN LISTS subdirs)
    file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${dir})
    if(rel MATCHES "^tests/")
      navo_targets_in(${dir} found)
      list(APPEND targets ${found})
    endif()
  endforeach()

  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(NOT type STREQUAL "EXECUTABLE")
      continue()
    endif()
    target_compile_options(${target} PRIVATE ${NAVO_TEST_OPTIMISATION})

    get_target_property(own_headers ${target} PRECOMPILE_HEADERS)
    get_target_property(reused ${target} PRECOMPILE_HEADERS_REUSE_FROM)
    if(own_headers OR reused)
      continue()
    endif()
    navo_compile_usage(${target} usage)
    # A helper program without GoogleTest (a tool the shell tests run) lacks the macros
    # GoogleTest's targets define, so GCC would refuse the shared header (-Winvalid-pch).
    if(NOT GTest::gtest IN_LIST usage)
      continue()
    endif()
    set(kind plain)
    if(Qt6::Widgets IN_LIST usage)
      set(kind widgets)
    elseif(Qt6::Core IN_LIST usage)
      set(kind qt)
    endif()
    navo_test_pch_donor(${kind})
    target_precompile_headers(${target} REUSE_FROM ${NAVO_TEST_PCH_DONOR})
  endforeach()
endfunction()
