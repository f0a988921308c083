/*
 * Turns the bytes of a part file into a PartSummary in mm, or into a PartError whose finding names
 * the file. ReadPart opens and reads a path and hands the bytes to ReadPartBytes; LoadPartFile
 * only fetches them, for callers that run ReadPartBytes themselves. There the format is detected,
 * one reader yields a Model, its pieces are scaled to mm and Analyse measures them. The scaling
 * has to come before Analyse, because its length, contours and picture go into the summary
 * unscaled.
 */
#include "Part.h"

#include "DxfReader.h"
#include "IsoReader.h"
#include "LargeBuffers.h"
#include "ReadFile.h"
#include "ThreeBReader.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <memory>
#include <span>

namespace kio::drawing {

namespace {

// The reader's finding, placed in the file.
PartError InFile(PartErrorCode code, Finding finding, const std::string& file) {
    finding.position.file = file;
    return {code, std::move(finding)};
}

// Tests the content in a fixed order, first match wins: DXF content in a file named "a.3b" is
// still read as DXF.
std::optional<PartFormat> Detect(std::string_view bytes, const std::string& file) {
    if (IsBinaryDxf(bytes) || LooksLikeDxf(bytes))
        return PartFormat::Dxf;
    if (LooksLikeThreeB(bytes))
        return PartFormat::ThreeB;
    if (LooksLikeIso(bytes))
        return PartFormat::Iso;
    // Reached only when no content test matched. Such a file named "a.dxf" still goes to the DXF
    // reader and gets that reader's error, while one named "a.iso" ends as an unknown format.
    const std::string ext = FileExtension(file);
    if (ext == "dxf")
        return PartFormat::Dxf;
    if (ext == "3b")
        return PartFormat::ThreeB;
    return std::nullopt;
}

// Brings the three readers' separate error types to one PartError. Only the DXF branch passes
// leftOut on, so for 3B and ISO it keeps its defaults.
std::variant<Model, PartError> ReadModel(PartFormat format, const std::string& file, std::string_view bytes,
                                         const PartOptions& options, DxfLeftOut& leftOut) {
    switch (format) {
    case PartFormat::Dxf: {
        auto read = ReadDxf(
            bytes, DxfOptions{options.layers, options.linetypes == PartLinetypes::All, options.layerLengths}, leftOut);
        // Detect sends binary files here as well, so the bytes are tested again after a failure to
        // choose the error code.
        if (auto* e = std::get_if<DxfError>(&read))
            return InFile(IsBinaryDxf(bytes) ? PartErrorCode::BinaryDxf : PartErrorCode::BadDxf, std::move(*e), file);
        return std::get<Model>(std::move(read));
    }
    case PartFormat::ThreeB: {
        auto read = ReadThreeB(bytes);
        if (auto* e = std::get_if<ThreeBError>(&read))
            return InFile(PartErrorCode::BadThreeB, std::move(*e), file);
        return std::get<Model>(std::move(read));
    }
    case PartFormat::Iso:
        break;
    }
    auto read = ReadIso(bytes);
    if (auto* e = std::get_if<IsoError>(&read))
        return InFile(PartErrorCode::BadIso, std::move(*e), file);
    return std::get<Model>(std::move(read));
}

} // namespace

// A dot before the last separator belongs to a directory: "dir.v2/part" has its dot at 3 and its
// slash at 6, so the result is empty. "A.DXF" gives "dxf".
std::string FileExtension(const std::string& file) {
    const std::size_t dot = file.find_last_of('.');
#ifdef _WIN32
    const std::size_t slash = file.find_last_of("/\\");
#else
    const std::size_t slash = file.find_last_of('/');
#endif
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return {};
    std::string ext = file.substr(dot + 1);
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // a plain char above 127 can be.
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ext;
}

const char* FormatName(PartFormat format) {
    switch (format) {
    case PartFormat::Dxf:
        return "dxf";
    case PartFormat::ThreeB:
        return "3b";
    case PartFormat::Iso:
        break;
    }
    return "iso";
}

// Matches exactly and in lower case, so "MM" gives nothing. A foot is 12 * 25.4 = 304.8 mm.
std::optional<double> UnitScaleFromName(std::string_view name) {
    if (name == "mm")
        return 1.0;
    if (name == "cm")
        return 10.0;
    if (name == "m")
        return 1000.0;
    if (name == "in")
        return 25.4;
    if (name == "ft")
        return 304.8;
    return std::nullopt;
}

std::variant<PartSummary, PartError> ReadPartBytes(const std::string& file, std::string_view bytes,
                                                   const PartOptions& options) {
    const std::optional<PartFormat> format = Detect(bytes, file);
    if (!format)
        return InFile(PartErrorCode::UnknownFormat, {FindingCode::PartUnknownFormat, {}, {}}, file);
    DxfLeftOut leftOut;
    auto read = ReadModel(*format, file, bytes, options, leftOut);
    if (auto* error = std::get_if<PartError>(&read))
        return std::move(*error);
    auto& model = std::get<Model>(read);

    PartSummary summary;
    summary.file = file;
    summary.format = *format;
    // The override counts for DXF only; for the other formats it is ignored and the reader's scale
    // stands.
    summary.unitScale = *format == PartFormat::Dxf && options.unitScale ? *options.unitScale : model.unitScale;
    summary.leftOut = {leftOut.paperSpace,
                       leftOut.notDrawn,
                       leftOut.neverCut,
                       leftOut.gapped,
                       0,
                       options.linetypes == PartLinetypes::All};
    // The left out pieces are still in drawing units, so their lengths are scaled here: 10 units
    // at 25.4 become 254 mm. The absolute value keeps a negative scale from giving negative
    // lengths.
    for (const Piece& piece : leftOut.gappedPieces)
        summary.leftOut.gappedLength += Length(piece) * std::abs(summary.unitScale);
    for (const DxfLayerLength& layer : leftOut.layers)
        summary.layers.push_back(
            {layer.name, layer.solid * std::abs(summary.unitScale), layer.gapped * std::abs(summary.unitScale)});
    if (summary.unitScale != 1) {
        const Affine toMm = Affine::Scale(summary.unitScale, summary.unitScale);
        for (Piece& piece : model.pieces)
            piece = Transformed(piece, toMm);
    }
    // model.pieces is moved away here and must not be read afterwards; model.warnings is untouched
    // and is used below.
    Analysis analysis =
        Analyse(std::move(model.pieces), AnalysisOptions{options.tolerance, options.cornerAngle, options.picture});
    if (options.picture) {
        summary.picture = std::move(analysis.picture);
        // When gapped lines are cut they are already part of the measured length, so adding them
        // here would show them as skipped too. The loop above scaled only model.pieces, hence the
        // second transform.
        if (!summary.leftOut.gappedCut) {
            const Affine toMm = Affine::Scale(summary.unitScale, summary.unitScale);
            for (const Piece& piece : leftOut.gappedPieces) {
                PictureStroke stroke{StrokeKind::Skipped, {}};
                AddSamplePoints(Transformed(piece, toMm), stroke.points, true);
                summary.picture.strokes.push_back(std::move(stroke));
            }
        }
    }
    summary.length = analysis.length;
    summary.corners = analysis.corners;
    summary.holes = analysis.holes;
    summary.contours = std::move(analysis.contours);
    summary.pieceSources = std::move(analysis.pieceSources);
    summary.warnings = std::move(model.warnings);
    summary.warnings.insert(summary.warnings.end(), analysis.warnings.begin(), analysis.warnings.end());
    // A drawing cut short may have lost contours, and one with nothing to cut measures 0: either
    // would price a part silently wrong.
    const auto cutShort = std::find_if(summary.warnings.begin(), summary.warnings.end(), [](const Finding& f) {
        return f.code == FindingCode::DxfNoEof || f.code == FindingCode::DxfEndsInSection;
    });
    // Tested before the empty contour check, so a truncated drawing that lost all its contours is
    // reported as cut short rather than as having nothing to cut.
    if (cutShort != summary.warnings.end())
        return InFile(PartErrorCode::CutShort, *cutShort, file);
    if (summary.contours.empty())
        return InFile(PartErrorCode::NothingToCut, {FindingCode::PartNothingToCut, {}, {}}, file);
    return summary;
}

std::variant<PartSummary, PartError> ReadPart(const std::string& path, const PartOptions& options) {
    auto opened = OpenForReading(path, kMaxPartFileBytes);
    if (const auto* error = std::get_if<ReadError>(&opened))
        return PartError{error->code == ReadErrorCode::TooLarge ? PartErrorCode::TooLarge : PartErrorCode::OpenFailed,
                         ReadErrorFinding(*error, path, kMaxPartFileBytes)};
    const auto& file = std::get<OpenedFile>(opened);
    // Not zeroed first: every byte is read over at once.
    const auto bytes = std::make_unique_for_overwrite<char[]>(file.size);
    AdviseHugePages(bytes.get(), file.size);
    const auto got = ReadFully(file.fd.Get(), std::span(reinterpret_cast<std::uint8_t*>(bytes.get()), file.size));
    // errno is taken directly after the failed read; a call placed in between could overwrite it.
    if (!got)
        return PartError{PartErrorCode::OpenFailed,
                         ReadErrorFinding({ReadErrorCode::ReadFailed, errno}, path, kMaxPartFileBytes)};
    // A file cut short since it was measured is read as far as it goes.
    return ReadPartBytes(path, std::string_view(bytes.get(), *got), options);
}

std::variant<std::string, PartError> LoadPartFile(const std::string& path) {
    auto read = ReadFile(path, kMaxPartFileBytes);
    if (const auto* error = std::get_if<ReadError>(&read))
        return PartError{error->code == ReadErrorCode::TooLarge ? PartErrorCode::TooLarge : PartErrorCode::OpenFailed,
                         ReadErrorFinding(*error, path, kMaxPartFileBytes)};
    return std::get<std::string>(std::move(read));
}

} // namespace kio::drawing
