/*
 * Turns a Finding, which is only a code with values and a position, into English words for the
 * command line, and into a fixed name for scripts. The words are built in layers: Words picks the
 * sentence for the code and fills in the values, FindingText puts the field in front, and
 * FindingLine puts file, line and column before that. Values pass through FindingValue, which
 * decodes them and turns a missing one into empty text. The link to the readers is the order of
 * the values: each sentence takes them by index, so reordering them on one side silently changes
 * the meaning on the other. FindingName stands apart from the wording, so a sentence can be
 * reworded without touching the names.
 */
#include "FindingText.h"

#include "EntryText.h"

#include <cstdlib>
#include <cstring>

namespace kio {

// The one way from a finding's values to shown text. An index past the end gives an empty string
// instead of reading outside the vector, so a finding with too few values still makes a sentence,
// with a gap in it. Code that must tell a missing value from an empty one has to look at
// values.size() itself, as AtMost does.
std::string FindingValue(const Finding& finding, std::size_t index) {
    // What a reader found is the file's bytes: shown decoded, so that a GBK name never turns
    // the words around it into garbage.
    return index < finding.values.size() ? EntryDisplayText(finding.values[index]) : std::string();
}

namespace {

// Double quotes mark text taken from part files, where spaces or an odd character would otherwise
// be hard to tell from the sentence.
std::string Quoted(const std::string& text) {
    // Quotes inside the text are not escaped: the result is for people to read, not for a program
    // to parse back.
    return "\"" + text + "\"";
}

// ", found \"x\"" or ", found the line's end".
std::string Found(const Finding& finding, std::size_t index) {
    // A value that is missing altogether also comes out empty here, so it reads as the line's end
    // just as an empty one does.
    const std::string found = FindingValue(finding, index);
    // The leading comma belongs to the result, so callers append it directly to what was expected:
    // for value 0 \"X\" the 3B command sentence ends in D or DD, found \"X\".
    return ", found " + (found.empty() ? std::string("the line's end") : Quoted(found));
}

// Expects the errno as decimal text in value 0, as the file codes carry it. The number travels in
// the finding because errno itself may have changed by the time the words are made.
std::string SystemError(const Finding& finding) {
    // atoi gives 0 for empty or non-numeric text, so the words are then those the C library has
    // for error 0. The result is copied into a std::string at once, because a later strerror call
    // may overwrite the buffer it points to.
    return std::strerror(std::atoi(FindingValue(finding, 0).c_str()));
}

// Settings files quote their values in single quotes.
std::string SingleQuoted(const std::string& text) {
    // Like Quoted, this escapes nothing: a value that holds a single quote shows it as it is.
    return "'" + text + "'";
}

// The upper bound of a range message, for findings that carry value, least and most in that order.
// A number without an upper bound has just two values, and the sentence then ends after the lower
// one.
std::string AtMost(const Finding& finding) {
    // With the values 70, 0 and 60 this adds \" and at most 60\"; with 70 and 0 it adds nothing.
    // The size is tested, not the text, since index 2 exists only when there is a bound.
    return finding.values.size() > 2 ? " and at most " + FindingValue(finding, 2) : std::string();
}

// Shared form of the DXF warnings about left-out entities: value 0 is the count and value 1 the
// entity type. The values 3 and CIRCLE with the reason \"radius not positive\" give \"3 CIRCLE
// (radius not positive) skipped\". The reason is copied into the result, so it need only live
// until the call returns.
std::string Skipped(const Finding& finding, const char* why) {
    return FindingValue(finding, 0) + " " + FindingValue(finding, 1) + " (" + why + ") skipped";
}

} // namespace

// Scripts compare these strings, so a name has to stay as it is even when its enumerator or its
// sentence changes. The switch has no default on purpose of the exhaustive check: a compiler that
// warns about unhandled enumerators can then point to a code added without a name. The pointers
// are to string literals, so they stay valid for the whole run and are not to be freed.
const char* FindingName(FindingCode code) {
    switch (code) {
    case FindingCode::FileMissing:
        return "file_missing";
    case FindingCode::FileAccessDenied:
        return "file_access_denied";
    case FindingCode::FileIsFolder:
        return "file_is_folder";
    case FindingCode::FileNotRegular:
        return "file_not_regular";
    case FindingCode::FileTooLarge:
        return "file_too_large";
    case FindingCode::FileReadFailed:
        return "file_read_failed";
    case FindingCode::PartUnknownFormat:
        return "part_unknown_format";
    case FindingCode::PartNothingToCut:
        return "part_nothing_to_cut";
    case FindingCode::DxfBinary:
        return "dxf_binary";
    case FindingCode::DxfGroupCode:
        return "dxf_group_code";
    case FindingCode::DxfGroupValue:
        return "dxf_group_value";
    case FindingCode::DxfNumber:
        return "dxf_number";
    case FindingCode::DxfInteger:
        return "dxf_integer";
    case FindingCode::DxfSectionStart:
        return "dxf_section_start";
    case FindingCode::DxfSectionOrEof:
        return "dxf_section_or_eof";
    case FindingCode::DxfSectionName:
        return "dxf_section_name";
    case FindingCode::DxfBlockName:
        return "dxf_block_name";
    case FindingCode::DxfEntityStart:
        return "dxf_entity_start";
    case FindingCode::DxfNestingTooDeep:
        return "dxf_nesting_too_deep";
    case FindingCode::DxfTooManyPieces:
        return "dxf_too_many_pieces";
    case FindingCode::DxfEndsInSection:
        return "dxf_ends_in_section";
    case FindingCode::DxfNoEof:
        return "dxf_no_eof";
    case FindingCode::DxfUnknownUnit:
        return "dxf_unknown_unit";
    case FindingCode::DxfSplineFitPoints:
        return "dxf_spline_fit_points";
    case FindingCode::DxfInsertUndefined:
        return "dxf_insert_undefined";
    case FindingCode::DxfInsertItself:
        return "dxf_insert_itself";
    case FindingCode::DxfSkippedRadius:
        return "dxf_skipped_radius";
    case FindingCode::DxfSkippedMesh:
        return "dxf_skipped_mesh";
    case FindingCode::DxfSkippedVertex:
        return "dxf_skipped_vertex";
    case FindingCode::DxfSkippedUnsupported:
        return "dxf_skipped_unsupported";
    case FindingCode::DxfSkippedAxes:
        return "dxf_skipped_axes";
    case FindingCode::DxfSkippedSplineKnots:
        return "dxf_skipped_spline_knots";
    case FindingCode::DxfSkippedSplineWeights:
        return "dxf_skipped_spline_weights";
    case FindingCode::DxfSkippedNoBlockName:
        return "dxf_skipped_no_block_name";
    case FindingCode::DxfSkippedSplineDegree:
        return "dxf_skipped_spline_degree";
    case FindingCode::ThreeBSymbol:
        // The 3B names start with the digit, which the enumerators cannot do in C++, so these
        // strings cannot be derived from the enumerators by changing case alone.
        return "3b_symbol";
    case FindingCode::ThreeBCommand:
        return "3b_command";
    case FindingCode::ThreeBSecondB:
        return "3b_second_b";
    case FindingCode::ThreeBThirdB:
        return "3b_third_b";
    case FindingCode::ThreeBDirection:
        return "3b_direction";
    case FindingCode::ThreeBMoveKind:
        return "3b_move_kind";
    case FindingCode::ThreeBQuadrant:
        return "3b_quadrant";
    case FindingCode::ThreeBDigits:
        return "3b_digits";
    case FindingCode::ThreeBLineAxis:
        return "3b_line_axis";
    case FindingCode::ThreeBArcStart:
        return "3b_arc_start";
    case FindingCode::ThreeBArcCount:
        return "3b_arc_count";
    case FindingCode::ThreeBNoEnd:
        return "3b_no_end";
    case FindingCode::ThreeBJumpAtEnd:
        return "3b_jump_at_end";
    case FindingCode::IsoCommentOpen:
        return "iso_comment_open";
    case FindingCode::IsoWord:
        return "iso_word";
    case FindingCode::IsoNumber:
        return "iso_number";
    case FindingCode::IsoArcCentreOrRadius:
        return "iso_arc_centre_or_radius";
    case FindingCode::IsoArcRadiusZero:
        return "iso_arc_radius_zero";
    case FindingCode::IsoArcRadiusShort:
        return "iso_arc_radius_short";
    case FindingCode::IsoArcCentreAtStart:
        return "iso_arc_centre_at_start";
    case FindingCode::IsoOtherPlane:
        return "iso_other_plane";
    case FindingCode::IsoTaper:
        return "iso_taper";
    case FindingCode::IsoArcsOffCircle:
        return "iso_arcs_off_circle";
    case FindingCode::PiecesOutOfRange:
        return "pieces_out_of_range";
    case FindingCode::PiecesZeroLength:
        return "pieces_zero_length";
    case FindingCode::PiecesTooShort:
        return "pieces_too_short";
    case FindingCode::DuplicateEntities:
        return "duplicate_entities";
    case FindingCode::GapNotClosed:
        return "gap_not_closed";
    case FindingCode::MoreGapsNotClosed:
        return "more_gaps_not_closed";
    case FindingCode::ImplausibleExtents:
        return "implausible_extents";
    case FindingCode::EndsMeet:
        return "ends_meet";
    case FindingCode::MoreEndsMeet:
        return "more_ends_meet";
    case FindingCode::LineNotKeyValue:
        return "line_not_key_value";
    case FindingCode::KeyMissing:
        return "key_missing";
    case FindingCode::UnknownKey:
        return "unknown_key";
    case FindingCode::MachineEntryMissing:
        return "machine_entry_missing";
    case FindingCode::ValueTooLong:
        return "value_too_long";
    case FindingCode::NotANumber:
        return "not_a_number";
    case FindingCode::NumberBelow:
        return "number_below";
    case FindingCode::NumberNotAbove:
        return "number_not_above";
    case FindingCode::QuoteNotClosed:
        return "quote_not_closed";
    case FindingCode::TextAfterQuote:
        return "text_after_quote";
    case FindingCode::TooManyColumns:
        return "too_many_columns";
    case FindingCode::TooFewColumns:
        return "too_few_columns";
    case FindingCode::OpeningUnknown:
        return "opening_unknown";
    case FindingCode::LengthMissing:
        return "length_missing";
    case FindingCode::QuantityNotWhole:
        return "quantity_not_whole";
    case FindingCode::CsvSeparatorExpected:
        return "csv_separator_expected";
    case FindingCode::CsvQuoteNotClosed:
        return "csv_quote_not_closed";
    case FindingCode::CsvNoHeader:
        return "csv_no_header";
    case FindingCode::CsvUnknownColumn:
        return "csv_unknown_column";
    case FindingCode::CsvColumnTwice:
        return "csv_column_twice";
    case FindingCode::CsvColumnMissing:
        return "csv_column_missing";
    case FindingCode::CsvCellCount:
        return "csv_cell_count";
    case FindingCode::CsvNotAnIndex:
        return "csv_not_an_index";
    case FindingCode::CsvRecordTwice:
        return "csv_record_twice";
    case FindingCode::CsvSpeedOutOfRange:
        return "csv_speed_out_of_range";
    case FindingCode::CsvSpeedNegative:
        return "csv_speed_negative";
    case FindingCode::CsvSpeedNotFinite:
        return "csv_speed_not_finite";
    case FindingCode::CsvSpeedAboveLimit:
        return "csv_speed_above_limit";
    case FindingCode::CsvSpeedNotANumber:
        return "csv_speed_not_a_number";
    case FindingCode::CsvRecordsMissing:
        return "csv_records_missing";
    case FindingCode::CsvNoEntry:
        return "csv_no_entry";
    case FindingCode::CsvNoJobs:
        return "csv_no_jobs";
    }
    // Reached only for a value that matches no case, such as an integer cast to FindingCode;
    // without it the function would end without returning a pointer.
    return "unknown";
}

namespace {

// The words without the field.
std::string Words(const Finding& finding) {
    // Shorthand for the sentences below. It holds the finding by reference, which is enough
    // because it is used only inside this call.
    const auto v = [&finding](std::size_t index) { return FindingValue(finding, index); };
    // Goes into the three DXF warnings whose sentence names the line itself, the one about SPLINE
    // and the two about INSERT; the other sentences leave the position to FindingLine.
    const std::string line = std::to_string(finding.position.line);
    switch (finding.code) {
    // The two codes share their words because the system's own message already tells a missing
    // file from a denied one; their names stay different for scripts.
    case FindingCode::FileMissing:
    case FindingCode::FileAccessDenied:
        return "cannot open: " + SystemError(finding);
    // A folder and any other non-regular file read the same to the user, and neither carries an
    // errno, so no system message is added.
    case FindingCode::FileIsFolder:
    case FindingCode::FileNotRegular:
        return "cannot read: not a regular file";
    case FindingCode::FileTooLarge:
        return "expected a file of at most " + v(0) + " MB";
    case FindingCode::FileReadFailed:
        return "cannot read: " + SystemError(finding);
    case FindingCode::PartUnknownFormat:
        return "expected a DXF drawing, a 3B program or an ISO (G-code) program";
    case FindingCode::PartNothingToCut:
        return "nothing to cut was found";
    case FindingCode::DxfBinary:
        return "expected an ASCII DXF; binary DXF is not supported (save the drawing as ASCII DXF)";
    // The errors of the DXF, 3B and ISO readers say what was expected at the position, followed by
    // what was found where that is known. Their warnings instead tell what was skipped, assumed or
    // measured.
    case FindingCode::DxfGroupCode:
        // Quoted is used here rather than Found, so an empty value shows as an empty pair of
        // quotes and not as the line's end.
        return "expected a group code (an integer from -5 to 1071), found " + Quoted(v(0));
    case FindingCode::DxfGroupValue:
        return "expected a value for group code " + v(0) + ", found the end of the file";
    case FindingCode::DxfNumber:
        return "expected a number for group code " + v(0) + ", found " + Quoted(v(1));
    case FindingCode::DxfInteger:
        return "expected an integer for group code " + v(0);
    case FindingCode::DxfSectionStart:
        return "expected a group code 0 starting a section, found code " + v(0);
    case FindingCode::DxfSectionOrEof:
        return "expected SECTION or EOF, found " + Quoted(v(0));
    case FindingCode::DxfSectionName:
        return "expected a section name (group code 2)";
    case FindingCode::DxfBlockName:
        return "expected a block name that is new and not empty";
    case FindingCode::DxfEntityStart:
        return "expected a group code 0 starting an entity, found code " + v(0);
    case FindingCode::DxfNestingTooDeep:
        return "expected blocks nested at most " + v(0) + " deep";
    case FindingCode::DxfTooManyPieces:
        return "expected a drawing of at most " + v(0) + " pieces once its blocks are expanded";
    case FindingCode::DxfEndsInSection:
        return "the file ends inside a section (it may be cut short)";
    case FindingCode::DxfNoEof:
        return "the file has no EOF mark (it may be cut short)";
    case FindingCode::DxfUnknownUnit:
        return "unknown drawing unit $INSUNITS " + v(0) + ": taken as mm";
    case FindingCode::DxfSplineFitPoints:
        return "SPLINE at line " + line + " has only fit points: measured through them as straight lines";
    case FindingCode::DxfInsertUndefined:
        return "INSERT at line " + line + " of block " + Quoted(v(0)) + " skipped: the block is not defined";
    case FindingCode::DxfInsertItself:
        return "INSERT at line " + line + " of block " + Quoted(v(0)) + " skipped: the block inserts itself";
    case FindingCode::DxfSkippedRadius:
        return Skipped(finding, "radius not positive");
    case FindingCode::DxfSkippedMesh:
        return Skipped(finding, "a mesh, not a cut path");
    case FindingCode::DxfSkippedVertex:
        return Skipped(finding, "a vertex outside a polyline");
    case FindingCode::DxfSkippedUnsupported:
        return Skipped(finding, "not supported");
    case FindingCode::DxfSkippedAxes:
        return Skipped(finding, "axes not valid");
    case FindingCode::DxfSkippedSplineKnots:
        return Skipped(finding, "its knots, degree and control points do not agree");
    case FindingCode::DxfSkippedSplineWeights:
        return Skipped(finding, "its weights are not valid");
    case FindingCode::DxfSkippedNoBlockName:
        return Skipped(finding, "no block name");
    case FindingCode::DxfSkippedSplineDegree:
        // The reason is built from values 2 and 3. The temporary string behind c_str() lives until
        // the end of the full expression, so it is still there while Skipped copies it. The values
        // 2, SPLINE, 12 and 10 would give \"2 SPLINE (degree 12 is above the supported 10)
        // skipped\".
        return Skipped(finding, ("degree " + v(2) + " is above the supported " + v(3)).c_str());
    case FindingCode::ThreeBSymbol:
        // The expected symbol takes index 0 here, so the found text is at index 1; the other 3B
        // errors that tell what was found have it at index 0.
        return "expected " + v(0) + Found(finding, 1);
    case FindingCode::ThreeBCommand:
        return "expected B (a 3B command), D or DD" + Found(finding, 0);
    case FindingCode::ThreeBSecondB:
        return "expected the second B word" + Found(finding, 0);
    case FindingCode::ThreeBThirdB:
        return "expected the third B word (the count length J)" + Found(finding, 0);
    case FindingCode::ThreeBDirection:
        return "expected the count direction GX or GY" + Found(finding, 0);
    case FindingCode::ThreeBMoveKind:
        return "expected L1-L4, SR1-SR4 or NR1-NR4" + Found(finding, 0);
    case FindingCode::ThreeBQuadrant:
        return "expected a quadrant 1 to 4" + Found(finding, 0);
    case FindingCode::ThreeBDigits:
        return "expected a number of at most 12 digits" + Found(finding, 0);
    case FindingCode::ThreeBLineAxis:
        return "expected a line counted along the axis it moves on (B x or B y is 0)";
    case FindingCode::ThreeBArcStart:
        return "expected an arc whose start point is away from its centre (B x, B y not both 0)";
    case FindingCode::ThreeBArcCount:
        // The limit follows from counting an arc by its movement along one axis: a whole circle
        // goes across its diameter and back, which is 4 x radius. With a radius of 5 mm that is 20
        // mm.
        return "expected a count length J no longer than the whole circle (4 x radius)";
    case FindingCode::ThreeBNoEnd:
        return "the program has no end mark DD (it may be cut short)";
    case FindingCode::ThreeBJumpAtEnd:
        return "moves after the last stop D were taken as a jump (not cut)";
    case FindingCode::IsoCommentOpen:
        return "expected a comment closed with ')'" + Found(finding, 0);
    case FindingCode::IsoWord:
        return "expected a word (a letter and a number)" + Found(finding, 0);
    case FindingCode::IsoNumber:
        // As with the 3B symbol, index 0 is taken, here by the address letter, and the found text
        // comes second.
        return "expected a number of 1 to 15 digits after " + v(0) + Found(finding, 1);
    case FindingCode::IsoArcCentreOrRadius:
        return "expected an arc's centre (I, J) or radius (R)";
    case FindingCode::IsoArcRadiusZero:
        return "expected an arc with R to an end point away from its start, and R not 0";
    case FindingCode::IsoArcRadiusShort:
        return "expected an arc radius R at least half the distance to its end point";
    case FindingCode::IsoArcCentreAtStart:
        return "expected an arc centre I, J away from the arc's start point";
    case FindingCode::IsoOtherPlane:
        return "moves in another plane (G18/G19) counted by their XY path";
    case FindingCode::IsoTaper:
        return "taper moves (U/V) counted by their XY path";
    case FindingCode::IsoArcsOffCircle:
        // The 0.01 mm is written into the sentence and is not a value of the finding, so it has to
        // be kept equal to the limit the ISO reader applies.
        return v(0) + " arcs whose end point lies off their circle by more than 0.01 mm";
    case FindingCode::PiecesOutOfRange:
        return v(0) + " pieces with coordinates out of range skipped";
    case FindingCode::PiecesZeroLength:
        return v(0) + " zero-length pieces skipped";
    case FindingCode::PiecesTooShort:
        return v(0) + " pieces shorter than the tolerance skipped";
    case FindingCode::DuplicateEntities:
        return v(0) + " duplicate entities counted once";
    case FindingCode::GapNotClosed:
        // Takes the gap first and then the point. The values 0.2, 10 and 5 give \"gap of 0.2 mm at
        // (10, 5) not closed\". The numbers arrive as text, so their rounding is settled before
        // this point.
        return "gap of " + v(0) + " mm at (" + v(1) + ", " + v(2) + ") not closed (larger than the tolerance)";
    case FindingCode::MoreGapsNotClosed:
        return v(0) + " more gaps not closed";
    case FindingCode::ImplausibleExtents:
        return "part extents " + v(0) + " x " + v(1) + " mm are implausible for wire cutting; check the drawing's unit";
    case FindingCode::EndsMeet:
        // Value 3 is inserted as one ready-made text holding the line numbers of all the pieces;
        // nothing here splits or joins them.
        return v(0) + " ends meet at (" + v(1) + ", " + v(2) + ") (pieces of lines " + v(3) +
               "): the nearest were paired; see --contours";
    case FindingCode::MoreEndsMeet:
        return v(0) + " more points where three or more ends meet";
    case FindingCode::LineNotKeyValue:
        return "expected 'key = value' or a '#' comment";
    case FindingCode::KeyMissing:
        return "a key is missing before '='";
    case FindingCode::UnknownKey:
        return "unknown key " + SingleQuoted(v(0));
    case FindingCode::MachineEntryMissing:
        return "machine_rate. needs a machine entry after the dot";
    case FindingCode::ValueTooLong:
        return SingleQuoted(v(0)) + " is longer than " + v(1) + " characters";
    case FindingCode::NotANumber:
        return SingleQuoted(v(0)) + " is not a number";
    case FindingCode::NumberBelow:
        // The lower bound itself is allowed here, while in the next case it is not: for a least
        // value of 0, a 0 passes \"at least 0\" but not \"more than 0\". The upper bound is worded
        // as inclusive in both.
        return SingleQuoted(v(0)) + " is out of range: it must be at least " + v(1) + AtMost(finding);
    case FindingCode::NumberNotAbove:
        return SingleQuoted(v(0)) + " is out of range: it must be more than " + v(1) + AtMost(finding);
    case FindingCode::QuoteNotClosed:
        // Value 0 is a character's number here, not text from the file, so it goes in without
        // quotes.
        return "the quoted field at character " + v(0) + " is not closed";
    case FindingCode::TextAfterQuote:
        return "text after the closing quote at character " + v(0);
    case FindingCode::TooManyColumns:
        return "the line has " + v(0) + " columns where " + v(1) +
               " are expected (a decimal comma splits a number in two: write 12.5, not 12,5)";
    case FindingCode::TooFewColumns:
        return "the line has " + v(0) + " columns where " + v(1) + " are expected";
    case FindingCode::OpeningUnknown:
        return SingleQuoted(v(0)) + " is none of " + v(1);
    case FindingCode::LengthMissing:
        return "a length or a part file is needed";
    case FindingCode::QuantityNotWhole:
        return SingleQuoted(v(0)) + " is not a whole number of at least 1";
    case FindingCode::CsvSeparatorExpected:
        return "expected a separator or the end of the line after a quoted cell";
    case FindingCode::CsvQuoteNotClosed:
        return "the quoted cell that starts here has no closing quote";
    case FindingCode::CsvNoHeader:
        return "no header line; expected " + v(0);
    case FindingCode::CsvUnknownColumn:
        return "unknown column " + SingleQuoted(v(0)) + "; expected " + v(1);
    case FindingCode::CsvColumnTwice:
        // The other column's number is optional. Testing the size keeps an empty \"(also column
        // )\" out of the sentence when it was not given.
        return "column " + SingleQuoted(v(0)) + " is given twice" +
               (finding.values.size() > 1 ? " (also column " + v(1) + ")" : std::string());
    case FindingCode::CsvColumnMissing:
        return "the header has no column " + SingleQuoted(v(0)) + "; expected " + v(1);
    case FindingCode::CsvCellCount:
        return v(0) + " cells; expected " + v(1) + " as in the header";
    case FindingCode::CsvNotAnIndex:
        // The ellipsis is a non-ASCII character, so the words can hold more than ASCII even when
        // the values do not.
        return SingleQuoted(v(0)) + " is not an index; expected 0 … " + v(1);
    case FindingCode::CsvRecordTwice:
        // Value 3 is the line of the first occurrence; the repeated record's own line is in the
        // position, which FindingLine puts in front. That way both places can be found from one
        // message.
        return "record trim " + v(0) + ", " + v(1) + ", thickness " + v(2) + " is given twice (first on line " + v(3) +
               ")";
    case FindingCode::CsvSpeedOutOfRange:
        return SingleQuoted(v(0)) + " is beyond the range of a binary64 number";
    case FindingCode::CsvSpeedNegative:
        return SingleQuoted(v(0)) + " is negative";
    case FindingCode::CsvSpeedNotFinite:
        return SingleQuoted(v(0)) + " is not a finite speed";
    case FindingCode::CsvSpeedAboveLimit:
        return SingleQuoted(v(0)) + " is above " + v(1) + " mm/min";
    case FindingCode::CsvSpeedNotANumber:
        return SingleQuoted(v(0)) +
               " is not a number; expected a decimal such as 12.5 or 1e-3 (with '.' as the decimal point), inf, -inf "
               "or nan";
    case FindingCode::CsvRecordsMissing:
        // Only the first missing record is spelled out, so that a nearly empty table still gives
        // one short message. The ranges at the end are fixed text: 9 trims x 3 openings x 20
        // thicknesses make 540 records, and they must follow the table if its dimensions change.
        return v(0) + " of " + v(1) + " records missing, the first is trim " + v(2) + ", " + v(3) + ", thickness " +
               v(4) + "; expected one line for each trim 0 … 8, opening 0 … 2 and thickness 0 … 19";
    case FindingCode::CsvNoEntry:
        // The only sentence that uses the position's field in its middle, to say which kind of
        // entry was looked up. The field must therefore be set for this code, or the sentence has
        // a gap there.
        return SingleQuoted(v(0)) + " is no " + finding.position.field +
               " entry of kio.ini that has table rows; expected its text or #0 … #" + v(1);
    case FindingCode::CsvNoJobs:
        return "no jobs after the header line";
    }
    // For a code without a sentence the script name is shown, so the user still gets something
    // that can be searched for. The switch above has no default for the same reason as the one in
    // FindingName.
    return FindingName(finding.code);
}

} // namespace

// The sentence with its field but without file and line, for places that show the position in
// their own way. The field thickness and a NotANumber value abc give \"thickness: 'abc' is not a
// number\".
std::string FindingText(const Finding& finding) {
    const std::string& field = finding.position.field;
    return field.empty() ? Words(finding) : field + ": " + Words(finding);
}

std::string PositionText(const SourcePosition& position) {
    std::string text = position.file;
    // Lines and columns count from 1, so 0 can stand for not known and is never printed.
    if (position.line > 0)
        text += ":" + std::to_string(position.line);
    // A column is meant to come with a line, since a lone column would stand where the line is
    // expected.
    if (position.column > 0)
        text += ":" + std::to_string(position.column);
    return text;
}

std::string FindingLine(const Finding& finding) {
    // Empty only when file, line and column are all unknown; the test below then keeps the message
    // from starting with a stray colon. The field plays no part in this, as FindingText adds it
    // either way.
    const std::string where = PositionText(finding.position);
    return where.empty() ? FindingText(finding) : where + ": " + FindingText(finding);
}

} // namespace kio
