#pragma once
// The small frameless "Editar medida" panel that opens beside the pointer
// after it has rested 1 s on a measurement of a slice view, and writes its
// font size, colour, line width, stem and decimals straight into that
// measurement (no copy, no cancel). The measurement style drives it: every
// pointer motion without a button reports the measurement under the
// pointer, or none; presses and drags close it at once.
//
// One panel for the process, made on first use, held by a pointer and
// deleted when the application quits (a widget of static storage would
// outlive QApplication). Its controls carry object names for the tests:
// "spnFonte", "spnEspessura", "spnHaste", "spnCasas", "btnCor"; the panel's
// own object name is "editorMedidaHover".
//
// Hovering changes nothing: the panel only reads the measurement until the
// user edits a control. An edit of a measurement that the study's drawing
// editor no longer holds (deleted meanwhile) is ignored. UI thread only.

struct CDesenho;
class CVolumeCTR;
class QWidget;

/// `medida` under the pointer (null: none) in `estudo`, shown in `widget`
/// (the view's widget under the cursor). With a measurement the panel is
/// scheduled to open after 1000 ms without a new report; without one the
/// schedule is dropped and an open panel closes after 1000 ms, or at once
/// with `fecharJa`.
void agendarEditorMedida(CDesenho* medida, CVolumeCTR* estudo, QWidget* widget, bool fecharJa);
