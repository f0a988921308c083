#pragma once
// Byte strings in the locale's code page (UTF-8 here). Texts are never converted on their way
// between files, lists and file names; only the toolkit boundary decodes them for display.

#include "WinTypes.h"

#include <string>
#include <string_view>
#include <vector>

class CString {
public:
    CString() = default;
    CString(const char* text) : m_text(text ? text : "") {}
    CString(std::string text) : m_text(std::move(text)) {}
    CString(std::string_view text) : m_text(text) {}

    bool IsEmpty() const { return m_text.empty(); }
    operator const char*() const { return m_text.c_str(); }
    const std::string& str() const { return m_text; }

    // Loads a string of the registered string table; false and empty when it has none.
    BOOL LoadString(UINT id);

    CString& operator+=(const CString& other) {
        m_text += other.m_text;
        return *this;
    }
    friend CString operator+(CString a, const CString& b) { return a += b; }
    friend CString operator+(CString a, const char* b) { return a += CString(b); }
    friend bool operator==(const CString& a, const CString& b) { return a.m_text == b.m_text; }
    friend bool operator==(const CString& a, const char* b) { return a.m_text == (b ? b : ""); }

    // Overwrites the bytes before releasing them; for secrets such as a typed password.
    void SecureErase();

private:
    std::string m_text;
};

// Growable arrays of strings and bytes with the classic accessors.
template <typename T> class CArrayOf {
public:
    int GetSize() const { return static_cast<int>(m_items.size()); }
    const T& GetAt(int index) const { return m_items[static_cast<std::size_t>(index)]; }
    int Add(const T& value) {
        m_items.push_back(value);
        return GetSize() - 1;
    }
    const T& operator[](int index) const { return GetAt(index); }

private:
    std::vector<T> m_items;
};

using CStringArray = CArrayOf<CString>;
using CByteArray = CArrayOf<BYTE>;
