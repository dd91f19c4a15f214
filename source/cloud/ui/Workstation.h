#pragma once
// The cloud workstation window of the program, when one is open, and its
// close on the shutdown road.

#include <QPointer>
#include <QWidget>

/// The program's cloud workstation window (null when none is open).
QPointer<QWidget>& workstationNuvem();
/// Closes the cloud workstation window when there is one and forgets it;
/// false when it refused to close (it is then kept).
bool fecharWorkstation();
/// The same, without a result.
void fecharWorkstationSemRetorno();
