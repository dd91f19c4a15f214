# ozra_add_library(<target> [DIR <folder>] [LINK <libs...>] [PCH <headers...>])
#   A static library of every .cpp/.h directly in DIR (default: the current
#   folder). The include root is source/, so headers are included as
#   "app/CConfiguracaoGlobal.h".
function(ozra_add_library target)
  cmake_parse_arguments(A "" "DIR" "LINK;PCH;EXCLUDE" ${ARGN})
  if(NOT A_DIR)
    set(A_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  file(GLOB _src CONFIGURE_DEPENDS ${A_DIR}/*.cpp ${A_DIR}/*.h ${A_DIR}/*.ui ${A_DIR}/*.qrc)
  foreach(_x IN LISTS A_EXCLUDE)
    list(REMOVE_ITEM _src ${A_DIR}/${_x})
  endforeach()
  add_library(${target} STATIC ${_src})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/source)
  target_compile_options(${target} PRIVATE ${OZRA_WARNINGS})
  target_link_libraries(${target} PUBLIC ${A_LINK})
  if(A_PCH)
    target_precompile_headers(${target} PRIVATE ${A_PCH})
  endif()
endfunction()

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

# ozra_add_test(<name> LABEL <label> LINK <libs...> [DIR <folder>] [TIMEOUT <s>])
#   One test program of every .cpp in DIR (default: the current folder),
#   with the shared test main (own HOME per test, Qt warnings fail the test).
#   Each test case runs in its own process through gtest_discover_tests.
function(ozra_add_test name)
  cmake_parse_arguments(A "" "LABEL;DIR;TIMEOUT" "LINK;ENV" ${ARGN})
  if(NOT A_DIR)
    set(A_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  if(NOT A_TIMEOUT)
    set(A_TIMEOUT 120)
  endif()
  file(GLOB _src CONFIGURE_DEPENDS ${A_DIR}/*.cpp ${A_DIR}/*.h ${A_DIR}/*.qrc)
  add_executable(${name} ${_src})
  target_compile_options(${name} PRIVATE ${OZRA_WARNINGS})
  target_link_libraries(${name} PRIVATE ${A_LINK} ozra_test_support)
  target_compile_definitions(${name} PRIVATE
    OZRA_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/data"
    OZRA_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    OZRA_BINARY_DIR="${PROJECT_BINARY_DIR}")
  target_precompile_headers(${name} PRIVATE <gtest/gtest.h> ${OZRA_PCH_CORE})
  gtest_discover_tests(${name}
    DISCOVERY_TIMEOUT 60
    PROPERTIES LABELS "${A_LABEL}" TIMEOUT ${A_TIMEOUT} ENVIRONMENT "${A_ENV}")
endfunction()
