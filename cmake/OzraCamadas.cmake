# The layers of the program, lowest first, and which layers each may use.
#
# A library of a layer links (and includes headers of) only libraries of its
# own layer or of the layers it names after USA. Lower code reaches higher
# code only through an interface it owns (the ports): the records know no
# study, the study knows no window. The layer tests (tests/camadas) read this
# table with what CMake knows of every target and fail on an include or a
# link that breaks it, and on a cycle among the links.
#
#   ozra_camada(<layer> TARGETS <targets...> [USA <layers...>])
#
# Every target defined under source/ must be in exactly one layer.

ozra_camada(plataforma
  TARGETS ozra_platform ozra_sonda_protocolo ozra_dicom_sonda ozra_malha_sonda
  ozra_video)

# The shell without widgets: settings, log, language, the geometry records,
# the question seam; the resource bundle (and the build tool that draws its
# pictures); the URL queue; the services beside the study.
ozra_camada(shell
  TARGETS ozra_resources ozra_desenhar_figura ozra_app ozra_web ozra_servicos
  USA plataforma)

# The shell's own windows: the application object, dialogs, window helpers.
ozra_camada(shell_ui
  TARGETS ozra_app_ui
  USA shell plataforma)

# Ports: the abstract interfaces through which the study and the tools reach
# the window (IEventListener). No implementation, no VTK, no widgets.
ozra_camada(portas
  TARGETS ozra_mainwindow
  USA shell plataforma)

# Records and record stores: the fixed records, catalogues, filters,
# findings, the recent list, the DICOM summary and the file formats of plain
# records, with the plain records of other subsystems that these files store
# (drawings, scene elements, crop boxes), and the findings catalogue's
# meaning vectors (its embeddings cache, which asks the web layer for
# them). They know no open study: what they ask of it goes through
# IConsultaEstudo, which they own.
ozra_camada(registros
  TARGETS ozra_stores ozra_desenhos_registros ozra_cena_registros ozra_embeddings
  USA portas shell plataforma)

# Widgets of the records: combo and table fillers, printing.
ozra_camada(registros_ui
  TARGETS ozra_stores_ui
  USA registros shell_ui portas shell plataforma)

# Running the segmentation models (ONNX Runtime sessions, the model
# package, the canal's patches, the dental sliding window): ITK images in
# and out, no VTK, no widgets. The features that show their results, in the
# study and the window, use it.
ozra_camada(inferencia
  TARGETS ozra_inferencia
  USA shell plataforma)

# The open study: the study controller and its volume I/O, the slice and 3D
# views, the drawings, and the saving and restoring of a whole study. They
# know one another (the study owns its views and saves itself), so they form
# one library; they reach the window only through the ports. The brush
# segmentation engine, which hands finished meshes to the window's timer,
# is a library of this layer too (a shared library exporting the engine
# alone, over the stateless pieces it shares with the study's canal
# overlay), and so are the NIfTI mask library and the spline-to-grid filter (shared
# libraries of their own, since other tools load them by name).
ozra_camada(estudo
  TARGETS ozra_estudo ozra_segmentacao ozra_segmentacao_nucleo ozra_nifti ozra_spline_grid
  USA inferencia registros portas shell_ui shell plataforma)

# The window, the windows it opens for captures, publishing and planning
# (the implant library), and the program entry.
ozra_camada(janela
  TARGETS ozra_mainwindow_ui ozra_captures ozra_planejamento ozra_app_inicio OzraDxViewer
  USA estudo inferencia registros_ui registros portas shell_ui shell plataforma)
