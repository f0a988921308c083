#include "Part.h"

#include "DxfReader.h"
#include "IsoReader.h"
#include "LargeBuffers.h"
#include "ThreeBReader.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>

namespace kio::drawing {

namespace {

std::string Where(const std::string& file, std::size_t line, std::size_t column = 0) {
    std::string where = file;
    if (line > 0)
        where += ":" + std::to_string(line);
    if (column > 0)
        where += ":" + std::to_string(column);
    return where;
}

std::string Extension(const std::string& file) {
    const std::size_t dot = file.find_last_of('.');
    const std::size_t slash = file.find_last_of('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return {};
    std::string ext = file.substr(dot + 1);
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ext;
}

std::optional<PartFormat> Detect(std::string_view bytes, const std::string& file) {
    if (IsBinaryDxf(bytes) || LooksLikeDxf(bytes))
        return PartFormat::Dxf;
    if (LooksLikeThreeB(bytes))
        return PartFormat::ThreeB;
    if (LooksLikeIso(bytes))
        return PartFormat::Iso;
    const std::string ext = Extension(file);
    if (ext == "dxf")
        return PartFormat::Dxf;
    if (ext == "3b")
        return PartFormat::ThreeB;
    return std::nullopt;
}

std::variant<Model, PartError> ReadModel(PartFormat format, const std::string& file, std::string_view bytes,
                                         const PartOptions& options) {
    switch (format) {
    case PartFormat::Dxf: {
        auto read = ReadDxf(bytes, DxfOptions{options.layers});
        if (auto* e = std::get_if<DxfError>(&read))
            return PartError{IsBinaryDxf(bytes) ? PartErrorCode::BinaryDxf : PartErrorCode::BadDxf,
                             Where(file, e->line) + ": expected " + e->expected};
        return std::get<Model>(std::move(read));
    }
    case PartFormat::ThreeB: {
        auto read = ReadThreeB(bytes);
        if (auto* e = std::get_if<ThreeBError>(&read))
            return PartError{PartErrorCode::BadThreeB, Where(file, e->line, e->column) + ": expected " + e->expected};
        return std::get<Model>(std::move(read));
    }
    case PartFormat::Iso:
        break;
    }
    auto read = ReadIso(bytes);
    if (auto* e = std::get_if<IsoError>(&read))
        return PartError{PartErrorCode::BadIso, Where(file, e->line, e->column) + ": expected " + e->expected};
    return std::get<Model>(std::move(read));
}

} // namespace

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
        return PartError{PartErrorCode::UnknownFormat,
                         file + ": expected a DXF drawing, a 3B program or an ISO (G-code) program"};
    auto read = ReadModel(*format, file, bytes, options);
    if (auto* error = std::get_if<PartError>(&read))
        return std::move(*error);
    auto& model = std::get<Model>(read);

    PartSummary summary;
    summary.file = file;
    summary.format = *format;
    summary.unitScale = *format == PartFormat::Dxf && options.unitScale ? *options.unitScale : model.unitScale;
    if (summary.unitScale != 1) {
        const Affine toMm = Affine::Scale(summary.unitScale, summary.unitScale);
        for (Piece& piece : model.pieces)
            piece = Transformed(piece, toMm);
    }
    Analysis analysis = Analyse(std::move(model.pieces), AnalysisOptions{options.tolerance, options.cornerAngle});
    summary.length = analysis.length;
    summary.corners = analysis.corners;
    summary.holes = analysis.holes;
    summary.contours = std::move(analysis.contours);
    summary.warnings = std::move(model.warnings);
    summary.warnings.insert(summary.warnings.end(), analysis.warnings.begin(), analysis.warnings.end());
    if (summary.contours.empty())
        summary.warnings.emplace_back("nothing to cut was found");
    return summary;
}

std::variant<PartSummary, PartError> ReadPart(const std::string& path, const PartOptions& options) {
    std::error_code ec;
    if (std::filesystem::exists(path, ec) && !std::filesystem::is_regular_file(path, ec))
        return PartError{PartErrorCode::OpenFailed, path + ": cannot read: not a regular file"};
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return PartError{PartErrorCode::OpenFailed, path + ": cannot open: " + std::strerror(errno)};
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    if (size < 0)
        return PartError{PartErrorCode::OpenFailed, path + ": cannot read (not a regular file?)"};
    if (static_cast<std::size_t>(size) > kMaxPartFileBytes)
        return PartError{PartErrorCode::TooLarge,
                         path + ": expected a file of at most " + std::to_string(kMaxPartFileBytes >> 20) + " MB"};
    // Not zeroed first: every byte is read over at once.
    const auto bytes = std::make_unique_for_overwrite<char[]>(static_cast<std::size_t>(size));
    AdviseHugePages(bytes.get(), static_cast<std::size_t>(size));
    in.seekg(0);
    if (!in.read(bytes.get(), size))
        return PartError{PartErrorCode::OpenFailed, path + ": cannot read: " + std::strerror(errno)};
    return ReadPartBytes(path, std::string_view(bytes.get(), static_cast<std::size_t>(size)), options);
}

} // namespace kio::drawing
