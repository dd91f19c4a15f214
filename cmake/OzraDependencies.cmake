# Third-party libraries, found once for the whole tree.
# Required: the modules the code links today and those the views need next.
# The others are looked for only, so a machine without them still configures;
# a module moves to the required list when a target starts to link it.
find_package(Qt5 5.15 REQUIRED COMPONENTS Core Gui Widgets PrintSupport OpenGL Concurrent Svg Sql
  Network WebSockets Multimedia
  OPTIONAL_COMPONENTS Xml)
set(CMAKE_AUTOMOC ON)
set(CMAKE_AUTORCC ON)
set(CMAKE_AUTOUIC ON)

find_package(VTK 9.1 REQUIRED COMPONENTS
  CommonCore CommonDataModel CommonExecutionModel CommonMath CommonTransforms
  FiltersCore FiltersGeneral FiltersSources FiltersModeling FiltersHybrid FiltersTexture
  ImagingCore ImagingGeneral ImagingMath ImagingMorphological ImagingStencil ImagingSources ImagingStatistics
  InteractionStyle InteractionWidgets
  RenderingCore RenderingOpenGL2 RenderingVolume RenderingVolumeOpenGL2
  RenderingAnnotation RenderingContext2D RenderingContextOpenGL2
  RenderingFreeType RenderingImage
  IOImage IOGeometry IOImport IOLegacy IOXML IOPLY IOOggTheora
  GUISupportQt)

find_package(ITK 5.2 REQUIRED COMPONENTS ITKCommon ITKIOImageBase ITKIOGDCM
  ITKIONIFTI ITKIOMeta ITKIONRRD ITKImageGrid ITKImageIntensity ITKSmoothing
  ITKRegionGrowing ITKStatistics ITKImageFilterBase)

# The video recorder: Debian's libavformat, libavcodec, libswscale and
# libavutil (H.264 through libx264).
find_package(PkgConfig REQUIRED)
pkg_check_modules(LIBAV REQUIRED IMPORTED_TARGET libavformat libavcodec libswscale libavutil)

# The credential storage (the desktop's Secret Service).
find_package(Qt5Keychain REQUIRED)

find_package(GDCM REQUIRED CONFIG PATHS /usr/lib/x86_64-linux-gnu/gdcm-3.0)

# ONNX Runtime from the npm package unpacked by scripts/setup.
set(ONNXRUNTIME_ROOT "$ENV{HOME}/.cache/ozradxviewer/onnxruntime-0.4.9" CACHE PATH
  "Folder with include/ and lib/ of ONNX Runtime")
find_path(ONNXRUNTIME_INCLUDE_DIR onnxruntime_c_api.h PATHS ${ONNXRUNTIME_ROOT}/include NO_DEFAULT_PATH)
find_library(ONNXRUNTIME_LIBRARY NAMES onnxruntime PATHS ${ONNXRUNTIME_ROOT}/lib NO_DEFAULT_PATH)
if(NOT ONNXRUNTIME_INCLUDE_DIR OR NOT ONNXRUNTIME_LIBRARY)
  message(FATAL_ERROR "ONNX Runtime not found under ${ONNXRUNTIME_ROOT}; run scripts/setup")
endif()
add_library(OnnxRuntime::OnnxRuntime SHARED IMPORTED GLOBAL)
set_target_properties(OnnxRuntime::OnnxRuntime PROPERTIES
  IMPORTED_LOCATION ${ONNXRUNTIME_ROOT}/lib/libonnxruntime.so.1
  IMPORTED_SONAME libonnxruntime.so.1
  INTERFACE_INCLUDE_DIRECTORIES ${ONNXRUNTIME_INCLUDE_DIR})

if(OZRA_BUILD_TESTS)
  find_package(GTest REQUIRED)
  include(GoogleTest)
endif()
if(OZRA_BUILD_BENCH)
  find_package(benchmark REQUIRED)
endif()
