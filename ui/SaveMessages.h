#pragma once
// The words of the save command's messages and questions, in the form's language.

#include "AdminPassword.h"
#include "ErrorReason.h"
#include "FileSave.h"
#include "TableFile.h"

#include <string>

namespace kio {

// For a setting that is not Set: what is wrong and how to set one.
std::string AdminPasswordProblemMessage(const AdminPasswordSetting& setting);
std::string WrongPasswordMessage();
std::string NoTableSelectedMessage();
// Before 保存 when the nine speed edits hold what 导入数据库 has not stored: 是 / 否 / 取消.
std::string StoreEditedSpeedsQuestion();
// Before the form closes with stored changes that no save wrote: 保存 / 不保存 / 取消.
std::string UnsavedTableQuestion(const std::string& fileName);
// Before the form closes with speeds typed into the nine fields but not stored: 保存 stores
// them and saves.
std::string TypedSpeedsQuestion(const std::string& fileName);
// Names the file and the reason; the old file is untouched by a failed atomic save.
std::string SaveFailedMessage(const std::string& fileName, const SaveOutcome& outcome);
// Questions before a save would overwrite what someone else wrote since the form read the
// file, or bring back a file someone removed.
std::string FileChangedQuestion(const std::string& fileName);
std::string FileDeletedQuestion(const std::string& fileName);
// Another user's save held the file throughout the wait; nothing was written.
std::string FileLockedMessage(const std::string& fileName);
// Writing in place failed midway and the old table could not be put back.
std::string FileDamagedMessage(const std::string& fileName, const SaveOutcome& outcome);

// The rates file could not be saved: why, and whether the old file is whole.
std::string RatesSaveFailedMessage(const std::string& fileName, const FileSaveOutcome& outcome);

} // namespace kio
