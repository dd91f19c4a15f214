#pragma once
// How the study tells its mandibular canal elements apart, by name.
//
// A canal is a scene element like any other, but the slice views show it as
// the label image over the slices (CCorte2d::imagem2), which is visible only
// while some canal element is. Three name rules, all "contains" ignoring
// case:
//  - canal element (ehCanal): "Canal Mandibular", "Canal Manibular" (the
//    name of the window's canal template) or "Segmentacao do Canal
//    Mandibular"; it decides the label image's visibility;
//  - AI canal (CVolumeCTR::adicionarCanalIA): "Canal Mandibular (IA)",
//    "Segmentação do Canal Mandibular" or "Segmentacao do Canal Mandibular";
//    such a canal gets no property file and no slice-view actors;
//  - canal colour and angulation: "Canal Mandibular" alone
//    (ElementosEstudo.cpp, AngulacaoPlano.cpp).
// The canal generation names its element in the interface's language; the
// English name, "Mandibular Canal Segmentation", counts wherever the
// Portuguese one does (it has none of the Portuguese texts), so an English
// canal is shown, coloured, turned, kept out of the slices and of the plan
// as a Portuguese one.
// An element without a name is never a canal.

#include <QString>

struct CAtor;
class CVolumeCTR;

/// The element's name matches the canal element rule; false for none.
bool ehCanal(const CAtor* a);
/// Some element of the study's list matches the canal element rule and is
/// visible; false without study or list.
bool haCanalVisivel(const CVolumeCTR* estudo);
/// The name matches the AI canal rule.
bool ehCanalIA(const QString& nome);
/// The canal generation's English element name.
inline constexpr const char* kCanalGeradoIngles = "Mandibular Canal Segmentation";
/// The name contains the canal generation's English element name.
bool ehCanalGeradoIngles(const QString& nome);
