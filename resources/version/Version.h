/*
 * Inline constants, so that including files share one definition; the version stands in two
 * notations beside the language, code page and texts.
 */
#pragma once
// Version information of the kio program.

namespace kio::version {

inline constexpr const char* kVersion = "1.0.0.1";
// The numbers of kVersion with commas; change both together.
inline constexpr const char* kVersionFields = "1, 0, 0, 1";
inline constexpr unsigned kLanguage = 0x0804; // Chinese (PRC)
inline constexpr unsigned kCodePage = 1200;
inline constexpr const char* kFileDescription = "kio Microsoft 基础类应用程序";
inline constexpr const char* kInternalName = "kio";
inline constexpr const char* kOriginalFilename = "kio.EXE";
inline constexpr const char* kProductName = "kio 应用程序";
inline constexpr const char* kLegalCopyright = "版权所有 (C) kio 开发者。按原样提供，不附带任何担保。";

} // namespace kio::version
