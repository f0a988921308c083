#pragma once
// What a reader of an outside file found, as data: a code, its values and where. The words are
// made only where they are shown, once per language (FindingText.h for the command line, the
// window's own table for the form and the quote dialog).

#include <cstddef>
#include <string>
#include <vector>

namespace kio {

// Where in a file; a zero or an empty member is not known.
struct SourcePosition {
    std::string file;
    std::size_t line = 0; // counted from 1
    std::size_t column = 0;
    std::string field; // a column or key name

    friend bool operator==(const SourcePosition&, const SourcePosition&) = default;
};

// A line (and column) of a file that the reader's caller names.
inline SourcePosition LinePosition(std::size_t line, std::size_t column = 0) {
    SourcePosition position;
    position.line = line;
    position.column = column;
    return position;
}

// Every reader's findings in one list, so that each language's table is an exhaustive switch.
// The values each code carries are listed beside it; a "found" value is the text found there, or
// empty for the line's end.
enum class FindingCode {
    // Reading a file.
    FileMissing,      // errno
    FileAccessDenied, // errno
    FileIsFolder,
    FileNotRegular,
    FileTooLarge,   // limit in MB
    FileReadFailed, // errno

    // Part files as a whole.
    PartUnknownFormat,
    PartNothingToCut,

    // DXF errors.
    DxfBinary,
    DxfGroupCode,    // found
    DxfGroupValue,   // group code
    DxfNumber,       // group code, found
    DxfInteger,      // group code
    DxfSectionStart, // group code found
    DxfSectionOrEof, // found
    DxfSectionName,
    DxfBlockName,
    DxfEntityStart,    // group code found
    DxfNestingTooDeep, // most levels
    DxfTooManyPieces,  // most pieces
    // DXF warnings.
    DxfEndsInSection,
    DxfNoEof,
    DxfUnknownUnit,          // $INSUNITS value
    DxfSplineFitPoints,      // (the line is the position)
    DxfInsertUndefined,      // block name (the line is the position)
    DxfInsertItself,         // block name (the line is the position)
    DxfSkippedRadius,        // count, entity type
    DxfSkippedMesh,          // count, entity type
    DxfSkippedVertex,        // count, entity type
    DxfSkippedUnsupported,   // count, entity type
    DxfSkippedAxes,          // count, entity type
    DxfSkippedSplineKnots,   // count, entity type
    DxfSkippedSplineWeights, // count, entity type
    DxfSkippedNoBlockName,   // count, entity type
    DxfSkippedSplineDegree,  // count, entity type, degree, highest degree measured

    // 3B errors; the first ones carry what was found.
    ThreeBSymbol,    // symbol, found
    ThreeBCommand,   // found
    ThreeBSecondB,   // found
    ThreeBThirdB,    // found
    ThreeBDirection, // found
    ThreeBMoveKind,  // found
    ThreeBQuadrant,  // found
    ThreeBDigits,    // found
    ThreeBLineAxis,
    ThreeBArcStart,
    ThreeBArcCount,
    // 3B warnings.
    ThreeBNoEnd,
    ThreeBJumpAtEnd,

    // ISO errors.
    IsoCommentOpen, // found
    IsoWord,        // found
    IsoNumber,      // letter, found
    IsoArcCentreOrRadius,
    IsoArcRadiusZero,
    IsoArcRadiusShort,
    IsoArcCentreAtStart,
    // ISO warnings.
    IsoOtherPlane,
    IsoTaper,
    IsoArcsOffCircle, // count

    // The analysis of a part's pieces.
    PiecesOutOfRange,   // count
    PiecesZeroLength,   // count
    PiecesTooShort,     // count
    DuplicateEntities,  // count
    GapNotClosed,       // gap mm, x, y
    MoreGapsNotClosed,  // count
    ImplausibleExtents, // width mm, height mm
    EndsMeet,           // count of ends, x, y, file lines of the pieces
    MoreEndsMeet,       // count

    // Settings files (kio-rates.ini, jobs files); the position's field is the key or column.
    LineNotKeyValue,
    KeyMissing,
    UnknownKey, // key
    MachineEntryMissing,
    ValueTooLong,   // value, most characters
    NotANumber,     // value
    NumberBelow,    // value, least, most (when there is one)
    NumberNotAbove, // value, least, most (when there is one)
    QuoteNotClosed, // character
    TextAfterQuote, // character
    TooManyColumns, // columns, expected
    TooFewColumns,  // columns, expected
    OpeningUnknown, // value, the spellings taken
    LengthMissing,
    QuantityNotWhole, // value

    // Delimited text (kio-table's CSV files); the field is the column's name.
    CsvSeparatorExpected,
    CsvQuoteNotClosed,
    CsvNoHeader,        // the columns expected, as the header writes them
    CsvUnknownColumn,   // name, the columns expected
    CsvColumnTwice,     // name, the other column's number (when told)
    CsvColumnMissing,   // name, the columns expected
    CsvCellCount,       // cells, cells of the header
    CsvNotAnIndex,      // value, largest index
    CsvRecordTwice,     // trim, opening name, thickness, first line
    CsvSpeedOutOfRange, // value
    CsvSpeedNegative,   // value
    CsvSpeedNotFinite,  // value
    CsvSpeedAboveLimit, // value, limit (mm/min)
    CsvSpeedNotANumber, // value
    CsvRecordsMissing,  // missing, records, and the first: trim, opening name, thickness
    CsvNoEntry,         // value, largest index (trim or thickness entries of kio.ini)
    CsvNoJobs,
};

struct Finding {
    FindingCode code = FindingCode::FileMissing;
    std::vector<std::string> values;
    SourcePosition position;

    friend bool operator==(const Finding&, const Finding&) = default;
};

// A stable lower-case name for scripts: "gap_not_closed".
const char* FindingName(FindingCode code);

} // namespace kio
