#pragma once
// The dynamic report form's part in the window: its views and tools over
// the window's open study.

#include <memory>

class QUZ3dView;
class VistasLaudo;

/// The form's VistasLaudo over `janela`'s study (asked for at each call, so
/// it follows the study the window has open).
std::unique_ptr<VistasLaudo> novasVistasLaudo(QUZ3dView* janela);
