#pragma once
// The findings catalogue's editors as the findings view opens them: the
// descriptions list, one description, the odontogram regions and the
// findings view's settings. Each is a modal dialog the caller runs through
// the question seam (executarDialogo) and then reads back. The odontogram
// regions editor draws on the findings view's canvas and lives beside it
// (findings/ui/ReportPivexRegioesDialog.h).

#include "findings/ReportAttendanceContext.h"
#include "reports/ui/ReportPivexDescricoesListDialog.h"
#include "reports/ui/ReportPivexDescriptionDialog.h"
#include "reports/ui/ReportPivexSettingsDialog.h"
