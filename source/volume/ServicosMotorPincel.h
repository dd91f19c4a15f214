#pragma once
// What the study lends the brush segmentation engine, which lives in a
// library of its own below the study: a study's raw image (the source of
// Hounsfield values, CVolumeCTR::imagemBruta) and the program log. Installed
// whenever a study is made (CVolumeCTR's constructor); installing again
// changes nothing. UI thread.

/// Hands the engine the study's services (CDynamicSegEngine::SetHostServices).
void instalarServicosMotorPincel();
