# ozra_add_library(<target> [DIR <folder>] [FILES <files...>] [EXCLUDE <files...>]
#                  [LINK <libs...>] [PRIVATE <libs...>] [PCH <headers...>])
#   A static library of every .cpp/.h directly in DIR (default: the current
#   folder), or of FILES (relative to DIR) when given, less EXCLUDE. LINK
#   names what the library's headers need (passed on to whoever links it),
#   PRIVATE what only its .cpp files need. A folder of headers alone makes an
#   interface library. The include root is source/, so headers are included
#   as "app/CConfiguracaoGlobal.h"; which of them a library may include is
#   the layer table's business (cmake/OzraCamadas.cmake).
function(ozra_add_library target)
  cmake_parse_arguments(A "" "DIR" "LINK;PRIVATE;PCH;EXCLUDE;FILES" ${ARGN})
  _ozra_arquivos_da_pasta(_src)
  set(_cpp ${_src})
  list(FILTER _cpp INCLUDE REGEX "\\.(cpp|qrc)$")
  if(NOT _cpp)
    add_library(${target} INTERFACE ${_src})
    target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR}/source)
    target_link_libraries(${target} INTERFACE ${A_LINK} ${A_PRIVATE})
    return()
  endif()
  add_library(${target} STATIC ${_src})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/source)
  target_compile_options(${target} PRIVATE ${OZRA_WARNINGS})
  target_link_libraries(${target} PUBLIC ${A_LINK} PRIVATE ${A_PRIVATE})
  if(A_PCH)
    target_precompile_headers(${target} PRIVATE ${A_PCH})
  endif()
endfunction()

# ozra_add_subsystem([LINK <libs...>] [PRIVATE <libs...>] [PCH <headers...>])
#   Folder = library = test program: the library of every file of the
#   current folder, named after the folder (source/reports makes
#   ozra_reports, source/reports/ui ozra_reports_ui), whose layer the table
#   gives by folder; then the folder's ui/, when it has a CMakeLists.txt.
#   Its tests are tests/<folder>/ (ozra_add_subsystem_test).
function(ozra_add_subsystem)
  cmake_parse_arguments(A "" "" "LINK;PRIVATE;PCH" ${ARGN})
  _ozra_nome_da_pasta(_nome)
  set(_pch "")
  if(A_PCH)
    set(_pch PCH ${A_PCH})
  endif()
  ozra_add_library(ozra_${_nome} LINK ${A_LINK} PRIVATE ${A_PRIVATE} ${_pch})
  if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/ui/CMakeLists.txt)
    add_subdirectory(ui)
  endif()
endfunction()

# The folder's name under source/ or tests/, "/" as "_" (reports/ui: reports_ui).
function(_ozra_nome_da_pasta saida)
  file(RELATIVE_PATH _rel ${PROJECT_SOURCE_DIR}/source ${CMAKE_CURRENT_SOURCE_DIR})
  if(_rel MATCHES "^\\.\\.")
    file(RELATIVE_PATH _rel ${PROJECT_SOURCE_DIR}/tests ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  string(REPLACE "/" "_" _nome ${_rel})
  set(${saida} ${_nome} PARENT_SCOPE)
endfunction()

# ozra_add_sources(<target> [DIR <folder>] [FILES <files...>] [EXCLUDE <files...>])
#   Adds a folder's files to a library made elsewhere (the study's library
#   is made of several subsystem folders).
function(ozra_add_sources target)
  cmake_parse_arguments(A "" "DIR" "EXCLUDE;FILES" ${ARGN})
  _ozra_arquivos_da_pasta(_src)
  target_sources(${target} PRIVATE ${_src})
endfunction()

# The files of A_DIR / A_FILES / A_EXCLUDE of the caller.
macro(_ozra_arquivos_da_pasta saida)
  if(NOT A_DIR)
    set(A_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  if(A_FILES)
    set(${saida} "")
    foreach(_x IN LISTS A_FILES)
      list(APPEND ${saida} ${A_DIR}/${_x})
    endforeach()
  else()
    file(GLOB ${saida} CONFIGURE_DEPENDS ${A_DIR}/*.cpp ${A_DIR}/*.h ${A_DIR}/*.ui ${A_DIR}/*.qrc)
  endif()
  foreach(_x IN LISTS A_EXCLUDE)
    list(REMOVE_ITEM ${saida} ${A_DIR}/${_x})
  endforeach()
endmacro()

# Precompiled header sets.
set(OZRA_PCH_CORE <QtCore/QString> <QtCore/QByteArray> <QtCore/QList> <QtCore/QVector>
  <QtCore/QMap> <QtCore/QHash> <QtCore/QFile> <QtCore/QDir> <QtCore/QFileInfo>
  <QtCore/QJsonObject> <QtCore/QJsonArray> <QtCore/QJsonDocument> <QtCore/QSettings>
  <QtCore/QStringList> <QtCore/QTextStream> <QtCore/QXmlStreamReader>
  <QtCore/QXmlStreamWriter> <QtCore/QDateTime> <QtCore/QObject>
  <vector> <string> <memory> <cstring> <cstdint> <algorithm>)
set(OZRA_PCH_WIDGETS ${OZRA_PCH_CORE} <QtGui/QColor> <QtGui/QImage> <QtWidgets/QWidget>
  <QtWidgets/QMainWindow> <QtWidgets/QLabel> <QtWidgets/QPushButton>
  <QtWidgets/QMessageBox> <QtWidgets/QApplication>)
set(OZRA_PCH_VTK <vtkSmartPointer.h> <vtkNew.h> <vtkObject.h> <vtkRenderer.h>
  <vtkRenderWindow.h> <vtkImageData.h> <vtkPolyData.h> <vtkActor.h>)

# ozra_add_test(<name> LABEL <label> LINK <libs...> [DIR <folder>] [DATA <folder>] [TIMEOUT <s>]
#               [WRAPPER <script>])
#   One test program of every .cpp in DIR (default: the current folder),
#   its committed test files in DATA (default: the folder's data/),
#   with the shared test main (own HOME per test, Qt warnings fail the test).
#   Each test case runs in its own process through gtest_discover_tests;
#   with WRAPPER, as "<script> <program> <arguments>" (a script that first
#   starts what the cases need, such as a D-Bus session with a keyring);
#   with SERIAL, each case runs alone, no other test beside it.
# ozra_add_subsystem_test([LINK <libs...>] [TIMEOUT <s>] [ENV <vars...>] [WRAPPER <script>])
#   The test program of tests/<folder>/ for the library of source/<folder>/:
#   test_<folder> (tests/reports/ui: test_reports_ui), labelled with the
#   subsystem's folder (reports), linking ozra_<folder> and LINK; then the
#   folder's ui/, when it has a CMakeLists.txt.
function(ozra_add_subsystem_test)
  cmake_parse_arguments(A "" "TIMEOUT;WRAPPER" "LINK;ENV" ${ARGN})
  _ozra_nome_da_pasta(_nome)
  string(REGEX REPLACE "_.*" "" _rotulo ${_nome})
  set(_extra "")
  foreach(_o TIMEOUT WRAPPER)
    if(A_${_o})
      list(APPEND _extra ${_o} ${A_${_o}})
    endif()
  endforeach()
  if(A_ENV)
    list(APPEND _extra ENV ${A_ENV})
  endif()
  ozra_add_test(test_${_nome} LABEL ${_rotulo} LINK ozra_${_nome} ${A_LINK} ${_extra})
  if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/ui/CMakeLists.txt)
    add_subdirectory(ui)
  endif()
endfunction()

# _ozra_liga(<out> <target> <libs...>): TRUE in <out> when <target> is among
# <libs> or the libraries they link, however deep.
function(_ozra_liga saida alvo)
  set(_pendentes ${ARGN})
  set(_vistos "")
  while(_pendentes)
    list(POP_FRONT _pendentes _l)
    string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" _l "${_l}")
    if(_l STREQUAL alvo)
      set(${saida} TRUE PARENT_SCOPE)
      return()
    endif()
    if(NOT TARGET ${_l} OR _l IN_LIST _vistos)
      continue()
    endif()
    list(APPEND _vistos ${_l})
    get_target_property(_importado ${_l} IMPORTED)
    if(_importado)
      continue()
    endif()
    foreach(_p LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
      get_target_property(_d ${_l} ${_p})
      if(_d)
        list(APPEND _pendentes ${_d})
      endif()
    endforeach()
  endwhile()
  set(${saida} FALSE PARENT_SCOPE)
endfunction()

function(ozra_add_test name)
  cmake_parse_arguments(A "SERIAL" "LABEL;DIR;DATA;TIMEOUT;WRAPPER" "LINK;ENV" ${ARGN})
  if(NOT A_DATA)
    set(A_DATA ${CMAKE_CURRENT_SOURCE_DIR}/data)
  endif()
  if(NOT A_DIR)
    set(A_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  # The limit is there for a case that hangs, not to time one: cases that
  # open the main window take up to about a minute of CPU, and a machine
  # loaded by a build beside the suite runs them several times slower.
  if(NOT A_TIMEOUT)
    set(A_TIMEOUT 300)
  endif()
  file(GLOB _src CONFIGURE_DEPENDS ${A_DIR}/*.cpp ${A_DIR}/*.h ${A_DIR}/*.qrc)
  add_executable(${name} ${_src})
  target_compile_options(${name} PRIVATE ${OZRA_WARNINGS})
  target_link_libraries(${name} PRIVATE ${A_LINK} ozra_test_support)
  # Each test's own HOME brings a settings object made for it (tests/support).
  _ozra_liga(_com_configuracao ozra_app ${A_LINK})
  if(_com_configuracao)
    target_link_libraries(${name} PRIVATE ozra_teste_configuracao)
  endif()
  # And the cloud sign-in of a new start.
  _ozra_liga(_com_nuvem ozra_cloud_ui ${A_LINK})
  if(_com_nuvem)
    target_link_libraries(${name} PRIVATE ozra_teste_sessao_nuvem)
  endif()
  target_compile_definitions(${name} PRIVATE
    OZRA_TEST_DATA_DIR="${A_DATA}"
    OZRA_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    OZRA_BINARY_DIR="${PROJECT_BINARY_DIR}")
  # One precompiled header for every test program (tests/support):
  # each program making its own cost a 140 MB header and its compile time.
  target_precompile_headers(${name} REUSE_FROM ozra_test_pch)
  if(A_WRAPPER)
    # Listing and running the cases both go through the wrapper.
    set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR ${A_WRAPPER})
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_TIMEOUT 60
    PROPERTIES LABELS "${A_LABEL}" TIMEOUT ${A_TIMEOUT} ENVIRONMENT "${A_ENV}" RUN_SERIAL ${A_SERIAL})
endfunction()
