#pragma once
// The basic de-identification profile of DICOM (the Basic Application Level
// Confidentiality Profile): what becomes of each attribute when a DICOM
// object leaves the program anonymised. One table for every anonymiser of
// the program: the file copy made in the DICOM guard's child
// (CGuardaDicom::anonimizar) and the anonymised series written from a
// study's voxels and DICOM summary (the study's anonymised export).
//
// Actions, as the profile names them:
//   Remover     X: the attribute goes (a sequence goes whole, items and all);
//   Esvaziar    Z: the attribute stays, with no value;
//   Substituir  D: a dummy value of its VR (valorSubstituto);
//   Uid         U: a new UID, the same new UID for the same old one within
//               one export (uidAnonimo), so that the copy is still one study
//               of one series whose references still hold.
// Where the profile allows several actions (X/Z, X/D, Z/D, X/Z/D, X/Z/U*),
// the table takes the one that removes most while keeping an attribute
// that the image objects require: Z for those that are Type 2 in the
// image IODs (Study Date and Time, Content Date and Time, Contrast/Bolus
// Agent), X for the others. Every private attribute (odd group) goes, and
// so do the curve data (group 50xx) and the overlay data and comments
// (60xx,3000 and 60xx,4000). Patient's Name is emptied in the profile; the
// program writes its own dummy name ("Paciente QUZ") instead.
//
// Beside the profile, as the program always did: (0008,1313) and
// (0008,1317) emptied, the Derivation Code Sequence (0008,9215) removed.
//
// Plain C++ without Qt: the DICOM guard's child includes it too.

#include <cstdint>
#include <string>

namespace ozra::plataforma::anonimizacao {

enum class Acao : char { Manter, Remover, Esvaziar, Substituir, Uid };

namespace detalhe {

struct Regra {
    std::uint16_t grupo, elemento;
    Acao acao;
};

constexpr Acao X = Acao::Remover, Z = Acao::Esvaziar, D = Acao::Substituir, U = Acao::Uid;

// By tag. The name of each attribute is the standard's keyword.
inline constexpr Regra kRegras[] = {
    {0x0000, 0x1000, U},  // AffectedSOPInstanceUID
    {0x0000, 0x1001, U},  // RequestedSOPInstanceUID
    {0x0002, 0x0003, U},  // MediaStorageSOPInstanceUID
    {0x0004, 0x1511, U},  // ReferencedSOPInstanceUIDInFile
    {0x0008, 0x0014, U},  // InstanceCreatorUID
    {0x0008, 0x0015, X},  // InstanceCoercionDateTime
    {0x0008, 0x0018, U},  // SOPInstanceUID
    {0x0008, 0x0020, Z},  // StudyDate
    {0x0008, 0x0021, X},  // SeriesDate (X/D)
    {0x0008, 0x0022, X},  // AcquisitionDate (X/D)
    {0x0008, 0x0023, Z},  // ContentDate (Z/D)
    {0x0008, 0x0024, X},  // OverlayDate
    {0x0008, 0x0025, X},  // CurveDate
    {0x0008, 0x002A, X},  // AcquisitionDateTime (X/D)
    {0x0008, 0x0030, Z},  // StudyTime
    {0x0008, 0x0031, X},  // SeriesTime (X/D)
    {0x0008, 0x0032, X},  // AcquisitionTime (X/D)
    {0x0008, 0x0033, Z},  // ContentTime (Z/D)
    {0x0008, 0x0034, X},  // OverlayTime
    {0x0008, 0x0035, X},  // CurveTime
    {0x0008, 0x0050, Z},  // AccessionNumber
    {0x0008, 0x0058, U},  // FailedSOPInstanceUIDList
    {0x0008, 0x0080, X},  // InstitutionName (X/Z/D)
    {0x0008, 0x0081, X},  // InstitutionAddress
    {0x0008, 0x0082, X},  // InstitutionCodeSequence (X/Z/D)
    {0x0008, 0x0090, Z},  // ReferringPhysicianName
    {0x0008, 0x0092, X},  // ReferringPhysicianAddress
    {0x0008, 0x0094, X},  // ReferringPhysicianTelephoneNumbers
    {0x0008, 0x0096, X},  // ReferringPhysicianIdentificationSequence
    {0x0008, 0x009C, X},  // ConsultingPhysicianName
    {0x0008, 0x009D, X},  // ConsultingPhysicianIdentificationSequence
    {0x0008, 0x010D, U},  // ContextGroupExtensionCreatorUID
    {0x0008, 0x0201, X},  // TimezoneOffsetFromUTC
    {0x0008, 0x1010, X},  // StationName (X/Z/D)
    {0x0008, 0x1030, X},  // StudyDescription
    {0x0008, 0x103E, X},  // SeriesDescription
    {0x0008, 0x1040, X},  // InstitutionalDepartmentName
    {0x0008, 0x1048, X},  // PhysiciansOfRecord
    {0x0008, 0x1049, X},  // PhysiciansOfRecordIdentificationSequence
    {0x0008, 0x1050, X},  // PerformingPhysicianName
    {0x0008, 0x1052, X},  // PerformingPhysicianIdentificationSequence
    {0x0008, 0x1060, X},  // NameOfPhysiciansReadingStudy
    {0x0008, 0x1062, X},  // PhysiciansReadingStudyIdentificationSequence
    {0x0008, 0x1070, X},  // OperatorsName (X/Z/D)
    {0x0008, 0x1072, X},  // OperatorIdentificationSequence (X/D)
    {0x0008, 0x1080, X},  // AdmittingDiagnosesDescription
    {0x0008, 0x1084, X},  // AdmittingDiagnosesCodeSequence
    {0x0008, 0x1110, X},  // ReferencedStudySequence (X/Z)
    {0x0008, 0x1111, X},  // ReferencedPerformedProcedureStepSequence (X/Z/D)
    {0x0008, 0x1120, X},  // ReferencedPatientSequence
    {0x0008, 0x1140, X},  // ReferencedImageSequence (X/Z/U*)
    {0x0008, 0x1155, U},  // ReferencedSOPInstanceUID
    {0x0008, 0x1195, U},  // TransactionUID
    {0x0008, 0x1313, Z},  // emptied as the export always did
    {0x0008, 0x1317, Z},  // emptied as the export always did
    {0x0008, 0x2111, X},  // DerivationDescription
    {0x0008, 0x2112, X},  // SourceImageSequence (X/Z/U*)
    {0x0008, 0x3010, U},  // IrradiationEventUID
    {0x0008, 0x4000, X},  // IdentifyingComments
    {0x0008, 0x9123, U},  // CreatorVersionUID
    {0x0008, 0x9215, X},  // DerivationCodeSequence (removed as the export always did)
    {0x0010, 0x0010, Z},  // PatientName (the program writes its dummy name)
    {0x0010, 0x0020, Z},  // PatientID
    {0x0010, 0x0021, X},  // IssuerOfPatientID
    {0x0010, 0x0024, X},  // IssuerOfPatientIDQualifiersSequence
    {0x0010, 0x0030, Z},  // PatientBirthDate
    {0x0010, 0x0032, X},  // PatientBirthTime
    {0x0010, 0x0040, Z},  // PatientSex
    {0x0010, 0x0050, X},  // PatientInsurancePlanCodeSequence
    {0x0010, 0x0101, X},  // PatientPrimaryLanguageCodeSequence
    {0x0010, 0x0102, X},  // PatientPrimaryLanguageModifierCodeSequence
    {0x0010, 0x1000, X},  // OtherPatientIDs
    {0x0010, 0x1001, X},  // OtherPatientNames
    {0x0010, 0x1002, X},  // OtherPatientIDsSequence
    {0x0010, 0x1005, X},  // PatientBirthName
    {0x0010, 0x1010, X},  // PatientAge
    {0x0010, 0x1020, X},  // PatientSize
    {0x0010, 0x1030, X},  // PatientWeight
    {0x0010, 0x1040, X},  // PatientAddress
    {0x0010, 0x1050, X},  // InsurancePlanIdentification
    {0x0010, 0x1060, X},  // PatientMotherBirthName
    {0x0010, 0x1080, X},  // MilitaryRank
    {0x0010, 0x1081, X},  // BranchOfService
    {0x0010, 0x1090, X},  // MedicalRecordLocator
    {0x0010, 0x1100, X},  // ReferencedPatientPhotoSequence
    {0x0010, 0x2000, X},  // MedicalAlerts
    {0x0010, 0x2110, X},  // Allergies
    {0x0010, 0x2150, X},  // CountryOfResidence
    {0x0010, 0x2152, X},  // RegionOfResidence
    {0x0010, 0x2154, X},  // PatientTelephoneNumbers
    {0x0010, 0x2155, X},  // PatientTelecomInformation
    {0x0010, 0x2160, X},  // EthnicGroup
    {0x0010, 0x2180, X},  // Occupation
    {0x0010, 0x21A0, X},  // SmokingStatus
    {0x0010, 0x21B0, X},  // AdditionalPatientHistory
    {0x0010, 0x21C0, X},  // PregnancyStatus
    {0x0010, 0x21D0, X},  // LastMenstrualDate
    {0x0010, 0x21F0, X},  // PatientReligiousPreference
    {0x0010, 0x2203, X},  // PatientSexNeutered (X/Z)
    {0x0010, 0x2297, X},  // ResponsiblePerson
    {0x0010, 0x2299, X},  // ResponsibleOrganization
    {0x0010, 0x4000, X},  // PatientComments
    {0x0018, 0x0010, Z},  // ContrastBolusAgent (Z/D)
    {0x0018, 0x1000, X},  // DeviceSerialNumber (X/Z/D)
    {0x0018, 0x1002, U},  // DeviceUID
    {0x0018, 0x1004, X},  // PlateID
    {0x0018, 0x1005, X},  // GeneratorID
    {0x0018, 0x1007, X},  // CassetteID
    {0x0018, 0x1008, X},  // GantryID
    {0x0018, 0x1009, X},  // UniqueDeviceIdentifier
    {0x0018, 0x100A, X},  // UDISequence
    {0x0018, 0x1030, X},  // ProtocolName (X/D)
    {0x0018, 0x1200, X},  // DateOfLastCalibration
    {0x0018, 0x1201, X},  // TimeOfLastCalibration
    {0x0018, 0x1400, X},  // AcquisitionDeviceProcessingDescription (X/D)
    {0x0018, 0x4000, X},  // AcquisitionComments
    {0x0018, 0x700A, X},  // DetectorID (X/D)
    {0x0018, 0x700C, X},  // DateOfLastDetectorCalibration (X/D)
    {0x0018, 0x9424, X},  // AcquisitionProtocolDescription
    {0x0018, 0xA003, X},  // ContributionDescription
    {0x0020, 0x000D, U},  // StudyInstanceUID
    {0x0020, 0x000E, U},  // SeriesInstanceUID
    {0x0020, 0x0010, Z},  // StudyID
    {0x0020, 0x0052, U},  // FrameOfReferenceUID
    {0x0020, 0x0200, U},  // SynchronizationFrameOfReferenceUID
    {0x0020, 0x3401, X},  // ModifyingDeviceID
    {0x0020, 0x3404, X},  // ModifyingDeviceManufacturer
    {0x0020, 0x3406, X},  // ModifiedImageDescription
    {0x0020, 0x4000, X},  // ImageComments
    {0x0020, 0x9158, X},  // FrameComments
    {0x0020, 0x9161, U},  // ConcatenationUID
    {0x0020, 0x9164, U},  // DimensionOrganizationUID
    {0x0028, 0x1199, U},  // PaletteColorLookupTableUID
    {0x0028, 0x1214, U},  // LargePaletteColorLookupTableUID
    {0x0028, 0x4000, X},  // ImagePresentationComments
    {0x0032, 0x0012, X},  // StudyIDIssuer
    {0x0032, 0x1020, X},  // ScheduledStudyLocation
    {0x0032, 0x1021, X},  // ScheduledStudyLocationAETitle
    {0x0032, 0x1030, X},  // ReasonForStudy
    {0x0032, 0x1032, X},  // RequestingPhysician
    {0x0032, 0x1033, X},  // RequestingService
    {0x0032, 0x1034, X},  // RequestingServiceCodeSequence
    {0x0032, 0x1060, X},  // RequestedProcedureDescription (X/Z)
    {0x0032, 0x1070, X},  // RequestedContrastAgent
    {0x0032, 0x4000, X},  // StudyComments
    {0x0038, 0x0010, X},  // AdmissionID
    {0x0038, 0x0011, X},  // IssuerOfAdmissionID
    {0x0038, 0x001E, X},  // ScheduledPatientInstitutionResidence
    {0x0038, 0x0020, X},  // AdmittingDate
    {0x0038, 0x0021, X},  // AdmittingTime
    {0x0038, 0x0040, X},  // DischargeDiagnosisDescription
    {0x0038, 0x0050, X},  // SpecialNeeds
    {0x0038, 0x0060, X},  // ServiceEpisodeID
    {0x0038, 0x0061, X},  // IssuerOfServiceEpisodeID
    {0x0038, 0x0062, X},  // ServiceEpisodeDescription
    {0x0038, 0x0300, X},  // CurrentPatientLocation
    {0x0038, 0x0400, X},  // PatientInstitutionResidence
    {0x0038, 0x0500, X},  // PatientState
    {0x0038, 0x1234, X},  // ReferencedPatientAliasSequence
    {0x0038, 0x4000, X},  // VisitComments
    {0x0040, 0x0001, X},  // ScheduledStationAETitle
    {0x0040, 0x0002, X},  // ScheduledProcedureStepStartDate
    {0x0040, 0x0003, X},  // ScheduledProcedureStepStartTime
    {0x0040, 0x0004, X},  // ScheduledProcedureStepEndDate
    {0x0040, 0x0005, X},  // ScheduledProcedureStepEndTime
    {0x0040, 0x0006, X},  // ScheduledPerformingPhysicianName
    {0x0040, 0x0007, X},  // ScheduledProcedureStepDescription
    {0x0040, 0x000B, X},  // ScheduledPerformingPhysicianIdentificationSequence
    {0x0040, 0x0010, X},  // ScheduledStationName
    {0x0040, 0x0011, X},  // ScheduledProcedureStepLocation
    {0x0040, 0x0012, X},  // PreMedication
    {0x0040, 0x0241, X},  // PerformedStationAETitle
    {0x0040, 0x0242, X},  // PerformedStationName
    {0x0040, 0x0243, X},  // PerformedLocation
    {0x0040, 0x0244, X},  // PerformedProcedureStepStartDate
    {0x0040, 0x0245, X},  // PerformedProcedureStepStartTime
    {0x0040, 0x0253, X},  // PerformedProcedureStepID
    {0x0040, 0x0254, X},  // PerformedProcedureStepDescription
    {0x0040, 0x0275, X},  // RequestAttributesSequence
    {0x0040, 0x0280, X},  // CommentsOnThePerformedProcedureStep
    {0x0040, 0x0555, X},  // AcquisitionContextSequence
    {0x0040, 0x1001, X},  // RequestedProcedureID
    {0x0040, 0x1004, X},  // PatientTransportArrangements
    {0x0040, 0x1005, X},  // RequestedProcedureLocation
    {0x0040, 0x1010, X},  // NamesOfIntendedRecipientsOfResults
    {0x0040, 0x1011, X},  // IntendedRecipientsOfResultsIdentificationSequence
    {0x0040, 0x1101, X},  // PersonIdentificationCodeSequence (D: a sequence goes)
    {0x0040, 0x1102, X},  // PersonAddress
    {0x0040, 0x1103, X},  // PersonTelephoneNumbers
    {0x0040, 0x1104, X},  // PersonTelecomInformation
    {0x0040, 0x1400, X},  // RequestedProcedureComments
    {0x0040, 0x2001, X},  // ReasonForTheImagingServiceRequest
    {0x0040, 0x2008, X},  // OrderEnteredBy
    {0x0040, 0x2009, X},  // OrderEntererLocation
    {0x0040, 0x2010, X},  // OrderCallbackPhoneNumber
    {0x0040, 0x2016, Z},  // PlacerOrderNumberImagingServiceRequest
    {0x0040, 0x2017, Z},  // FillerOrderNumberImagingServiceRequest
    {0x0040, 0x2400, X},  // ImagingServiceRequestComments
    {0x0040, 0x3001, X},  // ConfidentialityConstraintOnPatientDataDescription
    {0x0040, 0x4023, U},  // ReferencedGeneralPurposeScheduledProcedureStepTransactionUID
    {0x0040, 0x4025, X},  // ScheduledStationNameCodeSequence
    {0x0040, 0x4027, X},  // ScheduledStationGeographicLocationCodeSequence
    {0x0040, 0x4028, X},  // PerformedStationNameCodeSequence
    {0x0040, 0x4030, X},  // PerformedStationGeographicLocationCodeSequence
    {0x0040, 0x4034, X},  // ScheduledHumanPerformersSequence
    {0x0040, 0x4035, X},  // ActualHumanPerformersSequence
    {0x0040, 0x4036, X},  // HumanPerformerOrganization
    {0x0040, 0x4037, X},  // HumanPerformerName
    {0x0040, 0xA027, X},  // VerifyingOrganization
    {0x0040, 0xA073, X},  // VerifyingObserverSequence (D: a sequence goes)
    {0x0040, 0xA075, D},  // VerifyingObserverName
    {0x0040, 0xA078, X},  // AuthorObserverSequence
    {0x0040, 0xA07A, X},  // ParticipantSequence
    {0x0040, 0xA07C, X},  // CustodialOrganizationSequence
    {0x0040, 0xA088, X},  // VerifyingObserverIdentificationCodeSequence (Z: a sequence goes)
    {0x0040, 0xA123, D},  // PersonName
    {0x0040, 0xA124, U},  // UID
    {0x0040, 0xA730, X},  // ContentSequence
    {0x0040, 0xDB0C, U},  // TemplateExtensionOrganizationUID
    {0x0040, 0xDB0D, U},  // TemplateExtensionCreatorUID
    {0x0070, 0x0001, X},  // GraphicAnnotationSequence (D: a sequence goes)
    {0x0070, 0x0084, Z},  // ContentCreatorName
    {0x0070, 0x0086, X},  // ContentCreatorIdentificationCodeSequence
    {0x0070, 0x031A, U},  // FiducialUID
    {0x0088, 0x0140, U},  // StorageMediaFileSetUID
    {0x0088, 0x0200, X},  // IconImageSequence
    {0x0088, 0x0904, X},  // TopicTitle
    {0x0088, 0x0906, X},  // TopicSubject
    {0x0088, 0x0910, X},  // TopicAuthor
    {0x0088, 0x0912, X},  // TopicKeywords
    {0x0400, 0x0100, X},  // DigitalSignatureUID
    {0x0400, 0x0402, X},  // ReferencedDigitalSignatureSequence
    {0x0400, 0x0403, X},  // ReferencedSOPInstanceMACSequence
    {0x0400, 0x0404, X},  // MAC
    {0x0400, 0x0561, X},  // OriginalAttributesSequence
    {0x2030, 0x0020, X},  // TextString
    {0x3006, 0x0024, U},  // ReferencedFrameOfReferenceUID
    {0x3006, 0x00C2, U},  // RelatedFrameOfReferenceUID
    {0x300A, 0x0013, U},  // DoseReferenceUID
    {0x300E, 0x0008, X},  // ReviewerName (X/Z)
    {0x4000, 0x0010, X},  // Arbitrary
    {0x4000, 0x4000, X},  // TextComments
    {0x4008, 0x0042, X},  // ResultsIDIssuer
    {0x4008, 0x0102, X},  // InterpretationRecorder
    {0x4008, 0x010A, X},  // InterpretationTranscriber
    {0x4008, 0x010B, X},  // InterpretationText
    {0x4008, 0x010C, X},  // InterpretationAuthor
    {0x4008, 0x0111, X},  // InterpretationApproverSequence
    {0x4008, 0x0114, X},  // PhysicianApprovingInterpretation
    {0x4008, 0x0115, X},  // InterpretationDiagnosisDescription
    {0x4008, 0x0118, X},  // ResultsDistributionListSequence
    {0x4008, 0x0119, X},  // DistributionName
    {0x4008, 0x011A, X},  // DistributionAddress
    {0x4008, 0x0202, X},  // InterpretationIDIssuer
    {0x4008, 0x0300, X},  // Impressions
    {0x4008, 0x4000, X},  // ResultsComments
    {0xFFFA, 0xFFFA, X},  // DigitalSignaturesSequence
    {0xFFFC, 0xFFFC, X},  // DataSetTrailingPadding
};

}  // namespace detalhe

/// The action for the attribute (grupo, elemento), of any data set level.
inline Acao acaoPerfil(std::uint16_t grupo, std::uint16_t elemento) {
    // Private attributes, their creators included, never leave.
    if (grupo & 1) return Acao::Remover;
    // Curve data, overlay data and overlay comments (repeating groups).
    if ((grupo & 0xFF00) == 0x5000) return Acao::Remover;
    if ((grupo & 0xFF00) == 0x6000 && (elemento == 0x3000 || elemento == 0x4000)) return Acao::Remover;
    for (const detalhe::Regra& r : detalhe::kRegras)
        if (r.grupo == grupo && r.elemento == elemento) return r.acao;
    return Acao::Manter;
}

/// The dummy value of an attribute to replace (D), by its VR ("PN", "DA"
/// ...): a fixed text that names nobody; empty for a VR without a dummy.
inline std::string valorSubstituto(const std::string& vr) {
    if (vr == "PN") return "ANONIMO";
    if (vr == "DA") return "19000101";
    if (vr == "TM") return "000000";
    if (vr == "DT") return "19000101000000";
    if (vr == "LO" || vr == "SH" || vr == "LT" || vr == "ST" || vr == "UT" || vr == "CS") return "ANONIMO";
    return std::string();
}

/// A new UID of the form "2.25.<number>" from a 128-bit digest (the
/// anonymiser's keyed hash of the old UID: the same old UID with the same
/// key gives the same new one; without the key nothing leads back).
inline std::string uidDeResumo(const unsigned char digest[16]) {
    unsigned __int128 n = 0;
    for (int i = 0; i < 16; ++i) n = (n << 8) | digest[i];
    std::string dec;
    do {
        dec.insert(dec.begin(), char('0' + int(n % 10)));
        n /= 10;
    } while (n != 0);
    return "2.25." + dec;
}

}  // namespace ozra::plataforma::anonimizacao
