// CString's loading from the registered string table and its wiping. The layer's own
// messages (a failed number read, an internal failure) are built in, like the strings of a
// framework's resource library, and the program's table may override them.

#include "String.h"

#include "ResourceTable.h"

#include <algorithm>
#include <array>

namespace {

constexpr std::array<StringResource, 2> kPlatformStrings{{
    {AFX_IDP_INTERNAL_FAILURE, "内部应用程序出错。"},
    {AFX_IDP_NOT_A_NUMBER, "请键入一个数。"},
}};

const char* FindPlatformString(UINT id) {
    const auto it = std::find_if(kPlatformStrings.begin(), kPlatformStrings.end(),
                                 [id](const StringResource& s) { return s.id == id; });
    return it == kPlatformStrings.end() ? nullptr : it->text;
}

} // namespace

BOOL CString::LoadString(UINT id) {
    const ResourceTable* table = AfxGetResourceTable();
    const char* text = table ? table->FindString(id) : nullptr;
    if (!text)
        text = FindPlatformString(id);
    m_text = text ? text : "";
    return text && *text ? TRUE : FALSE;
}

void CString::SecureErase() {
    // The whole buffer, spare capacity too, through volatile writes that the compiler
    // cannot drop as stores to dead memory.
    m_text.resize(m_text.capacity());
    volatile char* bytes = m_text.data();
    for (std::size_t i = 0; i < m_text.size(); ++i)
        bytes[i] = '\0';
    m_text.clear();
    m_text.shrink_to_fit();
}
