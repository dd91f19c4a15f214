# The layers of the program, lowest first, and which layers each may use.
#
# A library of a layer links (and includes headers of) only libraries of its
# own layer or of the layers it names after USA. Lower code reaches higher
# code only through an interface it owns (the ports): the records know no
# study, the study knows no window. The layer tests (tests/camadas) read this
# table with what CMake knows of every target and fail on an include or a
# link that breaks it, and on a cycle among the links.
#
#   ozra_camada(<layer> [TARGETS <targets...>] [PASTAS <folders...>] [USA <layers...>])
#
# Every target defined under source/ must be in exactly one layer, and a
# folder's files in one library (a program may sit beside its library). PASTAS
# names folders of source/ whose libraries belong to the layer, whatever
# they are called: a folder made there later falls into its layer without a
# change here ("reports" takes the libraries made in source/reports/, not
# those of source/reports/ui/, which is a folder of its own).

ozra_camada(plataforma
  TARGETS ozra_platform ozra_sonda_protocolo ozra_dicom_sonda ozra_malha_sonda ozra_pacs_sonda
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

# Service clients: the cloud workstation (cloud/). It talks to its services
# through the shell and the platform on the UI thread, following its replies'
# signals; no widgets, no records, no study (what it needs of the study
# comes through hooks).
ozra_camada(clientes
  PASTAS cloud
  USA shell plataforma)

# Records and record stores: the fixed records, catalogues, filters,
# findings, the recent list, the DICOM summary and the file formats of plain
# records, with the plain records of other subsystems that these files store
# (drawings, scene elements, crop boxes), and the findings catalogue's
# meaning vectors (its embeddings cache, which asks the web layer for
# them). They know no open study: what they ask of it goes through
# IConsultaEstudo, which they own.
ozra_camada(registros
  TARGETS ozra_stores ozra_embeddings
  USA shell plataforma)

# Voice reporting without widgets: the service keys and addresses, the
# one-shot recognition and its worker, the spoken-report session. Over the
# shell and the records (the later voice features read the findings
# catalogue), below the forms and the window; no study.
ozra_camada(voz
  PASTAS voice
  USA registros shell plataforma)

# Ports: the abstract interfaces through which the study and the tools reach
# the window (IEventListener) and the window's other ports, in a folder of
# their own (portas/), not the window's. They speak of records (elements,
# phases, findings) and hold no implementation, no VTK, no widgets.
ozra_camada(portas
  PASTAS portas
  USA registros shell plataforma)

# Widgets of the records: combo and table fillers, printing, and the editor
# windows of the analysis tables (analysis/).
ozra_camada(registros_ui
  TARGETS ozra_stores_ui
  PASTAS analysis
  USA registros shell_ui portas shell plataforma)

# Documents: the report document and its editor's request, the findings and
# odontogram model, the paged document. Over the records; what they need of
# the open study comes through IConsultaEstudo or a hook, never the study.
# The document editor's AI request takes the AI provider's key and address
# from voice reporting (one source for every AI caller).
ozra_camada(documentos
  PASTAS reports findings htmleditor
  USA voz registros portas shell plataforma)

# Widgets of the documents, of voice reporting and of the cloud workstation
# (their ui/ folders). The window only installs them.
ozra_camada(documentos_ui
  PASTAS reports/ui findings/ui htmleditor/ui voice/ui cloud/ui
  USA documentos voz clientes registros_ui registros shell_ui portas shell plataforma)

# The work orders and the clinic's appointments: the protocols of the cloud
# back end and of the older clinic server, and the readers of their replies
# (workstation/); the work-order list window, which the cloud workstation
# also drives hidden, and the legacy start page (workstation/ui/). A client
# like the cloud's, below the study, of which it knows nothing; it reaches
# the window only through its ports in portas/ (IJanelaPrincipal.h,
# IJanelaInicio.h), and the window installs it.
ozra_camada(estacao
  PASTAS workstation workstation/ui
  USA documentos_ui documentos clientes registros_ui registros portas shell_ui shell plataforma)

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

# The side panels of the window's right-hand tabs, with the editors and
# planning dialogs they and the window open (panels/). They work on the
# study the window hands them and reach the window only through signals,
# the ports and the hooks it fills: never the window, its form or its
# panes' builder.
ozra_camada(paineis
  PASTAS panels
  USA estudo inferencia documentos_ui documentos clientes registros_ui registros portas shell_ui shell
  plataforma)

# The window, the windows it opens for captures, publishing and planning
# (the implant library), the document exporter the presentation editor
# starts, and the program entry.
ozra_camada(janela
  TARGETS ozra_mainwindow_ui ozra_captures ozra_exportadoc QUZExportaDoc ozra_planejamento ozra_mainwindow_inicio OzraDxViewer
  USA estacao paineis estudo inferencia documentos_ui documentos voz clientes registros_ui registros portas shell_ui shell
  plataforma)
